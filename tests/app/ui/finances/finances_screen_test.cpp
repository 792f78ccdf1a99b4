// The finances screen through the shell, on the embedded store: the month's figures and charges,
// moving from month to month (a load answered late is dropped), a failed load and its retry,
// adding a charge (refused input, a failed write keeping the dialog) and deleting one.

#include "app/core/utils/currency_helper.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/finances/charge_list.h"
#include "app/ui/finances/finances_screen.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/stat_card.h"
#include "app/ui/shell/desktop_shell.h"
#include "support/forwarding_backend.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/theme/app_colors.h"
#include "platform/async/post.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <coroutine>

using namespace dashboard_testing;
using firestore::Map;

namespace {

// The application's database over the test's store, whose appointment reads can be held back
// and answered later, as a slow network would.
class GatedBackend final : public testing_support::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;

    // The next read of appointments waits until release().
    bool holdNextAppointmentsRead = false;
    // Lets a test wait until a read is really parked before it goes on; setting the flag alone
    // does not tell when the query was issued.
    int held() const { return int(m_held.size()); }
    // The list is emptied before the handles are posted, so each one is resumed once and a second
    // call with nothing held does nothing. Resuming happens from the event loop and not inside
    // this call, so events must run before the late answer has any effect.
    void release() {
        for (std::coroutine_handle<> h : std::exchange(m_held, {})) async::post([h] { h.resume(); });
    }

    // Holds back one matching query when asked and forwards the others at once. The spec is taken
    // by value, so it lives in the coroutine frame and is still valid when the read resumes much
    // later.
    QCoro::Task<std::vector<firestore::DocumentPtr>> runQueryAsync(firestore::QuerySpec spec) override {
        if (holdNextAppointmentsRead && spec.collectionPath == QLatin1String("appointments")) {
            // Cleared before suspending, so that a later appointments read, such as the next
            // month's, passes while this one waits.
            holdNextAppointmentsRead = false;
            Held held{this};
            co_await held;
        }
        // Reached only after the release, so a held read sees the store as it is then and not as
        // it was when the query was made.
        QCoro::Task<std::vector<firestore::DocumentPtr>> reading = forwardedTo().runQueryAsync(spec);
        std::vector<firestore::DocumentPtr> docs = co_await std::move(reading);
        co_return docs;
    }

private:
    // Awaiter that parks the calling coroutine. await_ready() is false, so it always suspends, and
    // the void await_suspend() leaves it suspended until release() posts its handle.
    struct Held {
        GatedBackend* gate;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> h) { gate->m_held.push_back(h); }
        void await_resume() const {}
    };
    // Handles do not own their coroutines, so a parked one has to be resumed, not merely dropped
    // from the list; the fixture's destructor does this for leftovers.
    std::vector<std::coroutine_handle<>> m_held;
};

// Drives the finances screen inside the real shell. The screen's data goes through the gate, while
// the helpers also read and write the store underneath it directly.
class FinancesScreenTest : public DashboardWorld {
protected:
    // The clock decides which month the screen opens on: January 2026.
    FinancesScreenTest() {
        clock.setNow(utcTime(2026, 1, 15, 12));
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }
    // Releases a parked read first so that its coroutine can finish, then deletes the shell and
    // runs the deferred deletions. The base destructor does much the same, but only after the gate
    // members are gone, which would be too late for a screen still using them. It then finds no
    // central widget, and deleting null does nothing.
    ~FinancesScreenTest() override {
        gate->release();
        delete window.takeCentralWidget();
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes the document directly as already completed, with an exact timestamp, so that tests
    // can place revenue right at the edge of a month.
    void putCompleted(const QString& id, const firestore::Timestamp& at, double price) {
        put("appointments/" + id, {{"salonId", "s1"},
                                   {"clientId", ""},
                                   {"serviceName", "Coupe"},
                                   {"status", "completed"},
                                   {"price", price},
                                   {"dateTime", at},
                                   {"createdAt", utc(2025, 1, 1)}});
    }
    void putCharge(const QString& id, int month, int year, double amount, Map extra = {}) {
        Map data{{"salonId", "s1"},
                 {"label", id},
                 {"category", "Fixe"},
                 {"type", "Loyer"},
                 {"amount", amount},
                 {"month", month},
                 {"year", year},
                 {"createdAt", utc(year, month, 2)}};
        // Entries in extra replace the defaults above, for example a createdAt that changes the
        // order of the list.
        for (auto& [k, v] : extra) data[k] = v;
        put("charges/" + id, data);
    }

    // Expects the salon to be open already. The sidebar item and the section view share index 7.
    // The result is null if that section is not the finances screen, so tests assert on it before
    // using the other helpers, which read the screen member.
    FinancesScreen* openFinances() {
        window.setCentralWidget(shell = new DesktopShell(container));
        drainEvents();
        QTest::mouseClick(shell->sidebar()->item(7), Qt::LeftButton);
        drainEvents();
        screen = qobject_cast<FinancesScreen*>(shell->sectionView(7));
        return screen;
    }

    template <class W = QWidget>
    W* find(const char* name) const {
        return screen->findChild<W*>(QLatin1String(name));
    }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    QString card(const char* name) const { return find<StatCard>(name)->value(); }
    QString shownMonth() const { return text("financesMonth"); }
    // Formats with the default locale, so the expected month follows the language the tests run
    // in.
    static QString monthName(int year, int month) { return QLocale().toString(QDate(year, month, 1), "MMMM yyyy"); }
    bool waitLoaded() { return waitUntil([&] { return !screen->isLoading(); }); }
    void click(const char* name) {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
        drainEvents();
    }
    // A hidden list reads as no charges, because the screen may hold records it does not show, for
    // example behind an error.
    QStringList shownCharges() const {
        QStringList labels;
        if (!screen->chargeList()->isVisible()) return labels;
        for (const ChargeModel& c : screen->charges()) labels << c.label();
        return labels;
    }

    // Null once the last dialog has closed, which is how tests wait for a dialog to finish.
    DialogOverlay* dialog() { return DialogOverlay::topmost(&window); }
    template <class W = QWidget>
    W* inDialog(const char* name) {
        DialogOverlay* top = dialog();
        return top ? top->findChild<W*>(QLatin1String(name)) : nullptr;
    }
    // Needs an open dialog, unlike inDialog(), which returns null without one. Buttons are matched
    // by their visible text.
    QPushButton* dialogButton(const QString& label) {
        for (QPushButton* b : dialog()->findChildren<QPushButton*>())
            if (b->text() == label) return b;
        return nullptr;
    }
    // Asks the store and not the screen, so it proves what was really written or deleted. Sorting
    // makes the result independent of the order in which the store returns documents.
    QStringList storedChargeLabels() {
        QStringList labels;
        for (const auto& doc : runTask(db->collection("charges").get()).docs()) labels << doc.get("label").toString();
        labels.sort();
        return labels;
    }

    // These three depend on each other in this order: the gate wraps the test's store, the
    // database uses the gate, and the scope installs that database. They are destroyed in reverse,
    // so the scope ends before the objects it refers to.
    std::shared_ptr<GatedBackend> gate = std::make_shared<GatedBackend>(db->backend());
    firestore::Firestore gatedDb{gate};
    firestore::ScopedFirestore scopedGate{gatedDb};
    DesktopShell* shell = nullptr;
    FinancesScreen* screen = nullptr;
};

TEST_F(FinancesScreenTest, ShowsTheMonthsRevenueChargesAndNetProfit) {
    putCompleted("a1", utc(2026, 1, 3, 10), 800);
    // Casablanca is an hour ahead of UTC, so this is already 00:30 on 1 February there, and the
    // December one below is 00:59 on 1 January. The expected revenue still counts the first and
    // leaves out the second.
    putCompleted("a2", utc(2026, 1, 31, 23, 30), 450.5);
    putCompleted("december", utc(2025, 12, 31, 23, 59), 999);
    putCharge("Loyer du local", 1, 2026, 1000, {{"createdAt", utc(2026, 1, 1)}});
    putCharge("Électricité", 1, 2026, 200.25, {{"category", "Variable"}, {"type", "Factures"}, {"createdAt", utc(2026, 1, 9)}});
    openSalon({{"currency", "EUR"}});
    ASSERT_NE(openFinances(), nullptr);
    // Checked before the load ends: the header names the month without waiting for its figures.
    EXPECT_EQ(shownMonth(), monthName(2026, 1));
    ASSERT_TRUE(waitLoaded());

    EXPECT_EQ(text("financesTitle"), "Finances");
    EXPECT_EQ(card("financesRevenueCard"), CurrencyHelper::format(1250.5, "EUR"));
    EXPECT_EQ(card("financesChargesCard"), CurrencyHelper::format(1200.25, "EUR"));
    // 800 + 450.5 = 1250.5 of revenue, less 1000 + 200.25 = 1200.25 of charges, leaves 50.25,
    // shown in the colour for a profit.
    EXPECT_EQ(card("financesNetCard"), CurrencyHelper::format(50.25, "EUR"));
    EXPECT_EQ(find<StatCard>("financesNetCard")->colour(), AppColors::success);
    EXPECT_EQ(shownCharges(), (QStringList{"Électricité", "Loyer du local"})) << "newest first";
}

TEST_F(FinancesScreenTest, MovesAcrossAYearAndLoadsEachMonth) {
    putCharge("décembre", 12, 2025, 300);
    putCharge("février 2027", 2, 2027, 100);
    openSalon();
    ASSERT_NE(openFinances(), nullptr);
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(find<QLabel>("financesEmpty")->isVisible());
    EXPECT_EQ(text("financesEmpty"), "Aucune charge ce mois.");

    click("financesPrevious");
    EXPECT_EQ(shownMonth(), monthName(2025, 12)) << "January's previous month is December of the year before";
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(shownCharges(), QStringList{"décembre"});
    EXPECT_EQ(card("financesNetCard"), "-300 MAD");
    EXPECT_EQ(find<StatCard>("financesNetCard")->colour(), AppColors::danger) << "revenue 0 with a charge";

    // From December 2025, twelve steps reach December 2026 and two more February 2027. The clicks
    // do not wait for the loads in between, so only the last month's charges may end up on screen.
    for (int i = 0; i < 14; ++i) click("financesNext");
    EXPECT_EQ(shownMonth(), monthName(2027, 2));
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(shownCharges(), QStringList{"février 2027"});
}

TEST_F(FinancesScreenTest, ALoadAnsweredAfterTheOwnerMovedOnIsDropped) {
    putCompleted("february", utc(2026, 2, 10), 700);
    putCompleted("march", utc(2026, 3, 10), 90);
    putCharge("février", 2, 2026, 100);
    putCharge("mars", 3, 2026, 40);
    openSalon();
    ASSERT_NE(openFinances(), nullptr);
    ASSERT_TRUE(waitLoaded());

    // Set before the click, since the load issues its read as soon as the month changes.
    gate->holdNextAppointmentsRead = true;  // February's revenue answers late
    click("financesNext");
    ASSERT_TRUE(waitUntil([&] { return gate->held() == 1; }));
    EXPECT_TRUE(screen->isLoading());
    click("financesNext");
    // February's read is still parked here, so the loading state has to follow the latest month
    // asked for and not the number of unfinished reads.
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(card("financesRevenueCard"), "90 MAD");
    EXPECT_EQ(shownCharges(), QStringList{"mars"});

    gate->release();
    // The parked read resumes only when events run. Without this the checks below would pass
    // before the late answer had arrived.
    drainEvents(50);
    EXPECT_EQ(shownMonth(), monthName(2026, 3));
    EXPECT_EQ(card("financesRevenueCard"), "90 MAD") << "February's late figures never show under March";
    EXPECT_EQ(shownCharges(), QStringList{"mars"});
    EXPECT_FALSE(screen->isLoading());
}

TEST_F(FinancesScreenTest, AFailedLoadShowsItsErrorAndRetries) {
    putCharge("Loyer", 1, 2026, 100);
    openSalon();
    // Armed after the salon is open and before the screen is, so it hits the screen's first read
    // of charges. It fails one operation only, which lets the retry succeed.
    backend().failNext("charges", "unavailable");
    ASSERT_NE(openFinances(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return find("financesError")->isVisible(); }));
    EXPECT_TRUE(find<ErrorView>("financesError")->message().startsWith("Erreur: unavailable"));
    EXPECT_EQ(find<QPushButton>("financesRetry")->text(), "Réessayer");
    EXPECT_TRUE(find("financesMonth")->isVisible()) << "the header stays";

    click("financesRetry");
    ASSERT_TRUE(waitLoaded());
    // shownCharges() needs a visible list, so this also proves that the error has given way to it.
    EXPECT_EQ(shownCharges(), QStringList{"Loyer"});
}

TEST_F(FinancesScreenTest, AChargeIsCheckedThenAddedToTheMonthShown) {
    openSalon();
    ASSERT_NE(openFinances(), nullptr);
    ASSERT_TRUE(waitLoaded());
    click("financesPrevious");  // December 2025
    ASSERT_TRUE(waitLoaded());
    click("financesAdd");
    ASSERT_NE(inDialog("chargeDialog"), nullptr);
    auto* description = inDialog<QLineEdit>("chargeDescription");
    auto* amount = inDialog<QLineEdit>("chargeAmount");
    auto* submit = inDialog<QPushButton>("chargeSubmit");
    auto* error = inDialog<QLabel>("chargeError");

    // Both fields are wrong at once, and the message is about the description: it is checked
    // first, and spaces alone count as empty.
    QTest::keyClicks(description, "   ");
    QTest::keyClicks(amount, "abc");
    QTest::mouseClick(submit, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(error->text(), "Veuillez saisir un libellé.");
    description->setText("Sèche-cheveux");
    // The text "nan" can parse as a number, and NaN is neither below nor equal to zero, so a plain
    // test for zero or less would let it through.
    for (const char* bad : {"", "0", "-5", "nan"}) {
        amount->setText(bad);
        QTest::mouseClick(submit, Qt::LeftButton);
        drainEvents();
        EXPECT_EQ(error->text(), "Veuillez saisir un montant valide.") << bad;
    }
    EXPECT_TRUE(storedChargeLabels().isEmpty());

    inDialog<QComboBox>("chargeCategory")->setCurrentIndex(1);  // Variable
    inDialog<QComboBox>("chargeType")->setCurrentIndex(3);      // Équipement
    // A comma is accepted as the decimal separator: this is stored as 1250.5.
    amount->setText("1250,5");
    QTest::mouseClick(submit, Qt::LeftButton);
    // The overlay goes away after a successful write, so the field pointers taken above must not
    // be used from here on.
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    const auto stored = runTask(db->collection("charges").get()).docs();
    ASSERT_EQ(stored.size(), 1u);
    const ChargeModel charge = ChargeModel::fromFirestore(stored.front());
    EXPECT_EQ(charge.label(), "Sèche-cheveux");
    EXPECT_EQ(charge.category(), "Variable");
    EXPECT_EQ(charge.type(), "Équipement");
    EXPECT_EQ(charge.amount(), 1250.5);
    // The charge takes the month on screen, December 2025, although the clock says January 2026.
    EXPECT_EQ(charge.month(), 12);
    EXPECT_EQ(charge.year(), 2025);
    // Nothing is clicked after the dialog closes: the screen has to show the new charge by itself.
    ASSERT_TRUE(waitUntil([&] { return shownCharges() == QStringList{"Sèche-cheveux"}; }));
}

TEST_F(FinancesScreenTest, AFailedAddKeepsTheDialogAndWhatWasTyped) {
    openSalon();
    ASSERT_NE(openFinances(), nullptr);
    ASSERT_TRUE(waitLoaded());
    click("financesAdd");
    inDialog<QLineEdit>("chargeDescription")->setText("Loyer");
    inDialog<QLineEdit>("chargeAmount")->setText("8000");
    // Armed once the month has loaded, so the failure is met by the write and not by the screen's
    // own read of charges.
    backend().failNext("charges", "permission-denied");
    QTest::mouseClick(inDialog<QPushButton>("chargeSubmit"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return inDialog<QLabel>("chargeError")->isVisible(); }));
    EXPECT_TRUE(inDialog<QLabel>("chargeError")->text().contains("permission-denied"));
    EXPECT_EQ(inDialog<QLineEdit>("chargeDescription")->text(), "Loyer");
    EXPECT_EQ(inDialog<QLineEdit>("chargeAmount")->text(), "8000");
    // The button has to be usable again after the failure, so the owner can send the same values
    // once more.
    EXPECT_TRUE(inDialog<QPushButton>("chargeSubmit")->isEnabled());
    EXPECT_TRUE(storedChargeLabels().isEmpty());
}

TEST_F(FinancesScreenTest, DeletingAChargeAsksFirst) {
    // Created on the 2nd by default, against the 5th for the other one, so this charge is row 1
    // and Électricité is row 0.
    putCharge("Loyer", 1, 2026, 8000);
    putCharge("Électricité", 1, 2026, 900, {{"createdAt", utc(2026, 1, 5)}});
    openSalon();
    ASSERT_NE(openFinances(), nullptr);
    ASSERT_TRUE(waitLoaded());
    ChargeList* list = screen->chargeList();
    const auto pressDelete = [&](int row) {
        // The delete button is an area within a row and is reached by its rectangle, so the click
        // goes to the viewport, at the centre of that rectangle.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->deleteButtonRect(row).center());
        drainEvents();
    };

    pressDelete(0);  // Électricité, the newest
    ASSERT_NE(dialog(), nullptr);
    QTest::mouseClick(dialogButton("Annuler"), Qt::LeftButton);
    drainEvents();
    // Cancelling leaves both charges stored. The sort compares character codes, which puts É after
    // L.
    EXPECT_EQ(storedChargeLabels(), (QStringList{"Loyer", "Électricité"}));

    pressDelete(0);
    QTest::mouseClick(dialogButton("Supprimer"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return storedChargeLabels() == QStringList{"Loyer"}; }));
    // The store changes first and the screen afterwards, so each gets its own wait.
    ASSERT_TRUE(waitUntil([&] { return shownCharges() == QStringList{"Loyer"}; }));
    // The total drops from 8900 to 8000 along with the row.
    EXPECT_EQ(card("financesChargesCard"), "8000 MAD");
}

TEST_F(FinancesScreenTest, StoredWordsShowAsStoredAndDefaultsReadAsVariableAndOther) {
    // Written without putCharge(), which would fill in the category and type that this document
    // has to lack.
    put("charges/bare", {{"salonId", "s1"}, {"label", "Divers"}, {"amount", 10}, {"month", 1}, {"year", 2026},
                         {"createdAt", utc(2026, 1, 3)}});
    openSalon();
    ASSERT_NE(openFinances(), nullptr);
    ASSERT_TRUE(waitLoaded());
    // An assertion and not an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(screen->charges().size(), 1);
    EXPECT_EQ(screen->charges().front().category(), "Variable");
    EXPECT_EQ(screen->charges().front().type(), "Autre");
}

}  // namespace
