#include "app/ui/kit/busy_button.h"

#include "app/ui/kit/loading_view.h"

#include <QHBoxLayout>

namespace {
constexpr int kSpinnerSize = 16;
}

BusyButton::BusyButton(const QIcon& icon, const QString& text, const QColor& spinnerColour, QWidget* parent)
    : QPushButton(parent), m_icon(icon), m_text(text), m_spinner(new Spinner(kSpinnerSize, spinnerColour)) {
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->addWidget(m_spinner);
    m_spinner->hide();
    apply();
}

void BusyButton::setIdle(const QIcon& icon, const QString& text) {
    m_icon = icon;
    m_text = text;
    apply();
}

void BusyButton::setBusy(bool busy, const QString& busyText) {
    if (busy && !m_busy) {
        m_idleMinimumWidth = minimumWidth();
        setMinimumWidth(width());
    }
    if (!busy && m_busy) setMinimumWidth(m_idleMinimumWidth);
    m_busy = busy;
    m_busyText = busyText;
    apply();
}

void BusyButton::apply() {
    setEnabled(!m_busy);
    m_spinner->setVisible(m_busy);
    auto* line = static_cast<QHBoxLayout*>(layout());
    line->setAlignment(m_spinner, m_busy && !m_busyText.isEmpty() ? Qt::AlignLeading | Qt::AlignVCenter : Qt::AlignCenter);
    if (!m_busy) {
        setIcon(m_icon);
        setText(m_text);
        return;
    }
    setIcon(QIcon());
    // Room for the spinner before the text.
    setText(m_busyText.isEmpty() ? QString() : QStringLiteral("      ") + m_busyText);
}
