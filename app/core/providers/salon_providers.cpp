#include "app/core/providers/salon_providers.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/salon_stream.h"

const state::StreamProvider<std::optional<SalonModel>> ownerSalonProvider([](state::Ref& ref) {
    const std::optional<auth::User> user = ref.follow(authStateProvider);
    if (!user) return async::Stream<std::optional<SalonModel>>::just(std::nullopt);
    return ref.read(databaseServiceProvider)->getOwnerSalon(user->uid);
});

const state::StreamProvider<QList<TeamMemberModel>> ownerTeamProvider([](state::Ref& ref) {
    return salonStream<QList<TeamMemberModel>>(
        ref, [](const DatabaseService& db, const SalonModel& salon) { return db.getTeamMembers(salon.id()); });
});
