// The appointment statuses and the appointment detail dialog: what they show, and the status and
// member changes written from the dialog and seen again through the live appointment list.

#include "app/core/providers/appointments_providers.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/appointments/appointment_status.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/ink_runs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace dashboard_testing;
using firestore::Map;

namespace {

// Runs the appointment detail dialog and its status helpers inside the dashboard fixture, and
// judges them by widget texts, stored documents and the live list. Most tests open a dialog on an
// appointment model, click a status button or pick a member, then wait for the owner's range list
// to show the result before they look at the dialog. That wait matters because the write finishes
// after the click returns. The dialog is found by type under the central widget, so a closed one
// has to be really deleted before the next is looked up. Tests that change the application's
// style, language or direction put them back at their end.
const QDateTime kAt = utcTime(2026, 1, 15, 14, 30);  // 14:30 on the salon's wall clock

// Gives an empty string both for a missing label and for one hidden on purpose, so an expected
// empty text covers either. It asks isHidden() rather than isVisible(): a label counts as shown
// even when one of its parents is not on screen.
QString labelText(QWidget* root, const QString& name) {
    auto* label = root->findChild<QLabel*>(name);
    return label && !label->isHidden() ? label->text() : QString();
}

class AppointmentViewsTest : public DashboardWorld {
protected:
    // The appointment as the live range list holds it, once it satisfies pred.
    template <class F>
    AppointmentModel listed(const QString& id, F pred) {
        // The id and the condition must hold for the same appointment; another one that happens to
        // satisfy pred does not end the wait.
        const auto list = dataWhen(ownerAppointmentsRangeProvider, [&](const QList<AppointmentModel>& all) {
            return std::any_of(all.begin(), all.end(), [&](const auto& a) { return a.id() == id && pred(a); });
        });
        // Looks the appointment up again by id alone, since the wait hands back the whole list.
        for (const auto& a : list)
            if (a.id() == id) return a;
        // A list without the id gives a default model, so the caller's expectations fail on its
        // values.
        return {};
    }
    // Waits for the appointment to be present, whatever its state.
    AppointmentModel listed(const QString& id) {
        return listed(id, [](const auto&) { return true; });
    }

    // Opens the detail of the listed appointment from a screen of the window.
    AppointmentDetailBody* openDetail(const AppointmentModel& a, QWidget* opener = nullptr) {
        // Qt holds deleteLater() back until a DeferredDelete event is delivered, which ordinary
        // event processing may not do here. A body left from an earlier dialog could otherwise be
        // the one findChild returns below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // earlier dialogs' bodies
        // The dialog takes the model it is given, so a test can open one for an appointment that
        // was not stored.
        showAppointmentDetailDialog(opener ? opener : central(), container, a, container.read(databaseServiceProvider));
        drainEvents();
        return central()->findChild<AppointmentDetailBody*>();
    }
    // After this call any body pointer from the closed dialog is dangling; callers fetch a new one
    // from openDetail.
    void closeDialog() {
        DialogOverlay::closeTopmost(central());
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool dialogOpen() const { return DialogOverlay::topmost(&const_cast<QMainWindow&>(window)) != nullptr; }
    // Keeps the order in which findChildren meets the buttons, so comparing with a list checks
    // their order as well as their names.
    QStringList buttons(QWidget* body) const {
        QStringList names;
        for (auto* b : body->findChildren<QPushButton*>()) names << b->objectName();
        return names;
    }
    // Picks an entry of the drop-down through its list, as the owner does.
    void choose(QComboBox* combo, int index) {
        // The popup has to be open before its view can take the key. Setting the current index
        // there only moves the highlight; Return commits it. A commit also reports an entry that
        // was already the current one, which the unassigned case of the reassigning test relies
        // on.
        combo->showPopup();
        drainEvents();
        combo->view()->setCurrentIndex(combo->model()->index(index, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        drainEvents();
    }
};

TEST_F(AppointmentViewsTest, StatusesHaveTheirLabelsAndColoursAndOthersShowAsStored) {
    const struct {
        QString status, label;
        QColor colour;
    } cases[] = {
        {"upcoming", "À venir", QColor(0x21, 0x96, 0xF3)},
        {"completed", "Terminé", QColor(0x4C, 0xAF, 0x50)},
        {"cancelled", "Annulé", QColor(0xF4, 0x43, 0x36)},
        {"no_show", "no_show", QColor(0x94, 0xA3, 0xB8)},
    };
    // The last case is a status the application has no label for: its text comes back unchanged,
    // in grey.
    for (const auto& c : cases) {
        EXPECT_EQ(appointmentStatusLabel(c.status), c.label);
        EXPECT_EQ(appointmentStatusColor(c.status), c.colour);
        // The badge is made without a parent, so the test owns it and frees it each round.
        std::unique_ptr<QLabel> badge(makeStatusBadge(c.status));
        EXPECT_EQ(badge->text(), c.label);
        // QColor::name() writes lower-case hex, so (0x21, 0x96, 0xF3) is looked for as "#2196f3",
        // and contains() minds the case.
        EXPECT_TRUE(badge->styleSheet().contains(c.colour.name())) << c.status.toStdString();
    }
}

TEST_F(AppointmentViewsTest, DetailShowsTheAppointmentsRows) {
    openSalon({{"currency", "EUR"}});
    // The 45 here is the price, expected below as 45 EUR. The duration is set apart on the next
    // line to the same number and is expected as "45 min".
    auto f = appointment("a1", kAt, "upcoming", 45);
    f.durationMinutes = 45;
    f.selectedOptions = QStringList{"Shampoing", "Soin"};
    f.assignedMemberName = "Amina";
    AppointmentDetailBody* body = openDetail(AppointmentModel(f));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(labelText(central(), "dialogTitle"), "Détail du rendez-vous");
    // This test sets no client name, and the row then reads "Inconnu" instead of staying blank.
    EXPECT_EQ(labelText(body, "detailClient"), "Inconnu");
    EXPECT_EQ(labelText(body, "detailService"), "Coupe");
    // Formatted with the default locale, so the expected day and month names follow the machine
    // running the test.
    EXPECT_EQ(labelText(body, "detailDate"), QLocale().toString(QDate(2026, 1, 15), "dddd d MMM yyyy"));
    EXPECT_EQ(labelText(body, "detailTime"), "14:30");
    EXPECT_EQ(labelText(body, "detailDuration"), "45 min");
    EXPECT_EQ(labelText(body, "detailPrice"), CurrencyHelper::format(45, "EUR"));
    EXPECT_EQ(labelText(body, "statusBadge"), "À venir");
    EXPECT_EQ(labelText(body, "detailAssignee"), "Amina");
    auto* options = body->findChild<QWidget*>("detailOptions");
    ASSERT_NE(options, nullptr);
    QStringList chips;
    // Each label inside the options container counts as a chip, so an extra caption in there would
    // break the comparison.
    for (auto* chip : options->findChildren<QLabel*>()) chips << chip->text();
    EXPECT_EQ(chips, (QStringList{"Shampoing", "Soin"}));
    closeDialog();

    f.selectedOptions = QStringList{};  // an empty list counts as none
    f.assignedMemberName.reset();
    body = openDetail(AppointmentModel(f));
    // Asks for the widgets to be absent, which is stricter than labelText(): a hidden row would
    // fail here.
    EXPECT_EQ(body->findChild<QWidget*>("detailOptions"), nullptr);
    EXPECT_EQ(body->findChild<QLabel*>("detailAssignee"), nullptr);
}

TEST_F(AppointmentViewsTest, DetailOffersTheStatusChangesTheStatusAllows) {
    // Under the application's own look, as the program shows them.
    applyTheme(*qApp);
    window.resize(1024, 700);
    const struct {
        QString status;
        QStringList offered;
    } cases[] = {
        {"upcoming", {"markCompleted", "cancelAppointment"}},
        {"completed", {"cancelAppointment", "markUpcoming"}},
        {"cancelled", {"markCompleted", "markUpcoming"}},
        {"no_show", {"markCompleted", "cancelAppointment"}},
    };
    for (const auto& c : cases) {
        AppointmentDetailBody* body = openDetail(AppointmentModel(appointment("a1", kAt, c.status)));
        // The three known statuses leave out the button leading to themselves. An unknown one is
        // offered the same two as "upcoming", so it has no button back to "upcoming".
        EXPECT_EQ(buttons(body), c.offered) << c.status.toStdString();
        // As tall as they are made, in a dialog of the window's least size too.
        for (const QPushButton* button : body->findChildren<QPushButton*>())
            EXPECT_EQ(button->height(), 44) << button->objectName().toStdString();
        closeDialog();
    }
    // The style sheet belongs to the whole application and would otherwise still apply in the
    // tests that follow.
    qApp->setStyleSheet(QString());
}

TEST_F(AppointmentViewsTest, EachStatusButtonShowsItsIconBesideItsLabelInTheMiddleInEitherDirection) {
    applyTheme(*qApp);
    window.resize(1024, 700);
    for (const char* code : {"fr", "ar"}) {
        const bool rtl = QLatin1String(code) == QLatin1String("ar");
        // Language and direction are set before the dialog is built, so that its texts and layout
        // are made under them.
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load(code));
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        AppointmentDetailBody* body = openDetail(AppointmentModel(appointment("a1", kAt, "completed")));
        for (QPushButton* button : body->findChildren<QPushButton*>()) {
            const std::string what = std::string(code) + " " + button->objectName().toStdString();
            // Each run is a stretch of painted columns, counted from the left with both ends
            // included.
            const auto runs = ui_testing::inkRuns(button);
            // The icon and the label must be separate runs, because the first and the last are
            // measured as two different things below.
            ASSERT_GE(runs.size(), 2u) << what;
            // The blank columns on each side. In a button 200 wide with ink from 60 to 139, left
            // is 60 and right is 200 - 1 - 139 = 60.
            const int left = runs.front().first, right = button->width() - 1 - runs.back().second;
            EXPECT_NEAR(left, right, 4) << what << ": the icon and label stand in the middle";
            // The icon, 20 wide, opens the row on the reading side.
            const auto icon = rtl ? runs.back() : runs.front();
            // An upper bound, since a drawing need not fill its box: ink from 62 to 79 is 18 wide.
            // A label standing in the icon's place would usually be wider and fail.
            EXPECT_LE(icon.second - icon.first + 1, 20) << what;
        }
        closeDialog();
    }
    AppLocalizations::setCurrent(nullptr);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    qApp->setStyleSheet(QString());
}

TEST_F(AppointmentViewsTest, AStatusChangeIsWrittenClosesTheDialogAndReachesTheLiveList) {
    openSalon();
    keep(ownerAppointmentsRangeProvider);
    book(appointment("a1", kAt));
    const AppointmentModel shown = listed("a1");
    const struct {
        const char* button;
        // The steps form a chain, upcoming to completed to upcoming to cancelled, and each button
        // is one offered by the status the step before left behind. Reordering them could ask for
        // a button that is not there.
        const char* status;
    } steps[] = {{"markCompleted", "completed"}, {"markUpcoming", "upcoming"}, {"cancelAppointment", "cancelled"}};
    AppointmentModel current = shown;
    for (const auto& step : steps) {
        AppointmentDetailBody* body = openDetail(current);
        QTest::mouseClick(body->findChild<QPushButton*>(step.button), Qt::LeftButton);
        // Takes the changed appointment into the next round. A dialog opened on the old model
        // would still offer the buttons of the old status.
        current = listed("a1", [&](const AppointmentModel& a) { return a.status() == step.status; });
        EXPECT_EQ(current.status(), step.status);
        // Reads the document itself, so the status is known to be stored and not just shown in the
        // list.
        EXPECT_EQ(get("appointments/a1").at("status").toString(), step.status);
        EXPECT_FALSE(dialogOpen()) << step.button;
    }
}

TEST_F(AppointmentViewsTest, AFailedWriteLeavesTheDialogOpenAndSaysWhy) {
    openSalon();
    // Never stored: the update finds no document.
    AppointmentDetailBody* body = openDetail(AppointmentModel(appointment("ghost", kAt)));
    QTest::mouseClick(body->findChild<QPushButton*>("markCompleted"), Qt::LeftButton);
    // The live list has no change to wait for after a failed write, so the events are simply run
    // for a while.
    drainEvents(10);
    EXPECT_TRUE(dialogOpen());
    // The error code of the failed write stands in the brackets of the message.
    EXPECT_EQ(labelText(body, "formError"), QString::fromUtf8("L'enregistrement a échoué (not-found). Réessayez."));
    EXPECT_TRUE(body->findChild<QPushButton*>("markCompleted")->isEnabled()) << "ready for another try";
}

TEST_F(AppointmentViewsTest, MembersOfferedAreTheActiveOnesDoingTheService) {
    const auto member = [](const char* id, const char* name, QStringList services, bool active) {
        TeamMemberModel::Fields f;
        f.id = id;
        f.name = name;
        f.assignedServiceNames = std::move(services);
        f.isActive = active;
        return TeamMemberModel(f);
    };
    // One member for each rule: does the service, does another one, has no services listed, and
    // does the service but is inactive.
    const QList<TeamMemberModel> team{member("m1", "Amina", {"Coupe"}, true), member("m2", "Badr", {"Barbe"}, true),
                                      member("m3", "Chama", {}, true), member("m4", "Dina", {"Coupe"}, false)};
    const auto names = [](const QList<TeamMemberModel>& members) {
        QStringList out;
        for (const auto& m : members) out << m.name();
        return out;
    };
    // Chama's empty service list counts as doing every service, so she is offered beside Amina.
    EXPECT_EQ(names(assignableMembers(team, "Coupe")), (QStringList{"Amina", "Chama"}));
    // Nobody does the service: every active member.
    EXPECT_EQ(names(assignableMembers({team[1]}, "Coupe")), QStringList{"Badr"});
    // Being inactive also rules a member out of the fallback: Dina does "Coupe", yet nobody is
    // offered.
    EXPECT_TRUE(assignableMembers({team[3]}, "Coupe").isEmpty());
}

TEST_F(AppointmentViewsTest, TheDropDownStartsOnTheAssignedMemberOnlyWhenOffered) {
    putMember("m1", "Amina", {"Coupe"});
    putMember("m2", "Badr", {"Barbe"});
    putMember("m3", "Dina", {"Coupe"}, /*active=*/false);
    openSalon();
    keep(ownerTeamProvider);
    // All three members must be loaded before a dialog opens, or the choices could be built from
    // an incomplete team.
    dataWhen(ownerTeamProvider, [](const auto& team) { return team.size() == 3; });

    const struct {
        std::optional<QString> memberId, memberName;
        QString startsOn;
    } cases[] = {
        {"m1", "Amina", "Amina"},
        {"m2", "Badr", "Non assigné"},  // assigned to other services while Amina qualifies
        {"m3", "Dina", "Non assigné"},  // inactive
        {std::nullopt, std::nullopt, "Non assigné"},
    };
    for (const auto& c : cases) {
        auto f = appointment("a1", kAt);
        f.assignedMemberId = c.memberId;
        f.assignedMemberName = c.memberName;
        AppointmentDetailBody* body = openDetail(AppointmentModel(f));
        QComboBox* combo = body->memberChoice();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 2);  // "Non assigné" and Amina
        EXPECT_EQ(combo->currentText(), c.startsOn);
        // The row shows the name stored on the appointment even when the drop-down starts on "Non
        // assigné", as for Badr and Dina. Without a name the expected text is empty, which
        // labelText() also gives for a missing row.
        EXPECT_EQ(labelText(body, "detailAssignee"), c.memberName.value_or(QString()));
        closeDialog();
    }
}

TEST_F(AppointmentViewsTest, NoActiveMemberMeansNoDropDown) {
    putMember("m1", "Amina", {}, /*active=*/false);
    openSalon();
    keep(ownerTeamProvider);
    // Waiting for the inactive member to arrive makes sure the missing drop-down comes from the
    // rule and not from a team still loading.
    dataWhen(ownerTeamProvider, [](const auto& team) { return team.size() == 1; });
    EXPECT_EQ(openDetail(AppointmentModel(appointment("a1", kAt)))->memberChoice(), nullptr);
}

TEST_F(AppointmentViewsTest, ReassigningAndUnassigningAreWrittenAndReachTheLiveList) {
    putMember("m1", "Amina");
    putMember("m2", "Badr");
    openSalon();
    keep(ownerTeamProvider);
    keep(ownerAppointmentsRangeProvider);
    dataWhen(ownerTeamProvider, [](const auto& team) { return team.size() == 2; });
    book(appointment("a1", kAt));

    // To a member: both keys together.
    AppointmentDetailBody* body = openDetail(listed("a1"));
    // Entry 0 is "Non assigné" and the members follow, so 2 is Badr.
    choose(body->memberChoice(), 2);
    // Waits on the id alone. The name is then read from the same state of the list, so a write of
    // the id without the name would show.
    AppointmentModel a = listed("a1", [](const AppointmentModel& x) { return x.assignedMemberId().has_value(); });
    EXPECT_EQ(a.assignedMemberId(), "m2");
    EXPECT_EQ(a.assignedMemberName(), "Badr");
    EXPECT_FALSE(dialogOpen());

    // "Non assigné" on an assigned appointment takes it off the member: both keys go.
    body = openDetail(a);
    EXPECT_EQ(body->memberChoice()->currentText(), "Badr");
    choose(body->memberChoice(), 0);
    a = listed("a1", [](const AppointmentModel& x) { return !x.assignedMemberId().has_value(); });
    EXPECT_EQ(a.assignedMemberName(), std::nullopt);
    const Map stored = get("appointments/a1");
    // The keys must be gone from the document; a stored null would still be counted.
    EXPECT_EQ(stored.count("assignedMemberId"), 0u);
    EXPECT_EQ(stored.count("assignedMemberName"), 0u);
    EXPECT_FALSE(dialogOpen());

    // "Non assigné" on an unassigned appointment writes nothing and closes.
    const auto writesBefore = get("appointments/a1");
    body = openDetail(a);
    // Picks the entry that is already current.
    choose(body->memberChoice(), 0);
    drainEvents(6);
    EXPECT_FALSE(dialogOpen());
    // Compares the whole document, so a change to any field would be noticed.
    EXPECT_EQ(get("appointments/a1"), writesBefore);
}

TEST_F(AppointmentViewsTest, AChangeFinishedAfterTheOpeningScreenWentLeavesTheDialogAsItIs) {
    openSalon();
    keep(ownerAppointmentsRangeProvider);
    book(appointment("a1", kAt));
    // A widget of its own under the central one, so the opener can be destroyed while the window
    // and the dialog over it live on.
    auto* screen = new QWidget(central());
    AppointmentDetailBody* body = openDetail(listed("a1"), screen);
    QTest::mouseClick(body->findChild<QPushButton*>("markCompleted"), Qt::LeftButton);
    // Comes straight after the click with no events run between, so the screen is gone when the
    // result arrives.
    delete screen;  // before the write completes
    EXPECT_EQ(listed("a1", [](const auto& x) { return x.status() == "completed"; }).status(), "completed");
    // The same click closes the dialog when its opener is still there; here the write goes through
    // and the dialog stays.
    EXPECT_TRUE(dialogOpen());
}

}  // namespace
