/*
 * Streams the current salon's online payment flag; salonStream supplies the database and the salon
 * that the query needs.
 */
#include "app/core/providers/charges_enabled_provider.h"

#include "app/core/providers/salon_stream.h"

const state::StreamProvider<bool> ownerChargesEnabledProvider =
    state::StreamProvider<bool>([](state::Ref& ref) {
        return salonStream<bool>(
            ref, [](const DatabaseService& db, const SalonModel& salon) { return db.streamChargesEnabled(salon.id()); });
    }).autoDispose();
