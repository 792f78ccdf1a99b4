/*
 * Keeps a label's alignment in step with the layout direction and offers helpers that style such
 * labels. The side is worked out at construction and again at each direction change.
 */
#include "app/ui/kit/directional_label.h"

#include <QEvent>

DirectionalLabel::DirectionalLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { followDirection(); }

void DirectionalLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) followDirection();
    QLabel::changeEvent(event);
}

DirectionalLabel* makeLabel(const QString& text, const QFont& font, const QColor& colour, const QString& objectName) {
    return styleLabel(new DirectionalLabel(text), font, colour, objectName);
}

DirectionalLabel* styleLabel(DirectionalLabel* label, const QFont& font, const QColor& colour,
                             const QString& objectName) {
    label->setObjectName(objectName);
    label->setFont(font);
    QPalette palette = label->palette();
    // QLabel draws its plain text in the WindowText role.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void DirectionalLabel::followDirection() {
    // A centred text has no leading side: it stays centred in either direction.
    if (alignment() & Qt::AlignHCenter) return;
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute stops Qt from mirroring the side a second time in a right-to-left layout. The
    // vertical part of the alignment is carried over.
    setAlignment(Qt::AlignAbsolute | side | (alignment() & Qt::AlignVertical_Mask));
}
