#pragma once

#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/material_icon.h"

#include <QColor>
#include <QString>

class QLabel;
class QLayout;
class QScrollArea;
class QToolButton;
class QWidget;

// The small pieces the services and packs section draws with, so that its tabs and dialogs
// look alike.
namespace CatalogueLook {

// The white card of one service, pack or ranking.
CardFrame* card(const QString& objectName);
// A small rounded label: text in fg on bg. A long text (a category, a member's name) is cut with
// an ellipsis and reads whole in the tooltip.
QLabel* badge(const QString& text, const QColor& fg, const QColor& bg, const QString& objectName = QString());
// A round flat button showing one glyph, with its tooltip.
QToolButton* iconButton(MaterialIcon icon, const QColor& colour, const QString& tooltip, const QString& objectName,
                        int size = 20);
// A list's empty state: the glyph above one grey line, centred.
QWidget* emptyState(MaterialIcon icon, const QString& text, const QString& objectName);

// A frameless, transparent area scrolling in one direction only.
QScrollArea* scrollArea(Qt::Orientation orientation);
// Empties a layout of rebuilt rows. The widgets leave at once and are deleted later, so a button
// may rebuild the very row it belongs to from its own click.
void clear(QLayout* layout);

}  // namespace CatalogueLook
