/*
 * Compares each field with the text it was prefilled with and writes the ones that differ.
 */
#include "app/core/forms/salon_profile_form.h"

SalonProfileForm::SalonProfileForm(const SalonModel& salon)
    : name(salon.name()), address(salon.address()), city(salon.city()), m_name(salon.name()),
      m_address(salon.address()), m_city(salon.city()) {}

firestore::Map SalonProfileForm::changes() const {
    firestore::Map out;
    // With "Ana" shown, typing "Ana " writes nothing, as the trimmed text is the same; with " Ana
    // " shown, typing "Ana" writes "Ana".
    const auto put = [&out](const char* key, const QString& typed, const QString& shown) {
        // Untouched text stays as stored, blanks included; typed text is stored trimmed.
        if (typed != shown && typed.trimmed() != shown) out[QString::fromLatin1(key)] = typed.trimmed();
    };
    put("name", name, m_name);
    put("address", address, m_address);
    put("city", city, m_city);
    return out;
}
