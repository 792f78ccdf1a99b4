#pragma once

#include "app/core/models/message_model.h"
#include "app/ui/messages/bubble_layout.h"
#include "app/ui/messages/bubble_state.h"

#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

class MessageImages;
class QAbstractItemView;

// What a click on a bubble asks for.
enum class BubbleAction { none, accept, refuse };

// Paints the messages of a chat as bubbles: an automatic reply as a centred card, every other
// message on the owner's or the client's side with its picture, request label, decision, text,
// time and, on a pending request of a client, the buttons to accept or refuse it. The chat
// gives each message's state; row sizes are kept per message until the message, its state or
// the width changes.
class MessageBubbleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using StateOf = std::function<BubbleState(const MessageModel&)>;
    using IsBusy = std::function<bool(const QString& messageId)>;

    MessageBubbleDelegate(QAbstractItemView* view, StateOf stateOf, IsBusy isBusy);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The button of the row at index under pos (in the view's viewport), if any.
    BubbleAction actionAt(const QModelIndex& index, const QPoint& pos) const;
    // The button drawn as hovered, or none.
    void setHovered(const QString& messageId, BubbleAction action);

    // The row of this message is to be measured again (its state changed).
    void forget(const QString& messageId);
    // Every row is to be measured again (the language changed).
    void forgetAll();

private:
    BubbleLayout layoutOf(const MessageModel& message, const BubbleState& state) const;
    int rowWidth() const;
    void paintCard(QPainter& p, const QRect& row, const MessageModel& m, const BubbleLayout& l) const;
    void paintBubble(QPainter& p, const QRect& row, const MessageModel& m, const BubbleState& s,
                     const BubbleLayout& l) const;
    void paintImage(QPainter& p, const QRect& box, const QString& address) const;
    void paintDecision(QPainter& p, const QRect& box, const BubbleState& s) const;
    void paintButtons(QPainter& p, const QRect& accept, const QRect& refuse, const QString& messageId) const;

    struct Measured {
        int width;
        MessageModel message;
        BubbleState state;
        int height;
    };

    QAbstractItemView* m_view;
    StateOf m_stateOf;
    IsBusy m_isBusy;
    MessageImages* m_images;
    mutable QHash<QString, Measured> m_heights;
    QString m_hoveredId;
    BubbleAction m_hoveredAction = BubbleAction::none;
};
