/*
 * Swaps a push button between its idle look and a spinner with optional text. apply() settles both
 * looks; setIdle() and setBusy() store the new state first and then call it, so an icon or text
 * set while busy waits in the members until the button is idle again.
 */
#include "app/ui/kit/busy_button.h"

#include "app/ui/kit/loading_view.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kSpinnerSize = 16;
}

BusyButton::BusyButton(const QIcon& icon, const QString& text, const QColor& spinnerColour, QWidget* parent)
    : QPushButton(parent),
      m_icon(icon),
      m_text(text),
      m_spinner(new Spinner(kSpinnerSize, spinnerColour)),
      m_busyLabel(new QLabel) {
    setCursor(Qt::PointingHandCursor);
    m_busyLabel->setObjectName(QStringLiteral("busyLabel"));
    m_busyLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(spinnerColour.name()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(m_spinner);
    layout->addWidget(m_busyLabel);
    layout->addStretch(1);
    m_spinner->hide();
    m_busyLabel->hide();
    apply();
}

void BusyButton::setIdle(const QIcon& icon, const QString& text) {
    m_icon = icon;
    m_text = text;
    apply();
}

void BusyButton::setBusy(bool busy, const QString& busyText) {
    // The width is frozen before apply() clears the icon and text, which would shrink the size
    // hint. Only the change into busy saves the old minimum; a repeated setBusy(true) would
    // otherwise save the frozen width as the idle one.
    if (busy && !m_busy) {
        m_idleMinimumWidth = minimumWidth();
        setMinimumWidth(width());
    }
    if (!busy && m_busy) setMinimumWidth(m_idleMinimumWidth);
    m_busy = busy;
    m_busyLabel->setText(busyText);
    apply();
}

void BusyButton::apply() {
    setEnabled(!m_busy);
    m_spinner->setVisible(m_busy);
    m_busyLabel->setVisible(m_busy && !m_busyLabel->text().isEmpty());
    m_busyLabel->setFont(font());
    setIcon(m_busy ? QIcon() : m_icon);
    setText(m_busy ? QString() : m_text);
}
