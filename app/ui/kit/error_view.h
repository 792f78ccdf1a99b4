#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The view of a value whose loading failed: one centred text and, when the view offers it, a
// "Réessayer" button under it. Callers pass the translated heading (the common error word) and
// the error's own text, or one finished message.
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

    // Shows the retry button; each click emits retryRequested, for the caller to read again.
    void offerRetry();
    QPushButton* retryButton() const { return m_retry; }

signals:
    void retryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_label;
    QPushButton* m_retry = nullptr;
};
