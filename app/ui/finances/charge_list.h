#pragma once

#include "app/core/models/charge_model.h"
#include "app/ui/kit/full_height_list_view.h"
#include "app/ui/kit/record_list_model.h"

#include <QStyledItemDelegate>

using ChargeListModel = RecordListModel<ChargeModel>;

// The month's charges, one row each: a round badge (a repeat mark in blue for a fixed charge, a
// receipt in orange for any other), the stored type over the stored category and description,
// the amount and a red delete button at the trailing end. The words are shown as stored.
class ChargeList : public FullHeightListView {
    Q_OBJECT
public:
    explicit ChargeList(ChargeListModel* model, QWidget* parent = nullptr);

    void setCurrency(const QString& currency);
    const QString& currency() const { return m_currency; }
    // While a delete runs, the delete buttons are greyed and do nothing.
    void setDeleting(bool deleting);
    bool isDeleting() const { return m_deleting; }
    // Where the delete button of a row is, in the viewport's coordinates.
    QRect deleteButtonRect(int row) const;

signals:
    void deleteClicked(const ChargeModel& charge);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ChargeListModel* m_model;
    QString m_currency = QStringLiteral("MAD");
    bool m_deleting = false;
};

class ChargeRowDelegate : public QStyledItemDelegate {
public:
    explicit ChargeRowDelegate(ChargeList* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The delete button within a row's rectangle.
    static QRect deleteRect(const QRect& row, Qt::LayoutDirection direction);

private:
    ChargeList* m_list;
};
