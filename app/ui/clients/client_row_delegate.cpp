/*
 * Paints the clients table cell by cell. For each cell, paint draws the hover tint and the
 * divider, then picks a helper by column: rank badge, WhatsApp glyph or text. Values come from the
 * model through the index and the hovered row from the table, so the delegate stores nothing about
 * a row.
 */
#include "app/ui/clients/client_row_delegate.h"

#include "app/ui/clients/client_figures.h"
#include "app/ui/clients/client_table.h"
#include "app/ui/clients/client_table_model.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/bundled_fonts.h"

#include <QPainter>
#include <QTextOption>
#include <array>

namespace {

constexpr std::array<QColor, 3> kMedals{QColor(0xD4, 0xA0, 0x17), QColor(0x9C, 0xA3, 0xAF), QColor(0xCD, 0x7F, 0x32)};

}  // namespace

ClientRowDelegate::ClientRowDelegate(ClientTable* table) : QStyledItemDelegate(table), m_table(table) {}

// Compares with the ClientColumn value, so the column numbers passed in must follow that enum.
QFont ClientRowDelegate::cellFont(int column) {
    return AppFonts::clients(14, column == int(ClientColumn::client) ? QFont::DemiBold : QFont::Normal);
}

// The same for every cell, so no text is measured here; paintText shortens what doesn't fit.
QSize ClientRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {ClientTable::kSlotWidth, ClientTable::kRowHeight};
}

void ClientRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The painter is shared with other cells, and the helpers below change its pen, brush, font
    // and hints, so its state is put back at the end.
    painter->save();
    const QRect cell = option.rect;
    if (index.row() == m_table->hoveredRow()) painter->fillRect(cell, AppColors::brandTint);
    // Drawn after the tint, so hovering doesn't hide it. bottom() is the last pixel row inside the
    // rectangle, so the line stays within the cell.
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), AppColors::border);
    switch (ClientTableModel::columnOf(index)) {
        case ClientColumn::rank: paintBadge(painter, cell, index); break;
        case ClientColumn::whatsapp: paintWhatsapp(painter, cell, index); break;
        default: paintText(painter, option, index); break;
    }
    painter->restore();
}

void ClientRowDelegate::paintBadge(QPainter* painter, const QRect& cell, const QModelIndex& index) const {
    const int position = index.data(ClientTableModel::RankRole).toInt();
    QRect circle(0, 0, kBadgeDiameter, kBadgeDiameter);
    circle.moveCenter(cell.center());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (position <= 3) {
        painter->setBrush(AppColors::brandPale);
        painter->drawEllipse(circle);
        // The rank has to be 1 or more here: rank 2 takes kMedals[1], the second colour. The 20
        // pixel star is then moved back by 10 each way to sit at the circle's centre.
        const QPixmap star = materialPixmap(MaterialIcon::star, kMedals.at(size_t(position - 1)), 20);
        painter->drawPixmap(circle.center() - QPoint(10, 10), star);
        return;
    }
    painter->setBrush(AppColors::hover);
    painter->drawEllipse(circle);
    painter->setPen(AppColors::brand);
    painter->setFont(AppFonts::clients(15, QFont::Bold));
    painter->drawText(circle, Qt::AlignCenter, client_figures::initial(ClientTableModel::recordAt(index).clientName()));
}

void ClientRowDelegate::paintWhatsapp(QPainter* painter, const QRect& cell, const QModelIndex& index) const {
    // An empty phone leaves just the tint and the divider.
    if (ClientTableModel::recordAt(index).clientPhone().isEmpty()) return;
    QFont glyph(fonts::brandsFamily);
    glyph.setPixelSize(20);
    painter->setFont(glyph);
    painter->setPen(AppColors::whatsapp);
    painter->drawText(cell, Qt::AlignCenter, fonts::whatsappGlyph);
}

void ClientRowDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const bool name = ClientTableModel::columnOf(index) == ClientColumn::client;
    // The text is measured and drawn with this one font; with another for drawing, the shortened
    // text might not fit.
    const QFont font = cellFont(index.column());
    const QRect area = option.rect.adjusted(kTextPadding, 0, -kTextPadding, 0);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QString text = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, area.width());
    // The column's side follows the window; the text reads in its own direction, so a phone, an
    // amount or a French name keeps its order, and its ellipsis at its end, in an Arabic window.
    QTextOption layout(QStyle::visualAlignment(option.direction, alignment));
    layout.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setWrapMode(QTextOption::NoWrap);
    painter->setFont(font);
    painter->setPen(name ? AppColors::textStrong : AppColors::text);
    painter->drawText(QRectF(area), text, layout);
}
