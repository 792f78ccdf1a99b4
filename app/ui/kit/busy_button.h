#pragma once

#include <QIcon>
#include <QPushButton>

class QLabel;
class Spinner;

// A push button that shows a small spinner while the action it started runs: disabled, its icon
// and text replaced by the spinner beside the busy text (the spinner alone when there is none),
// centred, without changing its width.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    BusyButton(const QIcon& icon, const QString& text, const QColor& spinnerColour, QWidget* parent = nullptr);

    void setBusy(bool busy, const QString& busyText = QString());
    bool isBusy() const { return m_busy; }
    // The text and icon shown while idle (kept aside while busy).
    void setIdle(const QIcon& icon, const QString& text);

private:
    void apply();

    bool m_busy = false;
    int m_idleMinimumWidth = 0;
    QIcon m_icon;
    QString m_text;
    Spinner* m_spinner;
    QLabel* m_busyLabel;  // "busyLabel", in the spinner's colour
};
