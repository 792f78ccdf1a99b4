#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <optional>

// The salon's loyalty, automatic-promotion and review-reward settings, read from the maps that
// SalonModel holds (the stored map, or its default when the salon has none).
//
// Reading: a number is cut toward zero; an absent key, a null or a value of another type gives
// the default. `pointsNeverExpire` and `enabled` are on only when stored as true,
// `birthdayEnabled` is off only when stored as false.
//
// Writing (`writtenOver`): the stored map with this value's keys set, every integer as an
// integer. Keys other programs keep in the map stay, and a key whose stored value already reads
// as the value given is left as stored, so saving what was read changes nothing.

struct LoyaltySettings {
    int cashbackPercent = 5;  // share of a booking credited as points
    int expirationDays = 30;  // lifetime of points
    bool pointsNeverExpire = false;

    static LoyaltySettings read(const firestore::Map& stored);
    firestore::Map writtenOver(firestore::Map stored) const;

    bool operator==(const LoyaltySettings&) const = default;
};

struct AiPromoSettings {
    int topClientPercent = 30;
    int winBackPercent = 20;
    int winBackWeeks = 3;  // absence after which a client counts as absent
    int loyalPercent = 15;
    int loyalMinVisits = 10;
    bool birthdayEnabled = true;
    int birthdayPercent = 20;

    static AiPromoSettings read(const firestore::Map& stored);
    firestore::Map writtenOver(firestore::Map stored) const;

    bool operator==(const AiPromoSettings&) const = default;
};

struct ReviewRewardSettings {
    bool enabled = false;
    int discountPercent = 10;  // given once the review is validated
    QString googleMapsUrl;     // the salon's review page

    static ReviewRewardSettings read(const firestore::Map& stored);
    firestore::Map writtenOver(firestore::Map stored) const;

    // Whether the trimmed text is an https address with a host: the only links handed on to
    // clients, so that a mistyped or unsafe one (http, javascript:, a bare word) never is.
    static bool isHttpsLink(const QString& text);
    // The discount as typed: a whole number (blanks around it ignored) brought into 1..100;
    // none for anything else (empty, decimals, letters).
    static std::optional<int> discountFromText(const QString& text);

    bool operator==(const ReviewRewardSettings&) const = default;
};
