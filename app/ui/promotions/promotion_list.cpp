/*
 * Decides which promotions the screen shows and how a card words its state and discount. build()
 * counts and groups in one pass over the list, using isLive() as its only test of liveness, then
 * derives the hidden count and the button from those totals.
 */
#include "app/ui/promotions/promotion_list.h"

#include "app/core/services/translate.h"

#include <cmath>

namespace PromotionCardText {

bool isLive(const PromotionModel& promotion) { return promotion.isActive() && !promotion.isExpired(); }

Status status(const PromotionModel& promotion) {
    // Expiry comes first, so an expired promotion reads as expired even while its active flag is
    // still set.
    if (promotion.isExpired()) return Status::expired;
    return promotion.isActive() ? Status::active : Status::inactive;
}

QString discountLabel(const PromotionModel& promotion) {
    const QString& type = promotion.type();
    if ((type == PromotionType::percent || type == PromotionType::conditional) && promotion.discountPercent())
        return QStringLiteral("-%1%").arg(std::floor(*promotion.discountPercent() + 0.5), 0, 'f', 0);
    if (type == PromotionType::code) return i18n::tr("promotions_code");
    return i18n::tr("promotions_conditional_label");
}

}  // namespace PromotionCardText

PromotionListView PromotionListView::build(const QList<PromotionModel>& promotions, bool showInactive,
                                           bool aiPromosEnabled) {
    PromotionListView view;
    view.total = int(promotions.size());
    for (const PromotionModel& p : promotions) {
        const bool live = PromotionCardText::isLive(p);
        view.liveCount += live;
        if (!live && !showInactive) continue;
        ++view.visibleCount;
        if (!p.isAiGenerated()) view.manual << p;
        else if (aiPromosEnabled) view.automatic << p;
    }
    view.hiddenCount = view.total - view.visibleCount;
    // With inactive ones shown nothing is hidden, yet the button must stay or they could not be
    // hidden again.
    view.showInactiveButton = view.hiddenCount > 0 || showInactive;
    return view;
}
