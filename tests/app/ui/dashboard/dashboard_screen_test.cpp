// The dashboard: its figures on a salon whose date differs from the device's, its lists, what it
// shows without a salon, and how it follows the live appointments.

#include "app/core/providers/desktop_nav_provider.h"
#include "app/ui/dashboard/dashboard_screen.h"
#include "app/ui/shell/shell_sections.h"
#include "app/ui/theme/app_colors.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/kit/stat_card.h"
#include "dashboard_world.h"
#include "support/device_zone.h"

#include <QLabel>
#include <QPushButton>

using namespace dashboard_testing;
using firestore::Map;

namespace {

QStringList ids(const QList<AppointmentTile*>& tiles) {
    QStringList out;
    for (const AppointmentTile* t : tiles) out << t->appointment().id();
    return out;
}

class DashboardScreenTest : public DashboardWorld {
protected:
    DashboardScreenTest() {
        // 20:00 UTC on 15 January: noon of the 15th on the device, 05:00 on the 16th in Tokyo.
        clock.setNow(utcTime(2026, 1, 15, 20));
    }

    DashboardScreen* open() {
        auto* screen = new DashboardScreen(container, central());
        screen->setGeometry(central()->rect());
        screen->show();
        drainEvents();
        return screen;
    }
    StatCard* card(DashboardScreen* s, const char* name) { return s->findChild<StatCard*>(name); }
    QString label(QWidget* root, const char* name) {
        auto* l = root->findChild<QLabel*>(name);
        return l ? l->text() : QString();
    }
    // Each row of the week summary: its weekday, its count and how full its bar is.
    struct Row {
        QString day;
        int count;
        double fraction;
    };
    std::vector<Row> week(DashboardScreen* s) {
        std::vector<Row> rows;
        for (int i = 0; i < 7; ++i) {
            auto* row = s->findChild<QWidget*>(QStringLiteral("weekRow%1").arg(i));
            if (!row) return {};
            rows.push_back({label(row, "weekDay"), label(row, "weekCount").toInt(),
                            row->findChild<QWidget*>("weekBar")->property("fraction").toDouble()});
        }
        return rows;
    }
    void putOwnerRecord() {
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }
    // Tokyo's 16 January with the days around it.
    void bookTheWeek() {
        book(appointment("cancelledToday", utcTime(2026, 1, 16, 8), "cancelled", 50));
        book(appointment("upcomingToday", utcTime(2026, 1, 16, 9), "upcoming", 100));
        book(appointment("doneToday", utcTime(2026, 1, 16, 11), "completed", 200));
        book(appointment("doneDeviceToday", utcTime(2026, 1, 15, 10), "completed", 300));
        book(appointment("firstDay", utcTime(2026, 1, 10, 10), "completed", 40));
        book(appointment("dayBefore", utcTime(2026, 1, 9, 10), "completed", 10));
        book(appointment("tomorrow", utcTime(2026, 1, 17, 10), "upcoming", 70));
    }
    template <class F>
    void settle(F done) {
        waitUntil(done);
    }

    testing_support::ScopedDeviceZone deviceZone{"America/Los_Angeles"};
};

TEST_F(DashboardScreenTest, FiguresAndListsFollowTheSalonsDateWhereTheDevicesDiffers) {
    putOwnerRecord();
    bookTheWeek();
    openSalon({{"timezone", "Asia/Tokyo"}});
    DashboardScreen* s = open();
    settle([&] {
        return ids(s->todayTiles()).size() == 3 && card(s, "statMonth")->subtitle() == "4 prestations" &&
               label(s, "dashboardGreeting") == "Bonjour, Salma Idrissi";
    });

    EXPECT_EQ(label(s, "dashboardGreeting"), "Bonjour, Salma Idrissi");
    EXPECT_EQ(label(s, "dashboardDate"), QLocale().toString(QDate(2026, 1, 15), "dddd d MMMM yyyy"));
    EXPECT_EQ(label(s, "salonChipName"), "Salon Nour");
    EXPECT_TRUE(s->findChild<QWidget*>("salonChip")->isVisible());

    // Today is Tokyo's 16th: every status listed, earliest first; the device's 15th is not today.
    EXPECT_EQ(ids(s->todayTiles()), (QStringList{"cancelledToday", "upcomingToday", "doneToday"}));
    EXPECT_EQ(s->todayTiles()[0]->objectName(), "tile-cancelledToday");
    EXPECT_FALSE(s->findChild<QLabel*>("noToday")->isVisible());

    EXPECT_EQ(card(s, "statToday")->title(), "RDV aujourd'hui");
    EXPECT_EQ(card(s, "statToday")->value(), "2");  // the cancelled one is not counted
    EXPECT_EQ(card(s, "statToday")->subtitle(), "1 à venir");
    EXPECT_EQ(card(s, "statMonth")->value(), CurrencyHelper::format(550, "MAD"));
    EXPECT_EQ(card(s, "statMonth")->subtitle(), "4 prestations");
    EXPECT_EQ(card(s, "statWeek")->value(), "5 RDV");  // every status, the 10th to the 16th
    EXPECT_EQ(card(s, "statWeek")->subtitle(), CurrencyHelper::format(540, "MAD") + " de CA");

    const std::vector<Row> rows = week(s);
    ASSERT_EQ(rows.size(), 7u);
    const QStringList days{"Sam", "Dim", "Lun", "Mar", "Mer", "Jeu", "Ven"};
    const int counts[] = {1, 0, 0, 0, 0, 1, 3};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i].day, days[i]);
        EXPECT_EQ(rows[i].count, counts[i]) << i;
        EXPECT_DOUBLE_EQ(rows[i].fraction, counts[i] / 3.0) << i;
    }
}

TEST_F(DashboardScreenTest, WithoutASalonEverythingIsEmptyInMad) {
    DashboardScreen* s = open();
    EXPECT_FALSE(s->findChild<QWidget*>("salonChip")->isVisible());
    EXPECT_EQ(label(s, "dashboardGreeting"), "Bonjour, Propriétaire");
    EXPECT_EQ(card(s, "statToday")->value(), "0");
    EXPECT_EQ(card(s, "statMonth")->value(), CurrencyHelper::format(0, "MAD"));
    EXPECT_EQ(card(s, "statWeek")->value(), "0 RDV");
    EXPECT_EQ(card(s, "statWeek")->subtitle(), CurrencyHelper::format(0, "MAD") + " de CA");
    EXPECT_TRUE(s->todayTiles().isEmpty());
    EXPECT_TRUE(s->findChild<QLabel*>("noToday")->isVisible());
    EXPECT_EQ(label(s, "noToday"), "Aucun rendez-vous aujourd'hui");
    // The default zone (Casablanca, UTC+1): 21:00 on Thursday the 15th, today's row last.
    const std::vector<Row> rows = week(s);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].day, "Jeu");
    for (const Row& r : rows) EXPECT_EQ(r.fraction, 0.0);
    // Neither card takes room without tasks.
    EXPECT_FALSE(s->findChild<QWidget*>("ownerSetupCard")->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>("ownerTasksCard")->isVisible());
}

TEST_F(DashboardScreenTest, TheGreetingNamesTheMemberAtTheDeskFirst) {
    putOwnerRecord();
    openSalon();
    DashboardScreen* s = open();
    settle([&] { return label(s, "dashboardGreeting") == "Bonjour, Salma Idrissi"; });
    TeamMemberModel::Fields amina;
    amina.name = "Amina";
    container.set(activeTeamMemberProvider, TeamMemberModel(amina));
    EXPECT_EQ(label(s, "dashboardGreeting"), "Bonjour, Amina");
}

TEST_F(DashboardScreenTest, TheChipIsGreyWhileTheSalonHasNoOpeningHours) {
    openSalon({{"workingHours", Map{{"monday", Map{{"open", "09:00"}, {"close", "19:00"}}}}}});
    DashboardScreen* s = open();
    auto* chip = s->findChild<QWidget*>("salonChip");
    EXPECT_TRUE(chip->styleSheet().contains(AppColors::brandPale.name()));
    update("salons/s1", {{"workingHours", Map{}}});
    settle([&] { return chip->styleSheet().contains(AppColors::hover.name()); });
    EXPECT_TRUE(chip->styleSheet().contains(AppColors::hover.name()));
}

TEST_F(DashboardScreenTest, LiveChangesReachTheFiguresAndTilesKeepTheirAppointment) {
    openSalon({{"timezone", "Asia/Tokyo"}});
    book(appointment("a1", utcTime(2026, 1, 16, 9)));
    DashboardScreen* s = open();
    settle([&] { return s->todayTiles().size() == 1; });
    AppointmentTile* first = s->todayTiles()[0];

    book(appointment("a0", utcTime(2026, 1, 16, 7)));
    settle([&] { return s->todayTiles().size() == 2; });
    EXPECT_EQ(ids(s->todayTiles()), (QStringList{"a0", "a1"}));
    EXPECT_EQ(s->todayTiles()[1], first);  // the same tile, moved down
    EXPECT_EQ(card(s, "statToday")->value(), "2");

    // A status written from the detail dialog comes back through the live list.
    showAppointmentDetailDialog(s, container, first->appointment());
    drainEvents();
    QTest::mouseClick(central()->findChild<QPushButton*>("markCompleted"), Qt::LeftButton);
    settle([&] { return first->appointment().status() == "completed"; });
    EXPECT_EQ(first->findChild<QLabel*>("statusBadge")->text(), "Terminé");
    EXPECT_EQ(card(s, "statWeek")->subtitle(), CurrencyHelper::format(100, "MAD") + " de CA");
    // The month's figures are read once per salon value: they move when the salon changes.
    EXPECT_EQ(card(s, "statMonth")->subtitle(), "0 prestations");
    update("salons/s1", {{"name", "Salon Nour Ginza"}});
    settle([&] { return card(s, "statMonth")->subtitle() == "1 prestations"; });
    EXPECT_EQ(card(s, "statMonth")->subtitle(), "1 prestations");
    EXPECT_EQ(card(s, "statMonth")->value(), CurrencyHelper::format(100, "MAD"));
    EXPECT_EQ(label(s, "salonChipName"), "Salon Nour Ginza");
    EXPECT_EQ(s->todayTiles()[1], first);
}

TEST_F(DashboardScreenTest, LeftOpenOvernightItMovesToTheNewDayOnlyWithTheNextChange) {
    openSalon({{"timezone", "Asia/Tokyo"}});
    DashboardScreen* s = open();
    const QString before = label(s, "dashboardDate");
    const QString lastRow = week(s).back().day;
    clock.advance(std::chrono::hours(24));
    drainEvents();
    EXPECT_EQ(label(s, "dashboardDate"), before);
    EXPECT_EQ(week(s).back().day, lastRow);

    book(appointment("a1", utcTime(2026, 1, 17, 9)));  // the salon's new today
    settle([&] { return s->todayTiles().size() == 1; });
    EXPECT_EQ(label(s, "dashboardDate"), QLocale().toString(QDate(2026, 1, 16), "dddd d MMMM yyyy"));
    EXPECT_EQ(week(s).back().day, "Sam");
}

TEST_F(DashboardScreenTest, TheShellShowsTheDashboardAsItsFirstSection) {
    std::unique_ptr<QWidget> view(sectionEntry(ShellSection::dashboard).build(container));
    EXPECT_NE(qobject_cast<DashboardScreen*>(view.get()), nullptr);
}

}  // namespace
