// Promotions of each kind.
#include "tools/corvane-admin/demo_builder.h"

#include "app/core/models/promotion_model.h"

namespace admin {

// Builds three offers, one per type, then adds the fixed-date history and the settings. The three
// are written in one loop, so each takes one id from m_newId in the order listed.
void DemoBuilder::addPromotions() {
    auto base = [&](const char* title, const char* description, QLatin1StringView type) {
        PromotionModel::Fields f;
        f.salonId = salonId();
        f.title = QString::fromUtf8(title);
        f.description = QString::fromUtf8(description);
        f.type = QString(type);
        // Draws once from the seeded sequence for each call of base, three draws in all; another
        // call here would shift the draws of the steps that follow in build.
        f.createdAt = RecordTime(m_now.addDays(-between(3, 30)));
        return f;
    };
    PromotionModel::Fields percent = base("Lundi coiffure", "-15 % sur le brushing et la coupe.",
                                          PromotionType::percent);
    percent.discountPercent = 15;
    // These names must match the catalogue in demoServices() letter for letter, since a service is
    // named here and not referred to by an id.
    percent.applicableServiceNames = QStringList{"Brushing", "Coupe femme"};
    percent.expiresAt = RecordTime(m_now.addDays(30));
    PromotionModel::Fields code = base("Bienvenue", "10 % pour une première visite.",
                                       PromotionType::code);
    code.discountPercent = 10;
    code.promoCode = QStringLiteral("BIENVENUE10");
    PromotionModel::Fields conditional = base("Matinées douceur",
                                              "-20 % dès 500 MAD, lundi et mardi matin.",
                                              PromotionType::conditional);
    conditional.discountPercent = 20;
    conditional.minAmount = 500;
    // Day names take the lower-case French spelling that addSalon uses as keys of the working
    // hours. Both days open at 10:00 there, so the window from 10:00 to 13:00 lies inside the
    // opening hours.
    conditional.validDays = QStringList{"lundi", "mardi"};
    conditional.validHoursStart = QStringLiteral("10:00");
    conditional.validHoursEnd = QStringLiteral("13:00");
    for (const auto& f : {percent, code, conditional})
        write("promotions", "promotions/" + m_newId(), PromotionModel(f).toMap());
    addPromotionHistory();
    addLoyaltyAndRewards();
}

// Promotions switched off or past their day, and the automatic ones of the smart discounts.
// Dates are fixed offsets from now, so the random draws of the rest of the salon stay as they were.
void DemoBuilder::addPromotionHistory() {
    auto promotion = [&](const char* title, const char* description, QLatin1StringView type, double percent,
                         int daysAgo) {
        PromotionModel::Fields f;
        f.salonId = salonId();
        f.title = QString::fromUtf8(title);
        f.description = QString::fromUtf8(description);
        f.type = QString(type);
        f.discountPercent = percent;
        f.createdAt = RecordTime(m_now.addDays(-daysAgo));
        return f;
    };
    // Valid through the day before the start of the day given.
    auto endingBefore = [&](int daysFromNow) {
        // Midnight is stamped as UTC on the calendar date of m_now, so the time of day of the run
        // has no effect. With endingBefore(15) the last full day is the fourteenth from today.
        return RecordTime(QDateTime(m_now.date().addDays(daysFromNow), QTime(0, 0), Qt::UTC));
    };
    PromotionModel::Fields paused = promotion("Été éclat", "-25 % sur les soins du visage.", PromotionType::percent,
                                              25, 45);
    // Switched off by the flag alone: no expiry date is set here.
    paused.isActive = false;
    paused.applicableServiceNames = QStringList{"Soin du visage hydratant"};
    PromotionModel::Fields past = promotion("MAMAN20", "Pour la fête des mères.", PromotionType::code, 20, 60);
    past.promoCode = QStringLiteral("MAMAN20");
    past.expiresAt = endingBefore(-9);
    PromotionModel::Fields topClient =
        promotion("Meilleure cliente du mois", "Merci pour votre fidélité : -30 % sur votre prochaine visite.",
                  PromotionType::percent, 30, 2);
    topClient.isAiGenerated = true;
    topClient.aiReason = QStringLiteral("Cliente ayant le plus dépensé ce mois-ci");
    // Created two days ago and valid through 28 days from now; its 30 percent equals
    // topClientPercent in the settings below.
    topClient.expiresAt = endingBefore(29);
    PromotionModel::Fields winBack = promotion("Vous nous manquez", "-20 % pour votre retour au salon.",
                                               PromotionType::percent, 20, 6);
    winBack.isAiGenerated = true;
    winBack.aiReason = QStringLiteral("Aucune visite depuis 3 semaines");
    // The 20 percent and the three weeks of the reason repeat winBackPercent and winBackWeeks, so
    // change them together.
    winBack.expiresAt = endingBefore(15);
    PromotionModel::Fields birthday = promotion("Joyeux anniversaire", "-20 % le jour de votre anniversaire.",
                                                PromotionType::percent, 20, 12);
    birthday.isAiGenerated = true;
    birthday.aiReason = QStringLiteral("Anniversaire");
    // Created twelve days ago with its last day eleven days ago, so it covers two days and is
    // already over.
    birthday.expiresAt = endingBefore(-10);
    for (const auto& f : {paused, past, topClient, winBack, birthday})
        write("promotions", "promotions/" + m_newId(), PromotionModel(f).toMap());
}

// Loyalty points, the smart discounts' percentages and the Google review reward, switched on.
void DemoBuilder::addLoyaltyAndRewards() {
    using firestore::Map;
    const Map settings{
        {"rewardPointsEnabled", true},
        {"loyaltyConfig", Map{{"cashbackPercent", 5}, {"expirationDays", 84}, {"pointsNeverExpire", false}}},
        {"aiPromosEnabled", true},
        {"aiPromoConfig", Map{{"topClientPercent", 30},
                              {"winBackPercent", 20},
                              {"winBackWeeks", 3},
                              {"loyalPercent", 15},
                              {"loyalMinVisits", 8},
                              {"birthdayEnabled", true},
                              {"birthdayPercent", 20}}},
        {"googleReviewReward", Map{{"enabled", true},
                                   {"discountPercent", 10},
                                   {"googleMapsUrl", "https://maps.app.goo.gl/InstitutYasmineMaarif"}}}};
    // Merged into the document addSalon writes at the same path: without the flag, keys such as
    // services and working hours would be lost.
    write("salon settings", "salons/" + salonId(), settings, true);
}
}  // namespace admin
