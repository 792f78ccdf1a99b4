#pragma once

#include <QWidget>

class QLabel;

// The view of a value whose loading failed: one centred text. Callers pass the translated
// heading (the common error word) and the error's own text, or one finished message.
class ErrorView : public QWidget {
    Q_OBJECT
public:
    explicit ErrorView(const QString& message, QWidget* parent = nullptr);
    ErrorView(const QString& heading, const QString& detail, QWidget* parent = nullptr);

    // "heading: detail", or the heading alone when there is no detail.
    static QString compose(const QString& heading, const QString& detail);
    // The common error word and detail: "Erreur: detail".
    static QString failure(const QString& detail);
    void setMessage(const QString& message);
    QString message() const;

private:
    QLabel* m_label;
};
