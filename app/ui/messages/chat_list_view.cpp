/*
 * Holds the scroll position to a message rather than to a pixel value, and turns mouse events into
 * actions on the buttons of a bubble. keepingPlace notes what is in view, runs the change, forces
 * the layout and moves the bar back through scrollQuietly, so that its own moves do not emit
 * nearTop. For the mouse, the delegate tells which button is under a point, and a press is
 * remembered until the release to make a click.
 */
#include "app/ui/messages/chat_list_view.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace {
constexpr int kBottomSlack = 4;  // px from the end that still count as resting on the newest message
}

ChatListView::ChatListView(RecordListModel<MessageModel>* model, MessageBubbleDelegate::StateOf stateOf,
                           MessageBubbleDelegate::IsBusy isBusy, QWidget* parent)
    : QListView(parent), m_model(model) {
    setObjectName(QStringLiteral("chatList"));
    setModel(model);
    m_delegate = new MessageBubbleDelegate(this, std::move(stateOf), std::move(isBusy));
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a mouse button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Emitted at each change of value in range, so one scroll to the top can emit it many times.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_quiet && value <= kNearTop) emit nearTop();
    });
}

// setValue emits valueChanged before it returns, so the flag covers the handler's whole run.
void ChatListView::scrollQuietly(int value) {
    m_quiet = true;
    verticalScrollBar()->setValue(value);
    m_quiet = false;
}

bool ChatListView::isAtNewest() const {
    const QScrollBar* bar = verticalScrollBar();
    // With a maximum of 500, 496 still counts and 495 does not. When the rows fit the view the
    // maximum is 0, which counts too.
    return bar->value() >= bar->maximum() - kBottomSlack;
}

void ChatListView::scrollToNewest() {
    // The view lays rows out lazily; without this the maximum could still be that of the old rows.
    executeDelayedItemsLayout();
    scrollQuietly(verticalScrollBar()->maximum());
}

void ChatListView::keepingPlace(const std::function<void()>& change) {
    // Must be read before the change, which moves the maximum.
    const bool atNewest = isAtNewest();
    // The top row in view and where it is, found again by its message after the change.
    QString anchorId;
    int anchorTop = 0;
    const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, 0));
    if (top.isValid()) {
        anchorId = m_model->at(top.row()).id();
        anchorTop = visualRect(top).top();
    }
    change();
    executeDelayedItemsLayout();
    if (atNewest) {
        scrollQuietly(verticalScrollBar()->maximum());
        return;
    }
    const int row = anchorId.isEmpty() ? -1 : m_model->rowOf(anchorId);
    // The anchor message was removed: the bar stays where the layout left it.
    if (row < 0) return;
    // If the anchor's top was at -30 and older rows pushed it to 770, the bar moves by 770 + 30 =
    // 800 and the anchor is back at -30.
    scrollQuietly(verticalScrollBar()->value() + visualRect(m_model->index(row)).top() - anchorTop);
}

void ChatListView::resizeEvent(QResizeEvent* event) {
    // Read before the base class resizes, since a new width wraps texts differently and changes
    // the maximum.
    const bool atNewest = isAtNewest();
    QListView::resizeEvent(event);
    if (!atNewest) return;
    executeDelayedItemsLayout();
    scrollQuietly(verticalScrollBar()->maximum());
}

void ChatListView::updateGeometries() {
    QListView::updateGeometries();
    // Rows that do not fill the view start below a margin as tall as the room they leave.
    const int top = std::max(0, contentsRect().height() - contentsSize().height());
    // Rows 180 high in a view of 600 get a margin of 420. Setting margins resizes the viewport,
    // which can lead back here, so only a changed value is applied.
    if (top != viewportMargins().top()) setViewportMargins(0, top, 0, 0);
}

void ChatListView::hover(const QPoint& pos) {
    const QModelIndex index = indexAt(pos);
    const BubbleAction action = m_delegate->actionAt(index, pos);
    // The row is looked up only when a button was hit: outside the rows, index.row() is -1.
    m_delegate->setHovered(action == BubbleAction::none ? QString() : m_model->at(index.row()).id(), action);
    viewport()->setCursor(action == BubbleAction::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void ChatListView::mouseMoveEvent(QMouseEvent* event) {
    hover(event->position().toPoint());
    QListView::mouseMoveEvent(event);
}

void ChatListView::leaveEvent(QEvent* event) {
    m_delegate->setHovered(QString(), BubbleAction::none);
    QListView::leaveEvent(event);
}

void ChatListView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A press of another mouse button clears the remembered one.
    m_pressed = event->button() == Qt::LeftButton ? m_delegate->actionAt(index, pos) : BubbleAction::none;
    m_pressedId = m_pressed == BubbleAction::none ? QString() : m_model->at(index.row()).id();
    QListView::mousePressEvent(event);
}

void ChatListView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const BubbleAction action = event->button() == Qt::LeftButton ? m_delegate->actionAt(index, pos) : BubbleAction::none;
    // A click is a press and a release on the same button of the same message.
    const bool clicked = action != BubbleAction::none && action == m_pressed && m_model->at(index.row()).id() == m_pressedId;
    // Forgotten at every release, so a press counts for one click at most.
    m_pressed = BubbleAction::none;
    m_pressedId.clear();
    QListView::mouseReleaseEvent(event);
    if (!clicked) return;
    const MessageModel message = m_model->at(index.row());  // a copy: the rows may change on the signal
    emit actionClicked(message, action);
}
