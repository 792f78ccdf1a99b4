#pragma once

#include <QDate>
#include <QDateTime>

// When a promotion chosen to expire on a day stops: at the start of the next day, device-local,
// so that it stays valid through the whole day chosen (today included).
namespace PromotionExpiry {

// The instant stored in `expiresAt` for a promotion valid through lastDay.
QDateTime expiresAt(const QDate& lastDay);
// The last day, device-local, on which a promotion expiring at that instant is still valid:
// the day before for a start of day, the same day for any later time.
QDate lastValidDay(const QDateTime& expiresAt);

// The days the expiry picker offers: today to today plus five years, first showing the day a
// month ahead (kept inside that range).
struct PickerRange {
    QDate first;
    QDate last;
    QDate shown;
};
PickerRange pickerRange(const QDate& today);

}  // namespace PromotionExpiry
