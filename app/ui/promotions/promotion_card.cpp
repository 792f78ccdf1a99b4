/*
 * Draws one promotion as a row: type icon, a column of texts, and the actions at the end. The
 * constructor reads the promotion once and keeps only its id; the status worked out there decides
 * the colours, the badge and whether there is a switch. Clicks leave as the card's own signals.
 * The height follows from the width through heightForWidth(), which sizeHint() uses too.
 */
#include "app/ui/promotions/promotion_card.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/icon_badge.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/promotions/promotion_expiry.h"
#include "app/ui/promotions/promotion_list.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kWidthToHeight = 2.6;

// The tint fills the icon's background; the colour is used for the icon itself and for the
// discount text.
struct TypeLook {
    MaterialIcon icon;
    QColor tint;
    QColor colour;
};

// A type that matches none of the three gets the general offer icon in the brand colours, so an
// unknown value still yields a complete card. The six-digit values are opaque, since QColor
// ignores the alpha part of a QRgb.
TypeLook lookOf(const QString& type) {
    if (type == PromotionType::percent) return {MaterialIcon::percent, QColor(0xEFF6FF), QColor(0x2563EB)};
    if (type == PromotionType::conditional) return {MaterialIcon::tune, QColor(0xFDF4FF), QColor(0x9333EA)};
    if (type == PromotionType::code) return {MaterialIcon::confirmationNumber, QColor(0xFFF7ED), QColor(0xEA580C)};
    return {MaterialIcon::localOffer, AppColors::brandTint, AppColors::brand};
}

// The first grey takes the place of the type's colour on the icon and of the status colour on the
// badge; the second is for a badge that is neither expired nor active.
const QColor kExpiredGrey{0xCB, 0xD5, 0xE1};
const QColor kInactiveGrey{0x94, 0xA3, 0xB8};

// The label has no parent yet: the caller must add it to a layout, which gives it an owner.
// colour.name() yields #rrggbb without alpha, so a translucent colour would come out opaque here.
QLabel* item(const QString& text, const QColor& colour, const QString& objectName, QFont::Weight weight = QFont::Medium) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setFont(AppFonts::text(12, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

}  // namespace

// The border is chosen by isLive() while the base class is being initialised, before the body
// runs; the other colours follow status().
PromotionCard::PromotionCard(const PromotionModel& promotion, const QString& currency, bool busy, QWidget* parent)
    : CardFrame(CardStyle{.radius = 14,
                          .border = PromotionCardText::isLive(promotion) ? QColor(0xC8, 0xDE, 0xC1) : AppColors::border},
                parent),
      m_id(promotion.id()) {
    setObjectName(QStringLiteral("promotionCard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Set on the policy before setSizePolicy() copies it. It states the same as the
    // hasHeightForWidth() override: the height depends on the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    using PromotionCardText::Status;
    const Status status = PromotionCardText::status(promotion);
    const bool expired = status == Status::expired;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 12, 14);
    row->setSpacing(14);

    const TypeLook look = lookOf(promotion.type());
    auto* icon = new IconBadge(materialIcon(look.icon, expired ? kExpiredGrey : look.colour, 22),
                               expired ? kExpiredGrey : look.colour, 22, 11, 12);
    icon->setObjectName(QStringLiteral("promotionTypeIcon"));
    icon->setBackground(expired ? AppColors::hover : look.tint);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* title = new ElidedLabel;
    title->setObjectName(QStringLiteral("promotionTitle"));
    title->setFont(AppFonts::text(15, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg((expired ? AppColors::textMuted : AppColors::textStrong).name()));
    title->setFullText(promotion.title());
    titleRow->addWidget(title, 1);
    // Expired is tested first here and for the text below, so colour and wording always agree;
    // whatever is neither expired nor active counts as inactive.
    const QColor badgeColour = expired ? kExpiredGrey : status == Status::active ? AppColors::success : kInactiveGrey;
    const QString badgeText = expired ? i18n::tr("status_expired")
                              : status == Status::active ? i18n::tr("common_active")
                                                         : i18n::tr("common_inactive");
    // The badge's background is its text colour at 12 percent opacity, so one colour defines both.
    titleRow->addWidget(CatalogueLook::badge(badgeText, badgeColour, AppColors::withAlpha(badgeColour, 0.12),
                                             QStringLiteral("promotionStatus")),
                        0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    if (!promotion.description().isEmpty()) {
        auto* description = new ElidedLabel;
        description->setObjectName(QStringLiteral("promotionDescription"));
        description->setFont(AppFonts::text(13));
        description->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textSecondary.name()));
        description->setFullText(promotion.description());
        column->addWidget(description);
    }

    auto* items = new QWidget;
    auto* flow = new FlowLayout(items, 10, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(item(PromotionCardText::discountLabel(promotion), expired ? AppColors::textMuted : look.colour,
                         QStringLiteral("promotionDiscount"), QFont::Bold));
    // Upper case is for display only: a code stored as "bienvenue20" reads "BIENVENUE20" and the
    // promotion keeps its own spelling.
    if (promotion.promoCode()) {
        QLabel* code = CatalogueLook::badge(promotion.promoCode()->toUpper(), AppColors::text, AppColors::hover,
                                            QStringLiteral("promotionCode"));
        QFont font = AppFonts::text(12, QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        code->setFont(font);
        flow->addWidget(code);
    }
    // Tests whether a minimum is present, not its size, so a stored minimum of 0 would still be
    // shown.
    if (promotion.minAmount())
        flow->addWidget(item(i18n::tr("promotions_card_min", {{"amount", CurrencyHelper::format(*promotion.minAmount(), currency)}}),
                             AppColors::textSecondary, QStringLiteral("promotionMinAmount")));
    // One place serves both states under the same object name. The date shown is the last valid
    // day derived from the stored moment, without its year: 9 March reads "09/03".
    if (const std::optional<QDateTime> expiresAt = promotion.expiresAt()) {
        flow->addWidget(expired ? item(i18n::tr("status_expired"), AppColors::danger, QStringLiteral("promotionExpiry"))
                                : item(i18n::tr("promotions_card_expires",
                                                {{"date", PromotionExpiry::lastValidDay(*expiresAt).toString(QStringLiteral("dd/MM"))}}),
                                       AppColors::textSecondary, QStringLiteral("promotionExpiry")));
    }
    column->addWidget(items);
    // Takes up the spare height when the card's proportion makes it taller than its texts, which
    // keeps them at the top.
    column->addStretch(1);
    row->addLayout(column, 1);

    auto* actions = new QVBoxLayout;
    actions->setSpacing(6);
    if (!expired) {
        auto* toggle = new ToggleSwitch;
        toggle->setObjectName(QStringLiteral("promotionSwitch"));
        // Must come before the connection: otherwise setting the stored state could emit
        // switched() and be taken for a click.
        toggle->setChecked(promotion.isActive());
        toggle->setEnabled(!busy);
        connect(toggle, &ToggleSwitch::toggled, this, &PromotionCard::switched);
        actions->addWidget(toggle, 0, Qt::AlignHCenter);
    }
    QToolButton* remove = CatalogueLook::iconButton(MaterialIcon::deleteOutline, AppColors::danger,
                                                    i18n::tr("common_delete"), QStringLiteral("promotionDelete"));
    remove->setEnabled(!busy);
    connect(remove, &QToolButton::clicked, this, &PromotionCard::deleteRequested);
    actions->addWidget(remove, 0, Qt::AlignHCenter);
    actions->addStretch(1);
    row->addLayout(actions);
}

int PromotionCard::heightForWidth(int width) const {
    // The proportion is a lower limit. At a width of 420, 420 / 2.6 is cut to 161; content needing
    // 180 makes the card 180 high, content needing 120 leaves it at 161. The layout installed by
    // the constructor must exist.
    const int needed = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->minimumSize().height();
    return std::max(int(width / kWidthToHeight), needed);
}

QSize PromotionCard::sizeHint() const {
    // A nominal width for the hint; the height is then computed by the same rule as for a real
    // width.
    const int width = 420;
    return {width, heightForWidth(width)};
}
