#include "app/ui/kit/elided_label.h"

#include <QEvent>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

ElidedLabel::ElidedLabel(QWidget* parent) : DirectionalLabel(QString(), parent) {}

void ElidedLabel::setFullText(const QString& text) {
    m_full = text;
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    // Rounded up: a width rounded down cuts the last letter of a text that had room.
    const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_full)));
    return {text + m.left() + m.right(), DirectionalLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
            DirectionalLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    DirectionalLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    DirectionalLabel::changeEvent(event);
    // A new font (a style sheet or a theme change) measures the text differently.
    if (event->type() == QEvent::FontChange) elide();
}

void ElidedLabel::elide() {
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, contentsRect().width())));
}

ElidedLabel* makeElidedLabel(const QString& text, const QFont& font, const QColor& colour, const QString& objectName) {
    auto* label = new ElidedLabel;
    styleLabel(label, font, colour, objectName);
    label->setFullText(text);
    return label;
}
