/*
 * Turns a stored service entry into editable texts and turns those texts back into a patch. The
 * constructor fills each field and remembers what it put there; save() compares against that
 * memory first and against the stored value second, so formatting alone does not count as a
 * change. The checks run in a fixed order and the first bad value ends the save, which means a
 * caller may use the patch and steps only when the kind is ready.
 */
#include "app/ui/services/service_form.h"

#include "app/core/models/field_writer.h"
#include "app/core/models/service_entry.h"
#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"
#include "app/core/utils/app_constants.h"
#include "app/core/utils/currency_helper.h"

#include <algorithm>

using firestore::Map;

ServiceForm::ServiceForm(const SalonModel& salon, QList<TeamMemberModel> team, std::optional<Map> stored)
    : m_stored(std::move(stored)), m_currency(salon.currency()), m_team(std::move(team)) {
    const ServiceEntry entry(m_stored.value_or(Map{}));
    m_categories = AppConstants::categoryNamesFor(salon.salonType());
    const QString storedCategory = entry.category();
    if (!storedCategory.isEmpty() && !m_categories.contains(storedCategory)) m_categories << storedCategory;
    // first() needs at least one category for the salon type when the entry has none of its own.
    category = storedCategory.isEmpty() ? m_categories.first() : storedCategory;

    name = entry.name();
    const auto holds = [this](const char* key) { return m_stored && m_stored->contains(QString::fromLatin1(key)); };
    const int decimals = CurrencyHelper::decimals(m_currency);
    // A missing price shows as blank rather than as a number, and a blank left alone then counts
    // as untouched.
    price = m_prefilledPrice = holds("price") ? AmountText::exact(entry.price(), decimals) : QString();
    duration = m_prefilledDuration = QString::number(entry.duration());
    paymentMode = entry.paymentMode();
    const std::optional<double> deposit = entry.paymentValue();
    percentage = m_prefilledPercentage = deposit && *deposit > 0 ? AmountText::exact(*deposit) : QString();
    selectedMembers = m_prefilledMembers = entry.assignedMembers();
    optionsOn = entry.isComplex();
    steps = OptionSteps(entry.options());
}

void ServiceForm::toggleMember(const QString& memberName) {
    // A member switched off and on again moves to the end: [A, B] becomes [B, A], which save()
    // treats as a changed selection.
    if (!selectedMembers.removeOne(memberName)) selectedMembers.append(memberName);
}

void ServiceForm::setOptionsOn(bool on) {
    optionsOn = on;
    if (on) steps.addFirstStep();
}

ServiceForm::Outcome ServiceForm::save() const {
    Outcome out;
    const QString trimmedName = name.trimmed();
    // A blank name leaves the kind at ignored before other fields are checked, so a bad price
    // beside it gives no message.
    if (trimmedName.isEmpty()) return out;
    const auto refuse = [&out](const QString& message) {
        out.kind = Outcome::Kind::invalid;
        out.message = message;
        return out;
    };
    const auto invalid = [&refuse](const char* key) { return refuse(i18n::tr(key)); };
    const ServiceEntry entry(m_stored.value_or(Map{}));
    // A field still showing what it was prefilled with keeps the stored value as it is.
    const auto kept = [this](const QString& text, const QString& prefilled) {
        // A new service keeps nothing, so even its prefilled duration is validated and written.
        return isEditing() && text == prefilled;
    };
    MapPatch& patch = out.patch;

    if (!kept(name, entry.name()) && trimmedName != entry.name()) patch.set(QStringLiteral("name"), trimmedName);

    if (!kept(price, m_prefilledPrice)) {
        const AmountText::TypedAmount typed = AmountText::parseAmount(price);
        const std::optional<double> value = typed.value;
        if (!value || *value < 0) return refuse(typed.refusal(i18n::tr("salon_service_price_invalid")));
        // The last test matters when the key is missing: a typed number equal to what price()
        // reports for it must still be stored.
        if (!isEditing() || *value != entry.price() || !m_stored->contains(QStringLiteral("price")))
            patch.set(QStringLiteral("price"), *value);
    }

    if (!kept(duration, m_prefilledDuration)) {
        const std::optional<int> value = AmountText::parseWhole(duration);
        if (!value || *value <= 0) return invalid(i18n::key("salon_service_duration_invalid"));
        if (!isEditing() || *value != entry.duration()) patch.set(QStringLiteral("duration"), *value);
    }

    if (!isEditing() || category != entry.category()) patch.set(QStringLiteral("category"), category);

    if (!isEditing() || selectedMembers != m_prefilledMembers) {
        // Names of people who left the team go; with no team known, every name stays.
        QStringList members;
        for (const QString& member : selectedMembers) {
            // Suppose B left the team and [A, B] is stored: adding C saves [A, C], while an
            // untouched selection skips this block and B stays.
            const bool inTeam = m_team.isEmpty() || std::any_of(m_team.begin(), m_team.end(), [&](const auto& m) {
                                    return m.name() == member;
                                });
            if (inTeam) members << member;
        }
        if (!isEditing() || members != entry.assignedMembers())
            patch.set(QStringLiteral("assignedMembers"), textArray(members));
    }

    const bool modeChanged = !isEditing() || paymentMode != entry.paymentMode();
    if (modeChanged) patch.set(QStringLiteral("paymentMode"), paymentMode);
    if (paymentMode == ServicePaymentMode::percentage) {
        if (modeChanged || !kept(percentage, m_prefilledPercentage)) {
            const std::optional<double> value = AmountText::parse(percentage);
            // Zero is refused and 100 is accepted. A switch to percentage mode checks the text
            // even when it is still the prefilled one.
            if (!value || *value <= 0 || *value > 100) return invalid(i18n::key("salon_service_percentage_invalid"));
            if (!isEditing() || entry.paymentValue() != value) patch.set(QStringLiteral("paymentValue"), *value);
        }
    } else if (modeChanged && isEditing() && m_stored->contains(QStringLiteral("paymentValue"))) {
        // Leaving percentage mode drops its value; an entry whose mode did not change is not
        // touched here.
        patch.remove(QStringLiteral("paymentValue"));
    }

    // Options switched on save the owner's steps (none left: no options); switched off, the
    // stored steps go but their gallery images stay.
    if (optionsOn && (!isEditing() || steps.isTouched() || !entry.isComplex())) {
        // Untouched steps of an entry that already had options are skipped, leaving out.steps
        // empty. Here, an empty result from edit() refuses the whole save.
        out.steps = steps.edit();
        if (!out.steps) return invalid(i18n::key("salon_option_modifier_invalid"));
    } else if (!optionsOn && isEditing() && entry.isComplex()) {
        patch.remove(QStringLiteral("isComplex"));
        patch.remove(QStringLiteral("options"));
    }

    out.kind = Outcome::Kind::ready;
    return out;
}
