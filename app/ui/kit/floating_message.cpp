/*
 * Shows a rounded bar over the bottom of a host widget and removes it after a fixed time.
 * showFloatingMessage finds the host, retires the message already there, then creates the new one,
 * which measures and places itself. From then on the message follows the host through an event
 * filter, since it belongs to no layout of the host.
 */
#include "app/ui/kit/floating_message.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/kit/dialog_overlay.h"
#include "platform/async/clock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {
constexpr int kBottomMargin = 24;
constexpr int kSideMargin = 24;
constexpr int kMaxWidth = 640;
}  // namespace

FloatingMessage::FloatingMessage(QWidget* host, const QString& text, const QColor& colour)
    : QWidget(host), m_colour(colour.isValid() ? colour : AppColors::messageDefault) {
    setObjectName(QStringLiteral("floatingMessage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 20, 14);
    m_label = new QLabel(text);
    m_label->setWordWrap(true);
    m_label->setFont(AppFonts::text(14, QFont::Medium));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
    row->addWidget(m_label);
    // The host's resizes reach the message only through this filter.
    host->installEventFilter(this);
    place();
}

QString FloatingMessage::text() const { return m_label->text(); }

// Searches from the newest child to the oldest and skips hidden ones: a replaced message is hidden
// at once but stays a child until its deferred deletion.
FloatingMessage* FloatingMessage::current(QWidget* w) {
    const QObjectList& siblings = DialogOverlay::hostFor(w)->children();
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it)
        if (auto* message = qobject_cast<FloatingMessage*>(*it); message && !message->isHidden()) return message;
    return nullptr;
}

void FloatingMessage::place() {
    QWidget* host = parentWidget();
    // A host 1000 wide allows min(640, 952) = 640, one 500 wide allows 452, and one narrower than
    // both margins gives 0 rather than a negative width.
    const int available = std::max(0, std::min(kMaxWidth, host->width() - 2 * kSideMargin));
    // A wrapping label under-reports its width: measure the text on one line.
    const QMargins m = layout()->contentsMargins();
    const int natural = m_label->fontMetrics().horizontalAdvance(m_label->text()) + m.left() + m.right() + 2;
    const int width = std::min(natural, available);
    // The height depends on the chosen width, as a text wider than the bar wraps to more lines.
    // The size hint serves when the layout gives no height for that width.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - kBottomMargin - height, width, height);
}

bool FloatingMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    // The event is passed on, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void FloatingMessage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_colour);
    p.drawRoundedRect(rect(), 10, 10);
}

void showFloatingMessage(QWidget* window, async::Clock& clock, const QString& text, const QColor& colour) {
    if (!window) return;
    QWidget* host = DialogOverlay::hostFor(window);
    if (FloatingMessage* previous = FloatingMessage::current(host)) {
        previous->hide();
        previous->deleteLater();
    }
    auto* message = new FloatingMessage(host, text, colour);
    message->show();
    message->raise();
    // A message replaced by a newer one, or destroyed with its host, can be gone before its time
    // is up. The pointer is then null and the callback does nothing.
    QPointer<FloatingMessage> guard(message);
    clock.singleShot(FloatingMessage::kDuration, message, [guard] {
        if (!guard) return;
        guard->hide();
        guard->deleteLater();
    });
}
