/*
 * Turns the clients screen's period into an earliest visit date and streams the client summaries
 * from that date on. Choosing another period evaluates the stream again with a new bound.
 */
#include "app/core/providers/client_providers.h"

#include "app/core/models/field_reader.h"
#include "app/core/providers/salon_stream.h"

std::optional<QDateTime> clientsPeriodSince(ClientsPeriod period, const QDateTime& deviceNow) {
    const QDate local = deviceNow.toLocalTime().date();
    // Going back from the first of the month avoids days the target month lacks: 31 August 2025
    // gives 1 February 2025 for six months and 1 August 2024 for a year.
    const QDate monthStart(local.year(), local.month(), 1);
    switch (period) {
    case ClientsPeriod::last6Months: return QDateTime(monthStart.addMonths(-6), QTime(0, 0), Qt::LocalTime);
    case ClientsPeriod::lastYear: return QDateTime(monthStart.addYears(-1), QTime(0, 0), Qt::LocalTime);
    case ClientsPeriod::all: return std::nullopt;
    }
    return std::nullopt;
}

const state::StateProvider<ClientsPeriod> clientsPeriodProvider{ClientsPeriod::last6Months};

const state::StreamProvider<QList<ClientSummaryModel>> ownerClientSummariesProvider([](state::Ref& ref) {
    const ClientsPeriod period = ref.watch(clientsPeriodProvider);
    return salonStream<QList<ClientSummaryModel>>(ref, [&](const DatabaseService& db, const SalonModel& salon) {
        return db.streamClientSummaries(salon.id(), clientsPeriodSince(period, deviceNow()));
    });
});
