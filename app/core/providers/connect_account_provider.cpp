/*
 * Selects the live payment account by the id of the salon that salonStream supplies, so a change
 * of salon opens a new account stream.
 */
#include "app/core/providers/connect_account_provider.h"

#include "app/core/providers/salon_stream.h"

const state::StreamProvider<ConnectAccount> ownerConnectAccountProvider =
    state::StreamProvider<ConnectAccount>([](state::Ref& ref) {
        return salonStream<ConnectAccount>(ref, [](const DatabaseService& db, const SalonModel& salon) {
            return db.streamConnectAccount(salon.id());
        });
    }).autoDispose();
