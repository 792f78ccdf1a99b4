/*
 * Lays out a badge beside a column of three labels and keeps the value's font fitted to the card.
 * The constructor makes the labels empty and passes the texts to setTexts, the same path later
 * updates take. A new value and a new card width both change what fits, so setTexts and
 * resizeEvent each end in fitValue.
 */
#include "app/ui/kit/stat_card.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/fitted_figure.h"
#include "app/ui/kit/icon_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kValueSize = 24;
constexpr int kLeastValueSize = 16;
}  // namespace

StatCard::StatCard(const QString& title, const QString& value, const QIcon& icon, const QColor& colour,
                   const std::optional<QString>& subtitle, QWidget* parent)
    : CardFrame(CardStyle{.radius = 12, .shadowOpacity = 0.04, .shadowBlur = 8, .shadowOffsetY = 2}, parent) {
    // The row's layout gives each card its share: no text widens a card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);
    m_badge = new IconBadge(icon, colour, 24, 12, 10);
    m_colour = colour;
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, QStringLiteral("statTitle"));
    m_value = makeLabel(QString(), AppFonts::text(kValueSize, QFont::Bold), AppColors::textStrong,
                        QStringLiteral("statValue"));
    m_subtitle = makeLabel(QString(), AppFonts::text(12), AppColors::textMuted, QStringLiteral("statSubtitle"));
    // With an ignored width hint and no minimum, a long text cannot push the column wider; the
    // labels take the width the card has left.
    for (QLabel* label : {m_title, m_value, m_subtitle}) {
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(label);
    }
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    row->addLayout(column, 1);
    setTexts(title, value, subtitle);
}

void StatCard::setIcon(const QIcon& icon, const QColor& colour) {
    auto* badge = new IconBadge(icon, colour, 24, 12, 10);
    // replaceWidget hands back the old layout item, which the caller owns, and leaves the old
    // badge alive, so each needs its own delete.
    delete layout()->replaceWidget(m_badge, badge);
    delete m_badge;
    m_badge = badge;
    m_colour = colour;
}

QString StatCard::title() const { return m_title->text(); }

QString StatCard::value() const { return m_value->text(); }

std::optional<QString> StatCard::subtitle() const {
    // isHidden tells whether the label itself was hidden, so the answer is right even before the
    // card is shown; isVisible would be false then.
    return m_subtitle->isHidden() ? std::nullopt : std::optional<QString>(m_subtitle->text());
}

void StatCard::setTexts(const QString& title, const QString& value, const std::optional<QString>& subtitle) {
    m_title->setText(title);
    m_value->setText(value);
    m_subtitle->setText(subtitle.value_or(QString()));
    // An absent subtitle hides its label and frees its space, while a present but empty one stays
    // and is reported as an empty string.
    m_subtitle->setHidden(!subtitle);
    fitValue();
}

void StatCard::resizeEvent(QResizeEvent* event) {
    CardFrame::resizeEvent(event);
    fitValue();
}

void StatCard::fitValue() { fitFigure(m_value, kValueSize, kLeastValueSize); }
