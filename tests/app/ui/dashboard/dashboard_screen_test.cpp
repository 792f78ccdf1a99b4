// The dashboard: its figures on a salon whose date differs from the device's, its lists, what it
// shows without a salon, and how it follows the live appointments.

#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/providers/service_providers.h"
#include "app/ui/dashboard/dashboard_screen.h"
#include "app/ui/shell/shell_sections.h"
#include "app/ui/theme/app_colors.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/kit/full_height_list_view.h"
#include "app/ui/kit/stat_card.h"
#include "dashboard_world.h"
#include "support/device_zone.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

using namespace dashboard_testing;
using firestore::Map;

namespace {

// Keeps the model's order, so comparing the result with a list of ids checks the sorting as well
// as which appointments are there.
QStringList ids(const DashboardScreen* s) {
    QStringList out;
    for (const AppointmentModel& a : s->todayRows().records()) out << a.id();
    return out;
}

// Paints of a widget, by the region each one covered.
class PaintRecorder : public QObject {
public:
    // The filter sees events before the widget does, so regions holds only the paints delivered
    // after this point. A test must drain pending paints before it builds the recorder.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    // The region is in the watched widget's own coordinates, which lets it be compared with a
    // view's visualRect when that widget is the viewport. Returning false passes the event on, so
    // the widget still paints normally.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Fixture that sets three calendars apart: the fake clock runs in UTC, the device sits in Los
// Angeles and a test may put the salon in Tokyo. A figure computed with the wrong zone then lands
// on another date and fails.
class DashboardScreenTest : public DashboardWorld {
protected:
    DashboardScreenTest() {
        // 20:00 UTC on 15 January: noon of the 15th on the device, 05:00 on the 16th in Tokyo.
        clock.setNow(utcTime(2026, 1, 15, 20));
    }

    // The central widget has no layout, so the screen gets its geometry by hand. It is a child of
    // that widget, which the base destructor deletes, so tests never delete the screen. Draining
    // runs what is already queued, but data from the store may still need settle().
    DashboardScreen* open() {
        auto* screen = new DashboardScreen(container, central());
        screen->setGeometry(central()->rect());
        screen->show();
        drainEvents();
        return screen;
    }
    StatCard* card(DashboardScreen* s, const char* name) { return s->findChild<StatCard*>(name); }
    // What a row of today's list paints.
    static AppointmentTileDelegate::Layout tileAt(DashboardScreen* s, int row) {
        // Rebuilds the option a view would hand its delegate, with the viewport's state and the
        // row's rectangle, then asks the delegate for its layout. The texts of a painted row can
        // so be compared without reading pixels.
        QStyleOptionViewItem option;
        option.initFrom(s->todayList()->viewport());
        option.rect = s->todayList()->visualRect(s->todayRows().index(row));
        return s->todayTiles()->layout(option, s->todayRows().at(row));
    }
    // A missing label reads as an empty string, so a wrong object name shows up as a failed
    // comparison and not as a crash.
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
    // Row 0 is the oldest of the seven days and row 6 is today. If one row is missing the whole
    // result is empty, so callers assert a size of 7 before they index it.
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
    // Stored under the signed-in owner's uid. Its fullName is what the greeting shows while no
    // team member is active.
    void putOwnerRecord() {
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }
    // Tokyo's 16 January with the days around it.
    void bookTheWeek() {
        // Times are UTC and Tokyo is nine hours ahead, so 08:00 here is 17:00 on the 16th. Being
        // cancelled, this one belongs in today's list and the week's count, but not in today's
        // count or the revenue.
        book(appointment("cancelledToday", utcTime(2026, 1, 16, 8), "cancelled", 50));
        book(appointment("upcomingToday", utcTime(2026, 1, 16, 9), "upcoming", 100));
        book(appointment("doneToday", utcTime(2026, 1, 16, 11), "completed", 200));
        // 19:00 on the 15th in Tokyo and 02:00 on the 15th in Los Angeles: today for the device,
        // yesterday for the salon.
        book(appointment("doneDeviceToday", utcTime(2026, 1, 15, 10), "completed", 300));
        book(appointment("firstDay", utcTime(2026, 1, 10, 10), "completed", 40));
        // One day before the seven-day window that starts on the 10th. Its 10 counts for the month
        // but not for the week, which is why the two revenues differ.
        book(appointment("dayBefore", utcTime(2026, 1, 9, 10), "completed", 10));
        book(appointment("tomorrow", utcTime(2026, 1, 17, 10), "upcoming", 70));
    }
    template <class F>
    void settle(F done) {
        // The result of the wait is dropped on purpose: after a timeout the expectations that
        // follow still run and report the actual values.
        waitUntil(done);
    }

    // Built before the constructor body and gone before the base destructor runs. In January this
    // zone is eight hours behind UTC, hence seventeen behind Tokyo.
    testing_support::ScopedDeviceZone deviceZone{"America/Los_Angeles"};
};

TEST_F(DashboardScreenTest, FiguresAndListsFollowTheSalonsDateWhereTheDevicesDiffers) {
    putOwnerRecord();
    bookTheWeek();
    openSalon({{"timezone", "Asia/Tokyo"}});
    DashboardScreen* s = open();
    // The rows, the month's figures and the owner's name need not arrive together, so the wait
    // covers all three before anything is compared.
    settle([&] {
        return ids(s).size() == 3 && card(s, "statMonth")->subtitle() == "4 prestations" &&
               label(s, "dashboardGreeting") == "Bonjour, Salma Idrissi";
    });

    EXPECT_EQ(label(s, "dashboardGreeting"), "Bonjour, Salma Idrissi");
    // The header shows the device's date, the 15th, while the lists and figures below use the
    // salon's 16th.
    EXPECT_EQ(label(s, "dashboardDate"), QLocale().toString(QDate(2026, 1, 15), "dddd d MMMM yyyy"));
    EXPECT_EQ(label(s, "salonChipName"), "Salon Nour");
    EXPECT_TRUE(s->findChild<QWidget*>("salonChip")->isVisible());

    // Today is Tokyo's 16th: every status listed, earliest first; the device's 15th is not today.
    EXPECT_EQ(ids(s), (QStringList{"cancelledToday", "upcomingToday", "doneToday"}));
    EXPECT_TRUE(s->todayList()->isVisible());
    EXPECT_FALSE(s->findChild<QLabel*>("noToday")->isVisible());

    EXPECT_EQ(card(s, "statToday")->title(), "RDV aujourd'hui");
    EXPECT_EQ(card(s, "statToday")->value(), "2");  // the cancelled one is not counted
    // Only upcomingToday counts here; the upcoming appointment of the 17th does not.
    EXPECT_EQ(card(s, "statToday")->subtitle(), "1 à venir");
    // Completed appointments of January: 200 + 300 + 40 + 10 = 550, from four of them.
    EXPECT_EQ(card(s, "statMonth")->value(), CurrencyHelper::format(550, "MAD"));
    EXPECT_EQ(card(s, "statMonth")->subtitle(), "4 prestations");
    EXPECT_EQ(card(s, "statWeek")->value(), "5 RDV");  // every status, the 10th to the 16th
    // The completed ones inside the window: 200 + 300 + 40 = 540.
    EXPECT_EQ(card(s, "statWeek")->subtitle(), CurrencyHelper::format(540, "MAD") + " de CA");

    const std::vector<Row> rows = week(s);
    ASSERT_EQ(rows.size(), 7u);
    const QStringList days{"Sam", "Dim", "Lun", "Mar", "Mer", "Jeu", "Ven"};
    // Saturday the 10th has firstDay, Thursday the 15th has doneDeviceToday and Friday the 16th
    // has three. Bars are scaled to the busiest day, so a count of 1 fills a third and Friday's is
    // full.
    const int counts[] = {1, 0, 0, 0, 0, 1, 3};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i].day, days[i]);
        EXPECT_EQ(rows[i].count, counts[i]) << i;
        EXPECT_DOUBLE_EQ(rows[i].fraction, counts[i] / 3.0) << i;
    }
}

TEST_F(DashboardScreenTest, WithoutASalonEverythingIsEmptyInMad) {
    // No openSalon() here, so nobody is signed in and the greeting falls back to a generic word.
    DashboardScreen* s = open();
    EXPECT_FALSE(s->findChild<QWidget*>("salonChip")->isVisible());
    EXPECT_EQ(label(s, "dashboardGreeting"), "Bonjour, Propriétaire");
    EXPECT_EQ(card(s, "statToday")->value(), "0");
    EXPECT_EQ(card(s, "statMonth")->value(), CurrencyHelper::format(0, "MAD"));
    EXPECT_EQ(card(s, "statWeek")->value(), "0 RDV");
    EXPECT_EQ(card(s, "statWeek")->subtitle(), CurrencyHelper::format(0, "MAD") + " de CA");
    EXPECT_TRUE(ids(s).isEmpty());
    EXPECT_FALSE(s->todayList()->isVisible());
    EXPECT_TRUE(s->findChild<QLabel*>("noToday")->isVisible());
    EXPECT_EQ(label(s, "noToday"), "Aucun rendez-vous aujourd'hui");
    // The default zone (Casablanca, UTC+1): 21:00 on Thursday the 15th, today's row last.
    const std::vector<Row> rows = week(s);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].day, "Jeu");
    // With no appointments the busiest day is 0. Expecting exactly 0.0 also rules out a 0/0
    // result, since NaN equals nothing.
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
    // Checked with no event loop turn after set(), so the greeting has to follow the provider
    // synchronously.
    EXPECT_EQ(label(s, "dashboardGreeting"), "Bonjour, Amina");
}

TEST_F(DashboardScreenTest, TheChipIsGreyWhileTheSalonHasNoOpeningHours) {
    // Hours for a single weekday are enough for the chip to take its normal colour.
    openSalon({{"workingHours", Map{{"monday", Map{{"open", "09:00"}, {"close", "19:00"}}}}}});
    DashboardScreen* s = open();
    auto* chip = s->findChild<QWidget*>("salonChip");
    EXPECT_TRUE(chip->styleSheet().contains(AppColors::brandPale.name()));
    // The key stays but its map becomes empty, and the chip must treat that as having no opening
    // hours.
    update("salons/s1", {{"workingHours", Map{}}});
    settle([&] { return chip->styleSheet().contains(AppColors::hover.name()); });
    EXPECT_TRUE(chip->styleSheet().contains(AppColors::hover.name()));
}

TEST_F(DashboardScreenTest, LiveChangesReachTheFiguresAndRowsKeepTheirAppointment) {
    openSalon({{"timezone", "Asia/Tokyo"}});
    book(appointment("a1", utcTime(2026, 1, 16, 9)));
    DashboardScreen* s = open();
    settle([&] { return ids(s).size() == 1; });
    // A persistent index follows its row through inserts and moves but turns invalid on a model
    // reset, with row() giving -1. It so proves that the model updates in place.
    const QPersistentModelIndex first = s->todayRows().index(0);

    // Two hours before a1, so it must be inserted above it and not appended.
    book(appointment("a0", utcTime(2026, 1, 16, 7)));
    settle([&] { return ids(s).size() == 2; });
    EXPECT_EQ(ids(s), (QStringList{"a0", "a1"}));
    EXPECT_EQ(first.row(), 1);  // the same row, moved down
    EXPECT_EQ(card(s, "statToday")->value(), "2");

    // A status written from the detail dialog comes back through the live list.
    showAppointmentDetailDialog(s, container, s->todayRows().at(1), container.read(databaseServiceProvider));
    drainEvents();
    QTest::mouseClick(central()->findChild<QPushButton*>("markCompleted"), Qt::LeftButton);
    settle([&] { return s->todayRows().at(1).status() == "completed"; });
    EXPECT_EQ(tileAt(s, 1).statusText, "Terminé");
    // a1 carries the default price of 100 and now counts as revenue; a0 is still upcoming.
    EXPECT_EQ(card(s, "statWeek")->subtitle(), CurrencyHelper::format(100, "MAD") + " de CA");
    // The month's figures are read once per salon value: they move when the salon changes.
    EXPECT_EQ(card(s, "statMonth")->subtitle(), "0 prestations");
    update("salons/s1", {{"name", "Salon Nour Ginza"}, {"currency", "EUR"}});
    settle([&] { return card(s, "statMonth")->subtitle() == "1 prestations"; });
    EXPECT_EQ(card(s, "statMonth")->subtitle(), "1 prestations");
    EXPECT_EQ(card(s, "statMonth")->value(), CurrencyHelper::format(100, "EUR"));
    EXPECT_EQ(label(s, "salonChipName"), "Salon Nour Ginza");
    EXPECT_EQ(tileAt(s, 1).priceText, CurrencyHelper::format(100, "EUR"));
    // The new currency changes the text of each row, yet the index is still valid: the rows were
    // not rebuilt.
    EXPECT_EQ(first.row(), 1);
}

TEST_F(DashboardScreenTest, AChangeOfOneAppointmentRepaintsOnlyItsRow) {
    openSalon({{"timezone", "Asia/Tokyo"}});
    book(appointment("a1", utcTime(2026, 1, 16, 9)));
    book(appointment("a2", utcTime(2026, 1, 16, 10)));
    book(appointment("a3", utcTime(2026, 1, 16, 11)));
    DashboardScreen* s = open();
    settle([&] { return ids(s).size() == 3; });
    FullHeightListView* list = s->todayList();
    // A widget scrolled out of sight gets no paint events, so the list has to be on screen. The
    // drain then flushes the paints caused by scrolling, before the recorder starts.
    s->findChild<QScrollArea*>()->ensureWidgetVisible(list);  // below the set-up card
    drainEvents();

    const QAbstractItemModel* rows = list->model();
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    // An item view paints its rows on the viewport and not on itself, so that is the widget to
    // watch.
    PaintRecorder paints(list->viewport());
    runTask(DatabaseService().updateAppointmentStatus("a2", "completed"));
    // dataChanged only schedules a repaint, which comes on a later turn of the event loop. Waiting
    // for the status alone could end before there is a paint to look at.
    settle([&] { return s->todayRows().at(1).status() == "completed" && !paints.regions.isEmpty(); });

    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    ASSERT_EQ(changed.size(), 1);
    // The two arguments are the top-left and bottom-right of the changed range; both at row 1
    // means a range of a single row.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    // Only the changed row is painted again, and it shows the new status.
    const QRect second = list->visualRect(rows->index(1, 0));
    ASSERT_FALSE(paints.regions.isEmpty());
    for (const QRegion& painted : paints.regions) EXPECT_TRUE(QRegion(second).contains(painted.boundingRect()));
    EXPECT_EQ(tileAt(s, 1).statusText, "Terminé");
}

TEST_F(DashboardScreenTest, LeftOpenOvernightItMovesToTheNewDayOnlyWithTheNextChange) {
    openSalon({{"timezone", "Asia/Tokyo"}});
    DashboardScreen* s = open();
    const QString before = label(s, "dashboardDate");
    const QString lastRow = week(s).back().day;
    // The device goes to noon on the 16th and Tokyo to 05:00 on the 17th. Moving the clock changes
    // no provider, so the screen has nothing to react to and keeps the old day.
    clock.advance(std::chrono::hours(24));
    drainEvents();
    EXPECT_EQ(label(s, "dashboardDate"), before);
    EXPECT_EQ(week(s).back().day, lastRow);

    book(appointment("a1", utcTime(2026, 1, 17, 9)));  // the salon's new today
    settle([&] { return ids(s).size() == 1; });
    EXPECT_EQ(label(s, "dashboardDate"), QLocale().toString(QDate(2026, 1, 16), "dddd d MMMM yyyy"));
    // 17 January 2026 is a Saturday, so the week window has moved on by one day, while the header
    // above shows the device's 16th.
    EXPECT_EQ(week(s).back().day, "Sam");
}

TEST_F(DashboardScreenTest, TheShellShowsTheDashboardAsItsFirstSection) {
    // The unique_ptr is local, so the view is destroyed before the container it reads from, which
    // belongs to the fixture.
    std::unique_ptr<QWidget> view(sectionEntry(ShellSection::dashboard).build(container));
    EXPECT_NE(qobject_cast<DashboardScreen*>(view.get()), nullptr);
}

}  // namespace
