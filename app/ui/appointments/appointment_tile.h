#pragma once

#include "app/core/models/appointment_model.h"

#include <QRect>
#include <QStyledItemDelegate>
#include <functional>

// One appointment as a row of a list view, painted from the rows of a
// RecordListModel<AppointmentModel>: its time, the client's name over the service and phone, the
// member it is assigned to, the price with the payment badge, and the status badge. One delegate
// paints every row of its view; rows create no widgets and read nothing themselves.
//
//   auto* tiles = new AppointmentTileDelegate(view);
//   tiles->setPhoneLookup([book](const QString& clientId) { return book->phone(clientId); });
//   tiles->setCurrency(salon.currency());         // then view->viewport()->update()
//   tiles->setOpenable(true);                     // rows emit openRequested() when clicked
//   view->setItemDelegate(tiles);
//
// Texts are read while painting, so a language change only needs a repaint. The name and the
// service are elided at the end of their reading direction and keep their share of the row: when
// the row is narrow, the status badge moves under the price instead of beside it, and the member
// chip to the end of the service's line, leaving the name the whole width.
class AppointmentTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // What a click at a point of a row does.
    enum class Action { none, open };

    // Where each part of a row is painted, with the texts as painted (elided where they are cut).
    // Rectangles are in the view's coordinates, already mirrored in a right-to-left view; the
    // payment and member rectangles are empty when the row shows none.
    struct Layout {
        QRect card;
        QRect time, client, subtitle, member, price, payment, status;
        QString timeText, clientText, subtitleText, memberText, priceText, paymentText, statusText;
        bool stacked = false;  // the status badge under the price (a narrow row)
    };

    explicit AppointmentTileDelegate(QObject* parent = nullptr);

    // The currency of prices and deposits; "MAD" until set.
    void setCurrency(const QString& currency);
    // The phone shown after the service of an appointment that carries none, by client id. It is
    // asked while painting: it must answer at once, from a cache (see ClientPhoneBook).
    void setPhoneLookup(std::function<QString(const QString& clientId)> lookup);
    // Whether a click on a row opens it (openRequested). Off by default: the dashboard's rows
    // only show. A view whose rows open shows the pointing hand over its viewport.
    void setOpenable(bool openable);

    Layout layout(const QStyleOptionViewItem& option, const AppointmentModel& appointment) const;
    Action actionAt(const QStyleOptionViewItem& option, const AppointmentModel& appointment,
                    const QPoint& point) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A row's height, the gap below its card included.
    static constexpr int kRowHeight = 72;
    static constexpr int kGap = 8;

signals:
    void openRequested(const AppointmentModel& appointment);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QString phoneOf(const AppointmentModel& appointment) const;

    QString m_currency;
    std::function<QString(const QString&)> m_phoneLookup;
    bool m_openable = false;
};
