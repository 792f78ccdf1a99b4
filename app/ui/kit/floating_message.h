#pragma once

#include <QColor>
#include <QWidget>
#include <chrono>

class QLabel;
namespace async {
class Clock;
}

// A short message floating at the bottom of the window for four seconds, white text on the
// caller's colour (green for success, red for errors; a dark neutral bar by default). A new
// message replaces the one shown. It lets clicks through to what lies under it.
class FloatingMessage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{4000};

    FloatingMessage(QWidget* host, const QString& text, const QColor& colour);
    QString text() const;
    QColor colour() const { return m_colour; }
    // The message shown in the window holding w, if any.
    static FloatingMessage* current(QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QLabel* m_label;
    QColor m_colour;
};

// Shows text at the bottom of the window holding window; it goes after kDuration of clock, the
// clock of the screen that shows it.
void showFloatingMessage(QWidget* window, async::Clock& clock, const QString& text, const QColor& colour = QColor());
