#pragma once

#include "app/core/models/promotion_model.h"

#include <QList>
#include <QString>

// What the promotions screen shows of the salon's promotions (newest first): the two counters,
// the automatic and manual groups and the show-inactive button. A promotion is live while it is
// active and not expired; inactive and expired ones are hidden unless asked for.
struct PromotionListView {
    int liveCount = 0;  // every live promotion of the salon, automatic ones included
    int total = 0;
    int visibleCount = 0;  // what the show-inactive choice lets through, in a group or not
    int hiddenCount = 0;
    bool showInactiveButton = false;
    // Shown only while the salon's automatic promotions are on.
    QList<PromotionModel> automatic;
    QList<PromotionModel> manual;

    // Whether the list area says there is no promotion. Automatic promotions of a salon whose
    // smart discounts are off count as shown: the area is then left blank, not called empty.
    bool saysNone() const { return visibleCount == 0; }

    static PromotionListView build(const QList<PromotionModel>& promotions, bool showInactive, bool aiPromosEnabled);
};

// How one promotion's card reads.
namespace PromotionCardText {

enum class Status { expired, active, inactive };

bool isLive(const PromotionModel& promotion);
Status status(const PromotionModel& promotion);
// "-13%" for a percentage (halves upwards), "Code" for a code promotion, else "Conditionnelle".
QString discountLabel(const PromotionModel& promotion);

}  // namespace PromotionCardText
