/*
 * Shows a card over a window's content and reports once when that dialog has ended. The owner sets
 * the card, calls open() and waits on the DialogCompletion; dismiss() or the destructor finishes
 * it, whichever comes first. Sizing runs through relayout(), which is triggered by a resize of the
 * host or a layout request from the card. DialogWriting guards raise a counter that blocks the
 * barrier, Escape and the handle while it is above zero.
 */
#include "app/ui/kit/dialog_overlay.h"

#include "platform/async/post.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <algorithm>

namespace {
// Space kept free around a card when the window is small.
constexpr int kEdgeMargin = 16;
// The dimmed barrier: black at 54 %.
constexpr QColor kBarrier(0, 0, 0, 138);
}  // namespace

// The waiter is taken out before it is posted, so it can be resumed just once. There is room for
// one waiter; a task that awaits after the end does not suspend, because await_ready sees m_done.
void DialogCompletion::finish() {
    if (m_done) return;
    m_done = true;
    if (auto waiter = std::exchange(m_waiter, {})) async::post([waiter] { waiter.resume(); });
}

DialogOverlay::DialogOverlay(QWidget* window, std::shared_ptr<DialogCompletion> completion)
    : QWidget(hostFor(window)), m_completion(std::move(completion)), m_host(parentWidget()) {
    setFocusPolicy(Qt::StrongFocus);
    // Presses must not travel on to the window's widgets under the overlay.
    setAttribute(Qt::WA_NoMousePropagation);
    m_host->installEventFilter(this);
    setGeometry(m_host->rect());
    hide();
}

// Covers an overlay destroyed along with its window without dismiss(), where the waiting task
// would otherwise never resume. After dismiss() this does nothing.
DialogOverlay::~DialogOverlay() { m_completion->finish(); }

QWidget* DialogOverlay::hostFor(QWidget* w) {
    QWidget* top = w->window();
    if (auto* main = qobject_cast<QMainWindow*>(top); main && main->centralWidget()) return main->centralWidget();
    return top;
}

DialogOverlay* DialogOverlay::topmost(QWidget* w) {
    // Later children lie on top and raise() moves an overlay to the end of the list, so the search
    // runs backwards. Dismissed overlays stay in the list until their deferred deletion and are
    // skipped.
    const QObjectList& siblings = hostFor(w)->children();
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it)
        if (auto* overlay = qobject_cast<DialogOverlay*>(*it); overlay && !overlay->isDismissed()) return overlay;
    return nullptr;
}

bool DialogOverlay::closeTopmost(QWidget* w) {
    DialogOverlay* top = topmost(w);
    if (top) top->dismiss();
    return top != nullptr;
}

DialogOverlay* DialogOverlay::holding(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* overlay = qobject_cast<DialogOverlay*>(w)) return overlay;
    return nullptr;
}

void DialogOverlay::setCard(QWidget* card, int width) {
    m_card = card;
    m_width = width;
    card->setParent(this);
    card->installEventFilter(this);
    relayout();
}

void DialogOverlay::setBarrier(const DialogBarrier& barrier) {
    m_barrier = barrier;
    update();
}

void DialogOverlay::open() {
    // The card's builder may already have closed the dialog through its handle, before openDialog
    // gets here.
    if (m_dismissed) return;
    // Remembered before setFocus below takes the focus away, so that dismiss() can give it back.
    m_previousFocus = QApplication::focusWidget();
    setGeometry(m_host->rect());
    relayout();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void DialogOverlay::dismiss() {
    if (m_dismissed) return;
    // Set first, because hiding and moving the focus send events that could lead back here.
    m_dismissed = true;
    hide();
    if (m_previousFocus && !isAncestorOf(m_previousFocus)) m_previousFocus->setFocus(Qt::PopupFocusReason);
    m_completion->finish();
    // Deletion is deferred because the call may come from this overlay's own event handler or from
    // a button in its card.
    deleteLater();
}

// Counts overlapping writes and signals just the changes between none and some: two overlapping
// writes go 0, 1, 2, 1, 0 and emit true at the first step and false at the last.
void DialogOverlay::setWriting(bool started) {
    const bool was = isWriting();
    m_writes += started ? 1 : -1;
    if (isWriting() != was) emit writingChanged(isWriting());
}

DialogWriting::DialogWriting(DialogOverlay* overlay) : m_overlay(overlay) {
    if (m_overlay) m_overlay->setWriting(true);
}

DialogWriting::~DialogWriting() {
    // The pointer is null if the overlay was destroyed while the write ran.
    if (m_overlay) m_overlay->setWriting(false);
}

// In a window and host of 1000 by 600, a 500 wide card that wants 700 gets min(510, 568) = 510 and
// sits at (250, 45). In a host 400 wide the same card shrinks to 368, leaving 16 on both sides.
void DialogOverlay::relayout() {
    if (!m_card) return;
    const QRect area = rect();
    const int width = std::max(0, std::min(m_width, area.width() - 2 * kEdgeMargin));
    const int maxHeight = std::min(static_cast<int>(window()->height() * kMaxHeightFraction),
                                   area.height() - 2 * kEdgeMargin);
    const int wanted = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    const int height = std::max(0, std::min(wanted, maxHeight));
    m_card->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

bool DialogOverlay::event(QEvent* event) {
    // The card asks for a new size when its content changed (a form that grew, say).
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(event);
}

bool DialogOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        relayout();
    } else if (watched == m_card && event->type() == QEvent::LayoutRequest) {
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void DialogOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_barrier.colour.isValid() ? m_barrier.colour : kBarrier);
}

void DialogOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // A press that the card's widgets ignored can arrive here too, hence the test against the
    // card's geometry.
    if (isDismissible() && m_card && !m_card->geometry().contains(event->position().toPoint())) dismiss();
}

void DialogOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The focus may be in a lower dialog, so Escape goes to the top-most one. The key is
        // consumed even when that dialog may not be dismissed.
        if (DialogOverlay* top = topmost(this); top && top->isDismissible()) top->dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Walks the circular focus chain from the current control until one fits or the walk is back at
// its start. Returning true even when nothing fits keeps Qt from moving the focus elsewhere.
bool DialogOverlay::focusNextPrevChild(bool next) {
    // Tab moves only among the dialog's own controls: the window behind is out of reach.
    QWidget* start = QApplication::focusWidget();
    if (!start || (start != this && !isAncestorOf(start))) start = this;
    QWidget* w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    return true;
}
