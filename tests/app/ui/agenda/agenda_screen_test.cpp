// The agenda screen on live data: its columns and blocks, the day stepping across daylight-saving
// changes, the current-time line on the device's today only, the date picker, the header and grid
// scrolling together, a click on a block opening its detail, and the header over its columns
// after the owner changes the language.

#include "app/core/providers/agenda_providers.h"
#include "app/ui/agenda/agenda_grid.h"
#include "app/ui/agenda/agenda_header.h"
#include "app/ui/agenda/agenda_screen.h"
#include "app/ui/agenda/agenda_time_column.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/startup/auth_gates.h"
#include "app/ui/startup/corvane_desktop_app.h"
#include "app/core/services/app_localizations.h"
#include "app/core/providers/shell_section.h"
#include "support/device_zone.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace dashboard_testing;
using agenda::AgendaSpan;

namespace {

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

class AgendaScreenTest : public DashboardWorld {
protected:
    AgendaScreenTest() {
        // 10:30 on Thursday 15 January in Paris.
        clock.setNow(utcTime(2026, 1, 15, 9, 30));
    }

    AgendaScreen* open() {
        auto* screen = new AgendaScreen(container, central());
        screen->setGeometry(central()->rect());
        screen->show();
        drainEvents();
        return screen;
    }
    void book(const QString& id, const QDateTime& at, std::optional<QString> member = std::nullopt,
              int duration = 30) {
        AppointmentModel::Fields f = appointment(id, at);
        f.clientName = QStringLiteral("Client ") + id;
        f.durationMinutes = duration;
        f.assignedMemberId = std::move(member);
        DashboardWorld::book(std::move(f));
    }
    QStringList blockIds(AgendaScreen* s) const {
        QStringList ids;
        for (const auto& b : s->grid()->day().blocks) ids << b.appointment.id();
        ids.sort();
        return ids;
    }
    bool showsBlocks(AgendaScreen* s, QStringList ids) {
        ids.sort();
        return waitUntil([&] { return blockIds(s) == ids; });
    }
    QDateTime selected() { return container.read(agendaSelectedDateProvider); }
    void click(AgendaScreen* s, const char* button) {
        QTest::mouseClick(s->findChild<QPushButton*>(button), Qt::LeftButton);
        drainEvents();
    }
    // Presses at from, moves by `by` in steps and lets go, as a hand on a mouse does: the pointer
    // moves on the screen while the dragged widget moves under it.
    static void drag(QWidget* w, QPoint from, QPoint by) {
        const QPoint screenFrom = w->mapToGlobal(from);
        const auto send = [&](QEvent::Type type, QPoint moved, Qt::MouseButtons buttons) {
            QMouseEvent event(type, w->mapFromGlobal(screenFrom + moved), screenFrom + moved, Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &event);
        };
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, by * step / 4, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, by, Qt::NoButton);
    }
    AppointmentDetailBody* openDetail() { return central()->findChild<AppointmentDetailBody*>(); }
    void putTeam(int count) {
        const char* names[] = {"Salma Bennani", "Imane Tazi", "Khadija Alaoui", "Nora Fassi", "Hind Sebti",
                               "Ghita Amrani"};
        for (int i = 0; i < count; ++i) putMember(QStringLiteral("m%1").arg(i), names[i]);
    }

    testing_support::ScopedDeviceZone deviceZone{"Europe/Paris"};
};

TEST_F(AgendaScreenTest, ShowsTheDayLiveWithAColumnPerActiveMemberAndEveryAppointmentOnTheGrid) {
    openSalon();
    putMember("m1", "Salma Bennani");
    putMember("m2", "Imane Tazi");
    putMember("m0", "Amina Old", {}, false);
    book("early", utcTime(2026, 1, 15, 7, 30), "m1");
    book("morning", utcTime(2026, 1, 15, 10, 0), "m2");
    book("inactive", utcTime(2026, 1, 15, 12, 0), "m0");
    book("late", utcTime(2026, 1, 15, 21, 0), std::nullopt, 60);
    book("tomorrow", utcTime(2026, 1, 16, 10, 0), "m1");
    AgendaScreen* s = open();
    ASSERT_TRUE(showsBlocks(s, {"early", "morning", "inactive", "late"}));
    ASSERT_TRUE(waitUntil([&] { return s->header()->shownNames().size() == 2; }));

    // Members by name, first words only; the inactive one has no column and its booking is in the first.
    EXPECT_EQ(s->header()->shownNames(), (QStringList{"Imane", "Salma"}));
    std::map<QString, int> columns;
    for (const auto& b : s->grid()->day().blocks) columns[b.appointment.id()] = b.column;
    EXPECT_EQ(columns, (std::map<QString, int>{{"early", 1}, {"morning", 0}, {"inactive", 0}, {"late", 0}}));
    // 07:30 and 21:00-22:00 widen the grid instead of disappearing.
    EXPECT_EQ(s->grid()->day().span, (AgendaSpan{7, 21}));
    EXPECT_EQ(s->timeColumn()->span(), (AgendaSpan{7, 21}));
    EXPECT_EQ(s->grid()->height(), s->timeColumn()->height());
    // Two columns share the grid's own width: nothing to scroll sideways.
    const int viewport = s->gridArea()->viewport()->width();
    EXPECT_DOUBLE_EQ(s->grid()->columnWidth(), viewport / 2.0);
    EXPECT_EQ(s->grid()->width(), viewport);
    EXPECT_EQ(s->gridArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(s->header()->width(), s->grid()->width());
    // Today, at the device's 10:30, on the widened grid.
    EXPECT_EQ(s->grid()->markerY(), 20 + (630 - 7 * 60) * 2);
    EXPECT_FALSE(s->findChild<QPushButton*>("agendaTodayButton")->isVisible());
    EXPECT_EQ(s->findChild<QPushButton*>("agendaTitle")->text(), QLocale().toString(QDate(2026, 1, 15), "dddd d MMMM"));

    // A new booking of the day arrives by itself.
    book("added", utcTime(2026, 1, 15, 15, 0), "m1");
    EXPECT_TRUE(showsBlocks(s, {"early", "morning", "inactive", "late", "added"}));
    // The agenda opens at its top.
    EXPECT_EQ(s->gridArea()->verticalScrollBar()->value(), 0);
}

TEST_F(AgendaScreenTest, WithoutASalonOneEmptyColumnFillsTheGrid) {
    AgendaScreen* s = open();
    EXPECT_TRUE(s->grid()->day().blocks.empty());
    EXPECT_EQ(s->grid()->day().columnCount(), 1);
    EXPECT_TRUE(s->header()->shownNames().isEmpty());
    EXPECT_EQ(s->grid()->width(), s->gridArea()->viewport()->width());
    EXPECT_EQ(s->grid()->day().span, AgendaSpan{});
}

TEST_F(AgendaScreenTest, TheChevronsStepByCalendarDaysAcrossDaylightSavingChanges) {
    openSalon();
    book("on30", utcTime(2025, 3, 30, 10, 0));
    AgendaScreen* s = open();
    // Paris moves its clocks forward on 30 March and back on 26 October 2025.
    container.set(agendaSelectedDateProvider, local(2025, 3, 31));
    click(s, "agendaPreviousDay");
    EXPECT_EQ(selected(), local(2025, 3, 30));  // not 29 March 23:00, which skips the 30th
    EXPECT_TRUE(showsBlocks(s, {"on30"}));
    click(s, "agendaPreviousDay");
    EXPECT_EQ(selected(), local(2025, 3, 29));
    click(s, "agendaNextDay");
    click(s, "agendaNextDay");
    EXPECT_EQ(selected(), local(2025, 3, 31));

    container.set(agendaSelectedDateProvider, local(2025, 10, 26));
    click(s, "agendaNextDay");
    EXPECT_EQ(selected(), local(2025, 10, 27));  // not 26 October 23:00, which shows the 26th twice
    click(s, "agendaPreviousDay");
    click(s, "agendaPreviousDay");
    EXPECT_EQ(selected(), local(2025, 10, 25));
    // A time of day is kept.
    container.set(agendaSelectedDateProvider, local(2025, 3, 29, 15, 42));
    click(s, "agendaNextDay");
    EXPECT_EQ(selected(), local(2025, 3, 30, 15, 42));
}

TEST_F(AgendaScreenTest, TheCurrentTimeLineIsOnTheDevicesTodayOnly) {
    testing_support::ScopedDeviceZone losAngeles("America/Los_Angeles");
    clock.setNow(utcTime(2026, 1, 16, 2, 0));  // 18:00 on the 15th in Los Angeles, the 16th in UTC
    openSalon();
    AgendaScreen* s = open();
    EXPECT_EQ(selected().date(), QDate(2026, 1, 15));
    EXPECT_EQ(s->grid()->markerY(), 20 + (18 * 60 - 8 * 60) * 2);

    click(s, "agendaNextDay");
    EXPECT_EQ(s->grid()->markerY(), std::nullopt);
    QPushButton* today = s->findChild<QPushButton*>("agendaTodayButton");
    ASSERT_TRUE(today->isVisible());
    EXPECT_EQ(today->text(), "Aujourd'hui");
    click(s, "agendaTodayButton");
    EXPECT_EQ(selected(), clock.now().toLocalTime());
    EXPECT_TRUE(s->grid()->markerY().has_value());
    EXPECT_FALSE(today->isVisible());

    // After 21:00 on a day without late bookings the line has left the grid.
    clock.setNow(utcTime(2026, 1, 16, 5, 30));  // 21:30 in Los Angeles
    click(s, "agendaTodayButton");
    EXPECT_EQ(s->grid()->markerY(), std::nullopt);
}

TEST_F(AgendaScreenTest, TheCalendarsPickALocalMidnightAndDismissingChangesNothing) {
    AgendaScreen* s = open();
    const QDateTime before = selected();
    const auto calendar = [&]() -> QCalendarWidget* {
        drainEvents();
        return central()->window()->findChild<QCalendarWidget*>("datePickerCalendar");
    };

    click(s, "agendaDateButton");
    QCalendarWidget* french = calendar();
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->locale().language(), QLocale::French);
    EXPECT_EQ(french->selectedDate(), QDate(2026, 1, 15));
    EXPECT_EQ(french->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(french->maximumDate(), QDate(2030, 1, 1));
    DialogOverlay::closeTopmost(central());
    drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(selected(), before);

    QLocale::setDefault(QLocale(QLocale::English));
    click(s, "agendaTitle");
    QCalendarWidget* interfaceLanguage = calendar();
    ASSERT_NE(interfaceLanguage, nullptr);
    EXPECT_EQ(interfaceLanguage->locale().language(), QLocale::English);
    QLocale::setDefault(QLocale(QLocale::French));
    interfaceLanguage->setSelectedDate(QDate(2026, 2, 3));
    emit interfaceLanguage->clicked(QDate(2026, 2, 3));
    drainEvents();
    EXPECT_EQ(selected(), local(2026, 2, 3));
    EXPECT_TRUE(s->findChild<QPushButton*>("agendaTodayButton")->isVisible());
}

TEST_F(AgendaScreenTest, HeaderAndGridScrollTogetherWhicheverMovesAndADragIsNoClick) {
    openSalon();
    putTeam(6);
    book("salmas", utcTime(2026, 1, 15, 10, 0), "m0", 120);
    AgendaScreen* s = open();
    ASSERT_TRUE(showsBlocks(s, {"salmas"}));
    ASSERT_TRUE(waitUntil([&] { return s->header()->shownNames().size() == 6; }));
    QScrollBar* headerBar = s->headerArea()->horizontalScrollBar();
    QScrollBar* gridBar = s->gridArea()->horizontalScrollBar();
    EXPECT_DOUBLE_EQ(s->grid()->columnWidth(), 280);  // six columns do not fit: the grid scrolls
    ASSERT_GT(gridBar->maximum(), 300);
    EXPECT_EQ(headerBar->maximum(), gridBar->maximum());

    headerBar->setValue(300);
    EXPECT_EQ(gridBar->value(), 300);
    gridBar->setValue(120);
    EXPECT_EQ(headerBar->value(), 120);

    // Dragging the grid from Salma's block moves both and opens nothing.
    gridBar->setValue(0);
    const QPoint onBlock = s->grid()->blockRect(s->grid()->day().blocks.front()).center().toPoint();
    drag(s->grid(), onBlock, QPoint(-150, 0));
    drainEvents();
    EXPECT_EQ(gridBar->value(), 150);
    EXPECT_EQ(headerBar->value(), 150);
    EXPECT_EQ(openDetail(), nullptr);
    // And dragging the header moves the grid back.
    drag(s->header(), QPoint(400, 30), QPoint(100, 0));
    EXPECT_EQ(headerBar->value(), 50);
    EXPECT_EQ(gridBar->value(), 50);

    // The hours follow the grid up and down.
    s->gridArea()->verticalScrollBar()->setValue(200);
    EXPECT_EQ(s->timeColumn()->mapTo(s, QPoint(0, 0)).y(), s->grid()->mapTo(s, QPoint(0, 0)).y());
}

TEST_F(AgendaScreenTest, AClickOnABlockOpensThatAppointmentsDetail) {
    openSalon();
    putTeam(2);
    book("first", utcTime(2026, 1, 15, 10, 0), "m0");
    book("overlapping", utcTime(2026, 1, 15, 10, 15), "m0");
    AgendaScreen* s = open();
    ASSERT_TRUE(showsBlocks(s, {"first", "overlapping"}));
    // Side by side, so each can be reached.
    for (const auto& block : s->grid()->day().blocks) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QPoint centre = s->grid()->blockRect(block).center().toPoint();
        QTest::mouseClick(s->grid(), Qt::LeftButton, {}, centre);
        drainEvents();
        AppointmentDetailBody* body = openDetail();
        ASSERT_NE(body, nullptr) << block.appointment.id().toStdString();
        EXPECT_EQ(body->findChild<QLabel*>("detailClient")->text(), "Client " + block.appointment.id());
        DialogOverlay::closeTopmost(central());
        drainEvents();
    }
    // A click between blocks opens nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(s->grid(), Qt::LeftButton, {}, QPoint(100, 30));
    drainEvents();
    EXPECT_EQ(openDetail(), nullptr);
}

// The owner's road through the shell: the agenda from the sidebar on today's bookings, the next
// day by its chevron, and the detail of a booking of that day.
TEST_F(AgendaScreenTest, ThroughTheShellTheOwnerStepsToTheNextDayAndOpensABooking) {
    openSalon();
    putTeam(2);
    book("today", utcTime(2026, 1, 15, 10, 0), "m0");
    book("tomorrow", utcTime(2026, 1, 16, 14, 0), "m1");
    auto* shell = new DesktopShell(container, central());
    shell->setGeometry(central()->rect());
    shell->show();
    QTest::mouseClick(shell->sidebar()->item(1), Qt::LeftButton);
    drainEvents();
    auto* s = qobject_cast<AgendaScreen*>(shell->sectionView(1));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(showsBlocks(s, {"today"}));
    EXPECT_EQ(s->header()->shownNames(), (QStringList{"Imane", "Salma"}));

    click(s, "agendaNextDay");
    ASSERT_TRUE(showsBlocks(s, {"tomorrow"}));
    EXPECT_TRUE(s->findChild<QPushButton*>("agendaTodayButton")->isVisible());
    const agenda::AgendaBlock& block = s->grid()->day().blocks.front();
    EXPECT_EQ(block.column, 0) << "Imane's column";
    QTest::mouseClick(s->grid(), Qt::LeftButton, {}, s->grid()->blockRect(block).center().toPoint());
    drainEvents();
    ASSERT_NE(openDetail(), nullptr);
    EXPECT_EQ(openDetail()->findChild<QLabel*>("detailClient")->text(), "Client tomorrow");
}

// The whole program's road: the root view applies the language the owner picks in the settings,
// and the agenda, built in French and kept by the shell, is laid out again in each new direction.
class AgendaLanguageTest : public AgendaScreenTest {
protected:
    AgendaLanguageTest() {
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }
    ~AgendaLanguageTest() override {
        delete window.takeCentralWidget();
        drainEvents();
        // The root view sets the language process-wide; the next test starts from French.
        AppLocalizations::setCurrent(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QLocale::French));
    }
    DesktopShell* shell() const {
        auto* app = qobject_cast<CorvaneDesktopApp*>(window.centralWidget());
        QWidget* v = app ? app->view() : nullptr;
        if (auto* gate = qobject_cast<AuthGate*>(v)) v = gate->view();
        if (auto* gate = qobject_cast<UserTypeGate*>(v)) v = gate->view();
        return qobject_cast<DesktopShell*>(v);
    }
    void chooseLanguage(const char* code) {
        QTest::mouseClick(shell()->sidebar()->settingsEntry(), Qt::LeftButton);
        drainEvents();
        QWidget* chip = shell()->findChild<QWidget*>(QStringLiteral("languageChip-") + QLatin1String(code));
        ASSERT_NE(chip, nullptr);
        QTest::mouseClick(chip, Qt::LeftButton);
        drainEvents();
        QTest::mouseClick(shell()->sidebar()->item(sectionNumber(ShellSection::agenda)), Qt::LeftButton);
        drainEvents();
    }
    // Each member's cell of the header, and the column under it, in the screen's coordinates.
    static std::vector<std::pair<QRect, QRect>> cellsOverColumns(AgendaScreen* s) {
        std::vector<std::pair<QRect, QRect>> pairs;
        for (int column = 0; column < s->grid()->day().columnCount(); ++column)
            pairs.emplace_back(s->header()->cellRect(column).translated(s->header()->mapTo(s, QPoint())),
                               s->grid()->columnRect(column).toRect().translated(s->grid()->mapTo(s, QPoint())));
        return pairs;
    }
};

TEST_F(AgendaLanguageTest, EachMembersNameStaysOverItsColumnAfterTheLanguageChanges) {
    openSalon();
    putTeam(6);  // more columns than the grid's width: the grid scrolls sideways
    window.setCentralWidget(new CorvaneDesktopApp(container));
    ASSERT_TRUE(waitUntil([&] { return shell() != nullptr; }));
    QTest::mouseClick(shell()->sidebar()->item(sectionNumber(ShellSection::agenda)), Qt::LeftButton);
    drainEvents();
    auto* s = qobject_cast<AgendaScreen*>(shell()->sectionView(sectionNumber(ShellSection::agenda)));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return s->header()->shownNames().size() == 6; }));
    QScrollBar* bar = s->gridArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 300);

    const auto headerOverColumns = [&](const char* language) {
        for (const auto& [cell, column] : cellsOverColumns(s)) {
            EXPECT_EQ(cell.left(), column.left()) << language << " scrolled to " << bar->value();
            EXPECT_EQ(cell.right(), column.right()) << language << " scrolled to " << bar->value();
        }
    };
    bar->setValue(200);
    headerOverColumns("fr");
    for (const char* code : {"ar", "en", "ar", "fr"}) {
        chooseLanguage(code);
        EXPECT_EQ(s->layoutDirection(), QLatin1String(code) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        // As the change left them, then at either end of the columns.
        headerOverColumns(code);
        for (const int value : {0, bar->maximum(), 200}) {
            bar->setValue(value);
            headerOverColumns(code);
        }
    }
}

}  // namespace
