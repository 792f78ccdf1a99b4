/*
 * Builds the shared widgets of the catalogue screens as plain functions that keep no state between
 * calls. Each builder returns a new widget without a parent, so the caller has to place it in a
 * layout or give it an owner. The object names passed in let style sheets and lookups find the
 * pieces. The last function undoes such a build, emptying a layout so that it can be filled again.
 */
#include "app/ui/services/catalogue_look.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace CatalogueLook {

CardFrame* card(const QString& objectName) {
    auto* frame = new CardFrame(CardStyle{.radius = 12, .border = AppColors::border});
    frame->setObjectName(objectName);
    return frame;
}

QLabel* badge(const QString& text, const QColor& fg, const QColor& bg, const QString& objectName) {
    constexpr int kMaxTextWidth = 220;
    const QFont font = AppFonts::text(11, QFont::DemiBold);
    // The limit of 220 pixels applies to the text alone; the 8 pixels of padding on each side come
    // on top. The same font must measure and draw, or the cut would miss the real width.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, kMaxTextWidth);
    auto* label = new QLabel(shown);
    if (shown != text) label->setToolTip(text);
    label->setObjectName(objectName);
    label->setFont(font);
    // The background is written with its alpha so that a translucent tint survives; the text
    // colour is written without it.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; }")
                             .arg(fg.name(), bg.name(QColor::HexArgb)));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QToolButton* iconButton(MaterialIcon icon, const QColor& colour, const QString& tooltip, const QString& objectName,
                        int size) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(materialIcon(icon, colour, size));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    // The margin of 14 leaves 7 pixels around the glyph, and half the side as radius makes the
    // circle: size 20 gives a button of 34 with radius 17.
    button->setFixedSize(size + 14, size + 14);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; background: transparent; }"
                                         "QToolButton:hover { background: %2; }"
                                         "QToolButton:disabled { background: transparent; }")
                              .arg((size + 14) / 2)
                              .arg(AppColors::hover.name()));
    return button;
}

QWidget* emptyState(MaterialIcon icon, const QString& text, const QString& objectName) {
    auto* view = new QWidget;
    view->setObjectName(objectName);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 48, 24, 48);
    column->setSpacing(12);
    // Equal stretches here and after the text share the spare height, which keeps the pair in the
    // middle.
    column->addStretch(1);
    auto* glyph = new QLabel;
    glyph->setPixmap(materialPixmap(icon, AppColors::textMuted, 48));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    // A plain label: a directional one would move the centred text to the leading side.
    auto* line = new QLabel(text);
    line->setObjectName(QStringLiteral("emptyText"));
    line->setFont(AppFonts::text(15));
    line->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textSecondary.name()));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    column->addStretch(1);
    return view;
}

QScrollArea* scrollArea(Qt::Orientation orientation) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const bool vertical = orientation == Qt::Vertical;
    scroll->setHorizontalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Transparent down to the scrolled widget, so the area takes its surroundings' colour.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// Takes the first item until none is left, so the indexes never shift under the loop. A spacer
// matches neither branch and is just deleted.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // Widgets in a nested layout belong to the surrounding widget, not to that layout.
            // Deleting the layout alone would leave them on screen, so it is emptied first.
            clear(inner);
        }
        // This frees the layout item only; a widget it held goes through deleteLater above.
        delete item;
    }
}

}  // namespace CatalogueLook
