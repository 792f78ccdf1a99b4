#pragma once

#include <QStyledItemDelegate>

// Paints one conversation of the list: the client's initial, the name with the count of unread
// messages in a green pill, the last message on one line and the time of the latest activity.
// The selected conversation's row is pale green.
class ConversationRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 68;

    using QStyledItemDelegate::QStyledItemDelegate;

    void setSelectedId(const QString& id) { m_selectedId = id; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text of the unread pill, or empty when there is none.
    static QString badgeText(int unread);

private:
    QString m_selectedId;
};
