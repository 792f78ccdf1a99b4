#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A turning arc, the progress indicator of the application. It turns only while shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter = 36, const QColor& colour = QColor(), QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_colour;
    QVariantAnimation* m_turn;
};

// The view of a value that is still loading: a page with one centred spinner.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QWidget* parent = nullptr);
};
