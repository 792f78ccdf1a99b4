/*
 * Turns what the owner typed into a PromotionModel, or into one message saying what to correct.
 * The toggles edit the public selection lists, and publish() later reads them together with the
 * text fields. It copies only what the chosen type uses and returns at the first check that fails,
 * so the promotion is built only once nothing is left to refuse. Since publish() is const, a
 * refused form keeps its text and can be published again.
 */
#include "app/ui/promotions/promotion_form.h"

#include "app/core/models/opening_hours.h"
#include "app/core/models/service_entry.h"
#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"
#include "app/ui/promotions/promotion_expiry.h"

namespace {

// An hour as stored: two-digit hours and minutes.
QString storedHour(int minutes) {
    // 545 minutes splits into 9 and 5 and is stored as "09:05".
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

PromotionForm::PromotionForm(QString salonId, QList<firestore::Map> services)
    : m_salonId(std::move(salonId)), m_services(std::move(services)) {}

QStringList PromotionForm::serviceNames() const {
    QStringList names;
    for (const firestore::Map& service : m_services) names << ServiceEntry(service).name();
    return names;
}

void PromotionForm::chooseAllServices(bool all) {
    allServices = all;
    if (all) selectedServices.clear();
}

void PromotionForm::toggleService(const QString& name) {
    // removeOne says whether the name was there, so one call both tests and removes. Services that
    // share a name count as one choice.
    if (!selectedServices.removeOne(name)) selectedServices << name;
}

void PromotionForm::toggleDay(const QString& storedKey) {
    if (!selectedDays.removeOne(storedKey)) selectedDays << storedKey;
}

PromotionForm::Outcome PromotionForm::publish(const QDateTime& now) const {
    Outcome out;
    const bool isCode = type == PromotionType::code;
    const bool isConditional = type == PromotionType::conditional;

    PromotionModel::Fields f;
    f.salonId = m_salonId;
    f.type = type;
    f.description = description.trimmed();
    if (isCode) {
        // A code promotion has no title of its own: " ete10 " becomes "ETE10" and serves as both
        // title and code.
        const QString typedCode = code.trimmed().toUpper();
        if (typedCode.isEmpty()) {
            out.message = i18n::tr("promotions_error_code_required");
            return out;
        }
        f.title = typedCode;
        f.promoCode = typedCode;
    } else {
        f.title = title.trimmed();
        if (f.title.isEmpty()) {
            out.message = i18n::tr("promotions_error_title_required");
            return out;
        }
    }

    const std::optional<double> percent = AmountText::parse(discount);
    // Zero is refused and 100 accepted. The empty result is tested first because the comparisons
    // dereference it.
    if (!percent || *percent <= 0 || *percent > 100) {
        out.message = i18n::tr("promotions_error_percent_invalid");
        return out;
    }
    f.discountPercent = *percent;

    if (!isCode && !allServices && !selectedServices.isEmpty()) f.applicableServiceNames = selectedServices;

    if (isConditional) {
        if (!minAmount.trimmed().isEmpty()) {
            const AmountText::TypedAmount typed = AmountText::parseAmount(minAmount);
            const std::optional<double> amount = typed.value;
            if (!amount || *amount < 0) {
                out.message = typed.refusal(i18n::tr("promotions_error_min_amount_invalid"));
                return out;
            }
            f.minAmount = *amount;
        }
        if (!selectedDays.isEmpty()) f.validDays = selectedDays;
        std::optional<int> start, end;
        // The pairs hold pointers, so the loop fills start and end themselves; a blank hour is
        // skipped and leaves its bound open.
        for (const auto& [text, minutes] : {std::pair{&startHour, &start}, std::pair{&endHour, &end}}) {
            if (text->trimmed().isEmpty()) continue;
            *minutes = OpeningHours::minutesOf(*text);
            if (!*minutes) {
                out.message = i18n::tr("promo_hours_format_invalid");
                return out;
            }
        }
        // Checked only when both bounds are given. Equal hours are refused, and so is a span past
        // midnight: 22:00 to 02:00 compares 120 with 1320.
        if (start && end && *end <= *start) {
            out.message = i18n::tr("promo_hours_invalid");
            return out;
        }
        if (start) f.validHoursStart = storedHour(*start);
        if (end) f.validHoursEnd = storedHour(*end);
    }

    if (expiryDay) f.expiresAt = PromotionExpiry::expiresAt(*expiryDay);
    f.isActive = true;
    f.createdAt = now;
    f.isAiGenerated = false;
    out.promotion = PromotionModel(std::move(f));
    return out;
}
