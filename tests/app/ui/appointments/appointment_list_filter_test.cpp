// What the appointment list shows of a period: the search (trimmed, any letter case, the client's
// name then the service's), the status chips, and the order, newest first.

#include "app/ui/appointments/appointment_list_filter.h"

#include <gtest/gtest.h>

namespace {

AppointmentModel appointment(const char* id, std::optional<QString> client, const char* service, const char* status,
                             int day) {
    AppointmentModel::Fields f;
    f.id = QString::fromLatin1(id);
    f.clientName = std::move(client);
    f.clientPhone = QStringLiteral("+212600112233");
    f.assignedMemberName = QStringLiteral("Salma");
    f.serviceName = QString::fromUtf8(service);
    f.status = QString::fromLatin1(status);
    f.dateTime = QDateTime(QDate(2026, 1, day), QTime(10, 0), Qt::UTC);
    f.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    return AppointmentModel(f);
}

QStringList ids(const QList<AppointmentModel>& list) {
    QStringList out;
    for (const AppointmentModel& a : list) out << a.id();
    return out;
}

}  // namespace

TEST(AppointmentListFilter, SearchesTheClientThenTheServiceAndKeepsTheChosenStatusNewestFirst) {
    AppointmentListFilter filter;
    // Not in date order, as no list promises to be.
    filter.setAppointments({
        appointment("amina", QStringLiteral("Amina Bennani"), "Coupe femme", "upcoming", 10),
        appointment("noName", std::nullopt, "Brushing", "completed", 12),
        appointment("elodie", QString::fromUtf8("Élodie Martin"), "Manucure", "cancelled", 11),
        appointment("other", QStringLiteral("Sara Tazi"), "coloration", "no_show", 9),
    });
    const struct {
        const char* search;
        const char* status;
        QStringList shown;
    } cases[] = {
        {"", "all", {"noName", "elodie", "amina", "other"}},
        {"  COLORATION  ", "all", {"other"}},  // trimmed, both sides in lower case
        {"amina", "all", {"amina"}},
        {"brush", "all", {"noName"}},           // no client name: its service is searched
        {"coupe", "all", {"amina"}},            // a named client's service is searched too
        {"elodie", "all", {}},                  // accents count
        {"élodie", "all", {"elodie"}},
        {"ÉLODIE MAR", "all", {"elodie"}},
        {"2126", "all", {}},                    // neither the phone
        {"salma", "all", {}},                   // nor the member
        {"", "upcoming", {"amina"}},
        {"", "completed", {"noName"}},
        {"", "cancelled", {"elodie"}},
        {"coupe", "completed", {}},
        {"x", "all", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ids(filter.filtered(QString::fromUtf8(c.search), QString::fromLatin1(c.status))), c.shown)
            << c.search << " / " << c.status;
    }
    // An unknown status is under "all" only: no chip keeps it.
    for (const char* chip : {"upcoming", "completed", "cancelled"})
        EXPECT_FALSE(ids(filter.filtered({}, QString::fromLatin1(chip))).contains("other")) << chip;
    // The count is the period's, whatever is searched.
    EXPECT_EQ(filter.total(), 4);
    filter.setAppointments({});
    EXPECT_EQ(filter.total(), 0);
    EXPECT_TRUE(filter.filtered({}, QStringLiteral("all")).isEmpty());
}
