/*
 * Builds the chain that salon-based providers depend on: the identity state gives a user, the
 * user's uid selects the salon, and the salon's id selects the team.
 */
#include "app/core/providers/salon_providers.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/salon_stream.h"

const state::StreamProvider<std::optional<SalonModel>> ownerSalonProvider([](state::Ref& ref) {
    using Salons = async::Stream<std::optional<SalonModel>>;
    // Loading while the identity state is: "no salon" is said only of a signed-out state.
    const std::optional<std::optional<auth::User>> user = followLoaded(ref, authStateProvider);
    if (!user) return Salons::empty();
    // Delivers none as a value, so followers learn that there is no salon; an empty stream would
    // leave them loading.
    if (!*user) return Salons::just(std::nullopt);
    return ref.read(databaseServiceProvider)->getOwnerSalon((*user)->uid);
});

const state::StreamProvider<QList<TeamMemberModel>> ownerTeamProvider([](state::Ref& ref) {
    return salonStream<QList<TeamMemberModel>>(
        ref, [](const DatabaseService& db, const SalonModel& salon) { return db.getTeamMembers(salon.id()); });
});
