#pragma once

#include "app/core/models/message_model.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/messages/message_bubble_delegate.h"

#include <QListView>
#include <functional>

// The messages of a chat, oldest at the top, read from the bottom up: a few messages sit at the
// bottom, above the composer; it opens on the newest message and changes of its rows keep the
// messages in view where they are (older pages inserted above, a carried-over message, a bubble
// that grew), except that a view resting on the newest message stays there as new ones arrive.
// Scrolling by the owner to within 100 px of the top asks for an older page.
class ChatListView : public QListView {
    Q_OBJECT
public:
    static constexpr int kNearTop = 100;

    ChatListView(RecordListModel<MessageModel>* model, MessageBubbleDelegate::StateOf stateOf,
                 MessageBubbleDelegate::IsBusy isBusy, QWidget* parent = nullptr);

    MessageBubbleDelegate* bubbles() const { return m_delegate; }
    RecordListModel<MessageModel>* messages() const { return m_model; }

    // Runs change (which changes the rows) and puts back what was in view.
    void keepingPlace(const std::function<void()>& change);
    void scrollToNewest();
    bool isAtNewest() const;

signals:
    void nearTop();
    void actionClicked(const MessageModel& message, BubbleAction action);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    // Moves the scroll bar without it counting as the owner's scrolling.
    void scrollQuietly(int value);
    void hover(const QPoint& pos);

    RecordListModel<MessageModel>* m_model;
    MessageBubbleDelegate* m_delegate;
    bool m_quiet = false;
    BubbleAction m_pressed = BubbleAction::none;
    QString m_pressedId;
};
