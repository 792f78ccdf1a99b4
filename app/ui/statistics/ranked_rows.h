#pragma once

#include "app/ui/kit/record_list_model.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <optional>

// One row of a ranked list of the statistics screen, ready to paint: what leads it (an avatar
// with the initial, or the "new" mark), the name, a grey text under it or beside it, a chip, the
// amount at the trailing end and a bar under the texts filled to the row's share of the first.
struct RankedRow {
    enum class Lead { none, avatar, newMark };

    QString key;
    Lead lead = Lead::none;
    QString title;
    QString subtitle;  // under the title
    QString detail;    // grey, beside the title
    QString chip;
    QColor chipColour;
    QString amount;
    std::optional<double> bar;  // 0 to 1
    QColor barColour;

    const QString& id() const { return key; }
    bool operator==(const RankedRow&) const = default;
};

using RankedRowModel = RecordListModel<RankedRow>;

// Paints ranked rows, each on one line of equal height; with ranks (the lists' dialogs) each row
// begins with its position and a point, and bars are left out. Mirrored in a right-to-left window.
class RankedRowDelegate : public QStyledItemDelegate {
public:
    RankedRowDelegate(bool ranked, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_ranked;
};
