/*
 * Provides the small widgets that the statistics cards are put together from. The period chip and
 * the change pill paint themselves and derive their size from their text, so the offsets in
 * paintEvent and the sums in sizeHint have to change together. The other widgets arrange labels
 * and receive finished texts from outside. None of them works out a figure: they show what they
 * were last given.
 */
#include "app/ui/statistics/stats_parts.h"

#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/fitted_figure.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

constexpr QColor kChosenBorder{0x55, 0x81, 0x48};
constexpr QColor kChosenFill{0xF3, 0xF8, 0xF1};
constexpr QColor kChosenText{0x44, 0x68, 0x38};

// Blends each channel linearly: t = 0 gives from, t = 1 gives to, and a channel going from 0.2 to
// 0.6 stands at 0.4 when t is 0.5. Alpha is not blended; the result is opaque. Keep t between 0
// and 1, or a channel can leave the range fromRgbF accepts.
QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

}  // namespace

PeriodChip::PeriodChip(QWidget* parent) : QAbstractButton(parent) {
    setFont(AppFonts::text(13, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    // The chip takes focus from the Tab key but not from a click.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Changes the state at once and lets the colours follow. A click does not choose the chip by
// itself; the look moves only through this call. Setting the value it already has returns early,
// so a repeated refresh starts no new fade.
void PeriodChip::setChosen(bool chosen) {
    if (m_chosen == chosen) return;
    m_chosen = chosen;
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(180);
    fade->setStartValue(m_highlight);
    // Both ends are doubles, because the animation interpolates only between values of one type.
    fade->setEndValue(chosen ? 1.0 : 0.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_highlight = v.toDouble();
        update();
    });
    // The animation deletes itself when it ends, so no pointer to it is kept; as a child of the
    // chip it also goes if the chip is destroyed first.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Measured in the chip's own Medium font even while the text is drawn DemiBold, so choosing a chip
// does not shift its neighbours. A text 50 px wide gives a chip of 86 by 36, and the padding also
// takes in the bolder text.
QSize PeriodChip::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 36, 36}; }

void PeriodChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the 1 px outline on the edge pixels; without it half of the
    // stroke would fall outside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double t = m_highlight;
    p.setPen(QPen(mix(AppColors::borderStrong, kChosenBorder, t), 1 + t * 0.5));
    p.setBrush(mix(AppColors::card, kChosenFill, t));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    QFont f = font();
    // The weight follows m_chosen and switches at once, while the colours and the outline's width
    // follow m_highlight through the fade.
    if (m_chosen) f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(mix(AppColors::textSecondary, kChosenText, t));
    p.drawText(rect(), Qt::AlignCenter, text());
}

CompareRow::CompareRow(const QColor& marker, const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* bar = new QWidget;
    bar->setFixedSize(4, 40);
    // name() writes the colour as #rrggbb, so a marker's transparency would be lost here.
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(marker.name()));
    row->addWidget(bar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = makeLabel(QString(), AppFonts::text(12), AppColors::textSecondary, objectName + QStringLiteral("Label"));
    m_amount =
        makeLabel(QString(), AppFonts::text(18, QFont::DemiBold), AppColors::textStrong, objectName + QStringLiteral("Amount"));
    texts->addWidget(m_label);
    texts->addWidget(m_amount);
    row->addLayout(texts, 1);
    m_count = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, objectName + QStringLiteral("Count"));
    row->addWidget(m_count);
}

void CompareRow::setTexts(const QString& label, const QString& amount, const QString& count) {
    m_label->setText(label);
    m_amount->setText(amount);
    m_count->setText(count);
}

ChangePill::ChangePill(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statsChange"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(AppFonts::text(13, QFont::DemiBold));
}

void ChangePill::setIndicator(const ChangeIndicator& indicator) {
    m_indicator = indicator;
    // The width depends on the text and the size policy is fixed, so the layout has to ask for the
    // hint again; update() then repaints even when the size stays the same.
    updateGeometry();
    update();
}

// With an arrow the width is the text plus 40. For a text of 40 px that is 80: the arrow takes 8
// to 24, the text area starts at 28 and is 80 - 36 = 44 wide, and 8 px remain at the end. Without
// a trend there is no pill or arrow, just the text and 4 px to spare.
QSize ChangePill::sizeHint() const {
    const int text = fontMetrics().horizontalAdvance(m_indicator.text);
    if (m_indicator.trend == ChangeIndicator::Trend::none) return {text + 4, 28};
    return {text + 16 + 4 + 20, 28};
}

void ChangePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    if (m_indicator.trend == ChangeIndicator::Trend::none) {
        p.setPen(AppColors::textMuted);
        p.drawText(rect(), Qt::AlignCenter, m_indicator.text);
        return;
    }
    const bool rise = m_indicator.trend == ChangeIndicator::Trend::rise;
    const QColor colour = rise ? AppColors::success : AppColors::danger;
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(colour, 0.12));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // The arrow leads and the figure follows, in either direction; the figure itself reads left
    // to right ("+50%").
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // visualRect mirrors the left-to-right rectangle inside the widget: in a pill 80 px wide the
    // arrow's x of 8 becomes 56 when the layout runs right to left.
    const QRect icon = QStyle::visualRect(layoutDirection(), rect(), QRect(8, (height() - 16) / 2, 16, 16));
    p.drawPixmap(icon, materialPixmap(rise ? MaterialIcon::trendingUp : MaterialIcon::trendingDown, colour, 16));
    p.setPen(colour);
    const QRect text = QStyle::visualRect(layoutDirection(), rect(), QRect(28, 0, width() - 36, height()));
    p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_indicator.text);
}

ShopTile::ShopTile(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    // A QWidget subclass paints a style sheet background only with this attribute; without it the
    // tile's colour would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(4);
    m_label = makeLabel(QString(), AppFonts::text(11), AppColors::textSecondary, objectName + QStringLiteral("Label"));
    m_value = makeLabel(QString(), AppFonts::text(kValueSize, QFont::Bold), AppColors::textStrong,
                        objectName + QStringLiteral("Value"));
    // The three tiles share the card's width whatever their texts: the label wraps, the figure fits.
    m_label->setWordWrap(true);
    for (QLabel* label : {m_label, m_value}) {
        label->setMinimumWidth(0);
        // An ignored width keeps a long text's size hint from widening its tile at the expense of
        // the others.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(label);
    }
    // Comes last because setColours changes the palette of m_value, which must exist by then.
    setColours(AppColors::hover, AppColors::textStrong);
}

void ShopTile::setTexts(const QString& label, const QString& value) {
    m_label->setText(label);
    m_value->setText(value);
    // A new text may need another size even when the tile's width is unchanged, so the fit is
    // repeated here as well as on resize.
    fitFigure(m_value, kValueSize, kLeastValueSize);
}

void ShopTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitFigure(m_value, kValueSize, kLeastValueSize);
}

void ShopTile::setColours(const QColor& tile, const QColor& value) {
    // The #name selector keeps the fill and the corners off the labels inside. It takes the object
    // name at this moment, so a later rename would detach the rule until setColours runs again.
    // HexArgb keeps the alpha of a translucent tile.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }").arg(objectName(), tile.name(QColor::HexArgb)));
    QPalette palette = m_value->palette();
    palette.setColor(QPalette::WindowText, value);
    m_value->setPalette(palette);
}

DeliveryBadge::DeliveryBadge(MaterialIcon icon, const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the badge's name, as in ShopTile, so the child labels stay without a
    // fill.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }").arg(objectName, AppColors::hover.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* glyph = new QLabel;
    glyph->setPixmap(materialPixmap(icon, AppColors::textSecondary, 18));
    row->addWidget(glyph);
    m_label = makeLabel(QString(), AppFonts::text(13), AppColors::text, objectName + QStringLiteral("Label"));
    row->addWidget(m_label, 1);
    m_count = makeLabel(QString(), AppFonts::text(14, QFont::Bold), AppColors::textStrong, objectName + QStringLiteral("Count"));
    row->addWidget(m_count);
}

void DeliveryBadge::setTexts(const QString& label, int count) {
    m_label->setText(label);
    m_count->setText(QString::number(count));
}
