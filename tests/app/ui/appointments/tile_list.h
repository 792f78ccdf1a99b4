#pragma once

#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/kit/record_list_model.h"

#include <QListView>
#include <QStyleOptionViewItem>

namespace tile_testing {

// Rows of appointment tiles as a screen shows them: a list view over the appointments, painted
// by the tile delegate, shown in parent at the given width.
struct TileList {
    TileList(QWidget* parent, int width, Qt::LayoutDirection direction = Qt::LeftToRight) {
        view = new QListView(parent);
        view->setLayoutDirection(direction);
        view->setUniformItemSizes(true);
        tiles = new AppointmentTileDelegate(view);
        view->setItemDelegate(tiles);
        view->setModel(&rows);
        view->setGeometry(0, 0, width, 400);
        view->show();
    }
    ~TileList() { delete view; }

    // What row paints: the same option as the view gives its delegate.
    AppointmentTileDelegate::Layout shown(int row) const {
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualRect(rows.index(row));
        option.direction = view->layoutDirection();
        return tiles->layout(option, rows.at(row));
    }
    QPoint centreOf(int row) const { return view->visualRect(rows.index(row)).center(); }

    RecordListModel<AppointmentModel> rows;
    QListView* view;
    AppointmentTileDelegate* tiles;
};

}  // namespace tile_testing
