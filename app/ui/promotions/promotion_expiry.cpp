#include "app/ui/promotions/promotion_expiry.h"

#include <algorithm>

namespace PromotionExpiry {

QDateTime expiresAt(const QDate& lastDay) {
    // startOfDay copes with a day whose midnight a clock change skips.
    return lastDay.addDays(1).startOfDay();
}

QDate lastValidDay(const QDateTime& expiresAt) { return expiresAt.toLocalTime().addMSecs(-1).date(); }

PickerRange pickerRange(const QDate& today) {
    const QDate last = today.addYears(5);
    return {today, last, std::clamp(today.addDays(30), today, last)};
}

}  // namespace PromotionExpiry
