// The appointment list through the shell: the period's appointments newest first with their
// count, the search and the status chips, the period chips writing their provider, a click on a
// row opening its detail, and the new-appointment button.

#include "app/core/providers/appointments_providers.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/appointments/appointments_screen.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

using namespace dashboard_testing;

namespace {

// Drives the appointment list as its owner would, by mouse and keyboard, and compares the ids in
// its row model with the expected ones. Most tests open the salon, book a known set of
// appointments, then reach the screen through the shell's sidebar and wait until the rows arrive.
// From there the period chip decides which appointments are loaded and counted, while the search
// text and the status chip narrow the rows shown. Both filters stay in force from one action to
// the next. The last test builds the screen directly, with its own booking function.
class AppointmentsScreenTest : public DashboardWorld {
protected:
    // Fixes the current time at 15 January 2026 before a screen exists, since the periods depend
    // on it: the bookings of 12 to 16 January fall in the starting period, the one of 1 December
    // does not.
    AppointmentsScreenTest() { clock.setNow(utcTime(2026, 1, 15, 9)); }

    void book(const QString& id, const QDateTime& at, std::optional<QString> client, const char* service,
              const char* status) {
        AppointmentModel::Fields f = appointment(id, at, QString::fromLatin1(status));
        f.clientName = std::move(client);
        f.serviceName = QString::fromUtf8(service);
        // Named and nameless bookings carry the same walk-in id, so the tests tell clients apart
        // by name alone.
        f.clientId = QString(kWalkInClientId);
        // The class name is needed because this book() hides the fixture's own.
        DashboardWorld::book(std::move(f));
    }
    // Booked out of date order on purpose of the checks: newest first they read elodie (16th),
    // amina (14th), noName (13th), other (12th), then december once the period is long enough.
    void bookTheWeek() {
        book("amina", utcTime(2026, 1, 14, 10), QStringLiteral("Amina Bennani"), "Coupe femme", "upcoming");
        book("noName", utcTime(2026, 1, 13, 11), std::nullopt, "Brushing", "completed");
        book("elodie", utcTime(2026, 1, 16, 9), QString::fromUtf8("Élodie Martin"), "Manucure", "cancelled");
        book("other", utcTime(2026, 1, 12, 15), QStringLiteral("Sara Tazi"), "Coloration", "no_show");
        book("december", utcTime(2025, 12, 1, 10), QStringLiteral("Hind Sebti"), "Coupe femme", "completed");
    }
    // The screen as the owner reaches it: the shell's section 2, from the sidebar.
    AppointmentsScreen* openThroughTheShell() {
        auto* shell = new DesktopShell(container, central());
        // No layout places the shell, so it is sized by hand; the click and the row positions need
        // real geometry.
        shell->setGeometry(central()->rect());
        shell->show();
        QTest::mouseClick(shell->sidebar()->item(2), Qt::LeftButton);
        drainEvents();
        // Gives null when section 2 holds another kind of view.
        return qobject_cast<AppointmentsScreen*>(shell->sectionView(2));
    }
    // Reads the model in row order, so comparisons check the sorting too.
    static QStringList rows(const AppointmentsScreen* s) {
        QStringList ids;
        for (const AppointmentModel& a : s->rows().records()) ids << a.id();
        return ids;
    }
    bool showsRows(AppointmentsScreen* s, const QStringList& ids) {
        return waitUntil([&] { return rows(s) == ids; });
    }
    // The label must exist, but it may be hidden: its text is read either way.
    static QString label(QWidget* root, const char* name) { return root->findChild<QLabel*>(name)->text(); }
    static void click(QWidget* root, const QString& name) {
        QTest::mouseClick(root->findChild<QWidget*>(name), Qt::LeftButton);
        drainEvents();
    }
    // Types real keys, so the screen reacts as it does to a user, letter by letter. The old text
    // is selected and erased first; with an empty text that erasing is the whole action.
    static void search(AppointmentsScreen* s, const QString& text) {
        s->searchField()->selectAll();
        QTest::keyClick(s->searchField(), Qt::Key_Backspace);
        QTest::keyClicks(s->searchField(), text);
        drainEvents();
    }
    static bool emptyTextShown(AppointmentsScreen* s) {
        // Both halves count: the message must be on screen and the list must have made way for it.
        return s->findChild<QLabel*>("appointmentsNone")->isVisible() && !s->list()->isVisible();
    }
};

TEST_F(AppointmentsScreenTest, SearchAndStatusChipsNarrowThePeriodWhoseCountStays) {
    openSalon();
    bookTheWeek();
    AppointmentsScreen* s = openThroughTheShell();
    ASSERT_NE(s, nullptr);
    const QStringList week{"elodie", "amina", "noName", "other"};
    ASSERT_TRUE(showsRows(s, week));
    EXPECT_EQ(label(s, "appointmentsTitle"), "Rendez-vous");
    EXPECT_EQ(label(s, "appointmentsCount"), "4 total");
    EXPECT_EQ(s->searchField()->placeholderText(), "Rechercher...");
    EXPECT_TRUE(s->list()->isVisible());

    // Each step sets both filters, so its result does not depend on the step before. In the first,
    // "  COUPE " matches the "Coupe femme" of amina; december has the same service but lies
    // outside the period.
    const struct {
        const char* search;
        const char* chip;
        QStringList shown;
    } steps[] = {
        {"  COUPE ", "status-all", {"amina"}},  // trimmed, any case, the service of a named client
        {"brush", "status-all", {"noName"}},    // no client name: the service
        {"", "status-cancelled", {"elodie"}},
        {"", "status-upcoming", {"amina"}},
        {"", "status-completed", {"noName"}},   // the unknown status is under "Tous" only
        {"amina", "status-cancelled", {}},
        {"", "status-all", week},
    };
    for (const auto& step : steps) {
        search(s, QString::fromUtf8(step.search));
        click(s, QString::fromLatin1(step.chip));
        EXPECT_EQ(rows(s), step.shown) << step.search << " " << step.chip;
        // The count is that of the period, so it stays at 4 even in the step that shows no rows.
        EXPECT_EQ(label(s, "appointmentsCount"), "4 total");
        EXPECT_EQ(emptyTextShown(s), step.shown.isEmpty());
        // Checks all four chips, so choosing one must also release the one chosen before.
        for (const char* chip : {"status-all", "status-upcoming", "status-completed", "status-cancelled"})
            EXPECT_EQ(s->findChild<Chip*>(chip)->isSelected(), QLatin1String(chip) == QLatin1String(step.chip));
    }
    search(s, "zzz");
    EXPECT_EQ(label(s, "appointmentsNone"), "Aucun rendez-vous trouvé.");

    // A change of an appointment reaches its row; the search and the chip stay.
    search(s, "");
    click(s, "status-cancelled");
    update("appointments/amina", {{"status", "cancelled"}});
    // Before the update the chip showed elodie alone. The row of amina joins below it, as the 14th
    // is older than the 16th.
    EXPECT_TRUE(showsRows(s, {"elodie", "amina"}));
}

// A full week, a cut and a brushing every hour of its days, alternately: more rows than the list shows.
TEST_F(AppointmentsScreenTest, ANewSearchOrStatusShowsItsResultsFromTheFirstRowWhileALiveChangeKeepsThePlace) {
    openSalon();
    QStringList brushings;
    for (int day = 12; day <= 16; ++day) {
        for (int hour = 9; hour < 17; ++hour) {
            // Hours 9 to 16 over five days make 40 rows. The odd hours are brushings, four a day,
            // so each kind has 20.
            const bool brushing = hour % 2 == 1;
            const QString id = QStringLiteral("d%1h%2").arg(day).arg(hour);
            book(id, utcTime(2026, 1, day, hour), QStringLiteral("Client %1").arg(id), brushing ? "Brushing" : "Coupe",
                 brushing ? "completed" : "upcoming");
        }
    }
    AppointmentsScreen* s = openThroughTheShell();
    ASSERT_TRUE(waitUntil([&] { return s->rows().rowCount() == 40; }));
    QScrollBar* bar = s->list()->verticalScrollBar();
    // Checks the bar and the place of row 0, so a bar at zero over rows laid out elsewhere would
    // not pass.
    const auto firstRowOnTop = [&] {
        return bar->value() == 0 && s->list()->visualRect(s->rows().index(0)).top() == 0;
    };

    // Each new selection, typed or chosen, starts at its first row, however far down the list was.
    const std::function<void()> selections[] = {
        [&] { search(s, "brush"); },
        [&] { search(s, "client d1"); },
        [&] { click(s, "status-upcoming"); },
        [&] { search(s, ""); },
    };
    for (const auto& select : selections) {
        bar->setValue(bar->maximum());
        // Without a list that was really scrolled down, the check for the first row would prove
        // nothing.
        ASSERT_GT(bar->value(), 0);
        select();
        ASSERT_GT(bar->maximum(), 0) << "still more rows than the list shows";
        EXPECT_TRUE(firstRowOnTop()) << "scrolled to " << bar->value();
    }

    // A change that comes from the store leaves the rows where the owner put them.
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    // Hour 16 is even, so this is an upcoming cut that the current filters show. It is the newest
    // booking, hence the top row, above the place scrolled to.
    update("appointments/d16h16", {{"serviceName", "Coupe courte"}});
    // The new name must have reached the model before the bar is compared, or the check could pass
    // before anything had changed.
    ASSERT_TRUE(waitUntil([&] {
        return s->rows().at(s->rows().rowOf("d16h16")).serviceName() == "Coupe courte";
    }));
    EXPECT_EQ(bar->value(), place);
}

TEST_F(AppointmentsScreenTest, APeriodChipWritesItsPeriodAndTheListFollows) {
    openSalon();
    bookTheWeek();
    AppointmentsScreen* s = openThroughTheShell();
    ASSERT_TRUE(showsRows(s, {"elodie", "amina", "noName", "other"}));
    EXPECT_TRUE(s->findChild<Chip*>("period-lastWeek")->isSelected());
    EXPECT_EQ(s->findChild<Chip*>("period-last3Months")->text(), "3 derniers mois");

    click(s, "period-last3Months");
    EXPECT_EQ(container.read(appointmentsPeriodProvider), AppointmentsPeriod::last3Months);
    // The older booking joins at the end, and the four of the week keep their order.
    EXPECT_TRUE(showsRows(s, {"elodie", "amina", "noName", "other", "december"}));
    EXPECT_EQ(label(s, "appointmentsCount"), "5 total");
    EXPECT_TRUE(s->findChild<Chip*>("period-last3Months")->isSelected());
    EXPECT_FALSE(s->findChild<Chip*>("period-lastWeek")->isSelected());
}

// No salon is opened and nothing is booked; the empty list shows the same message as a search
// without results.
TEST_F(AppointmentsScreenTest, WithoutASalonTheListIsEmptyAndSaysSo) {
    AppointmentsScreen* s = openThroughTheShell();
    EXPECT_TRUE(rows(s).isEmpty());
    EXPECT_EQ(label(s, "appointmentsCount"), "0 total");
    EXPECT_TRUE(emptyTextShown(s));
}

TEST_F(AppointmentsScreenTest, AClickOnARowOpensItsDetail) {
    openSalon();
    bookTheWeek();
    AppointmentsScreen* s = openThroughTheShell();
    ASSERT_TRUE(showsRows(s, {"elodie", "amina", "noName", "other"}));
    const QRect row = s->list()->visualRect(s->rows().index(s->rows().rowOf("amina")));
    // Sent to the viewport because visualRect() gives its coordinates.
    QTest::mouseClick(s->list()->viewport(), Qt::LeftButton, {}, row.center());
    drainEvents();
    auto* body = central()->findChild<AppointmentDetailBody*>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->findChild<QLabel*>("detailClient")->text(), "Amina Bennani");
    DialogOverlay::closeTopmost(central());
    drainEvents();
    // Deletes the first dialog's body for good, so that finding none below means the second click
    // opened nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The gap between two rows opens nothing.
    QTest::mouseClick(s->list()->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.bottom() - 2));
    drainEvents();
    EXPECT_EQ(central()->findChild<AppointmentDetailBody*>(), nullptr);
}

TEST_F(AppointmentsScreenTest, TheNewAppointmentButtonOpensTheBookingWithoutWaitingForIt) {
    QList<QWidget*> openedOver;
    // Stands in for the booking: it records the window it was given and ends at once, with false
    // as its result.
    auto* s = new AppointmentsScreen(
        container, [&](QWidget* window, state::Container&, BookingTools) -> QCoro::Task<bool> {
            openedOver << window;
            co_return false;
        },
        central());
    s->setGeometry(central()->rect());
    s->show();
    auto* button = s->findChild<QPushButton*>("appointmentsNewButton");
    EXPECT_EQ(button->text(), "Nouveau rendez-vous");
    QTest::mouseClick(button, Qt::LeftButton);
    drainEvents();
    // One entry means one call, and it is the top-level window that is handed over, not the
    // screen.
    EXPECT_EQ(openedOver, QList<QWidget*>{&window});
}

}  // namespace
