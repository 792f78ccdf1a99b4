// The booking dialog on the signed-in owner's salon: what it offers, how it marks hours and
// days, and its submission with the WhatsApp check, failures and repeated presses.

#include "app/core/providers/service_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/core/services/whatsapp_otp_service.h"
#include "app/ui/appointments/appointments_screen.h"
#include "app/ui/appointments/whatsapp_otp_dialog.h"
#include "app/ui/booking/booking_cards.h"
#include "app/ui/booking/booking_date_picker.h"
#include "app/ui/booking/booking_dialog.h"
#include "app/ui/dashboard/dashboard_screen.h"
#include "app/ui/kit/full_height_list_view.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_theme.h"
#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/reading_order.h"
#include "booking_fixtures.h"
#include "failing_commits.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"
#include "support/gate.h"

#include <QComboBox>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>

using namespace dashboard_testing;
using ui_testing::readsLeftToRight;
using booking_testing::FailingCommits;
using booking_testing::texts;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// Builds a service as the salon document stores it. The extra keys are copied last, so they add to
// the four basic ones or replace them.
Map serviceMap(const char* name, const char* category, int minutes, double price, Map extra = {}) {
    Map s{{"name", name}, {"category", category}, {"duration", int64_t(minutes)}, {"price", price}};
    for (auto& [k, v] : extra) s[k] = v;
    return s;
}

// Open from 09:00 to 19:00 but on Sundays, and closed on Monday 9 March.
Map salonKeys() {
    Map week;
    // The opening hours are keyed by the French day names.
    for (const char* day : {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"})
        week[day] = Map{{"isOpen", true}, {"open", "09:00"}, {"close", "19:00"}};
    // A closed day carries no hours at all.
    week["dimanche"] = Map{{"isOpen", false}};
    Array services;
    services.emplace_back(serviceMap("Coupe", "Coiffure", 30, 150));
    services.emplace_back(serviceMap("Brushing", "Coiffure", 45, 120));
    // Five services in one category, one more than the four cards shown before "see all" is
    // pressed.
    for (const char* name : {"Pose gel", "Nail art", "Manucure", "Pédicure", "Vernis"})
        services.emplace_back(serviceMap(name, "Ongles", 40, 100));
    // Reserved for one client through `visibleTo`, so it must stay out of both the cards and the
    // count of services.
    services.emplace_back(serviceMap("Privé", "Coiffure", 30, 500, {{"visibleTo", texts({"client-1"})}}));
    Array packs;
    packs.emplace_back(Map{{"name", "Pack mariée"}, {"services", texts({"Coupe", "Brushing"})}, {"price", 250.0}});
    // A pack without a name that also lists a service the salon does not have. It is still
    // offered, under the plain title "Pack".
    packs.emplace_back(Map{{"services", texts({"Manucure", "Inconnu"})}, {"price", 90.0}});
    return {{"workingHours", week}, {"closedDates", texts({"2026-03-09"})}, {"services", services},
            {"servicePacks", packs}};
}

// Runs the real booking dialog against the dashboard test world, with the two WhatsApp functions
// answered by this class. Tests steer those answers through the fields below, open the dialog, use
// its controls by name, and read the stored appointments back. The sign that the dialog is open is
// that its body can be found in the window.
class BookingDialogTest : public DashboardWorld {
protected:
    BookingDialogTest() {
        // Friday 6 March 2026, noon: the same day on the device and in the salon.
        clock.setNow(utcTime(2026, 3, 6, 12));
        functions::Functions::setInstance(&functionsClient);
        // The member coroutine does the waiting and this lambda just returns its task, so no
        // suspended code depends on the lambda.
        functionsBackend.registerHandler("requestWhatsappOtp", [this](const Map& data, const functions::CallContext&) {
            return answerRequest(data);
        });
        functionsBackend.registerHandler("verifyWhatsappOtp", [this](const Map&, const functions::CallContext&) {
            return answerVerification();
        });
    }
    ~BookingDialogTest() override {
        // A test may end with a request still at the gate. It is finished here, while the members
        // it uses exist.
        gate.release();
        drainEvents();
        // The failing client is a member of this class and goes before the base class is torn
        // down, so the global pointer goes back to the world's own client first.
        firestore::Firestore::setInstance(db.get());
        functions::Functions::setInstance(nullptr);
    }

    // From now on the writers' client fails commits on demand; the providers keep their own.
    FailingCommits& failWrites() {
        // Wraps the existing backend, so what is written through the new client lands in the same
        // data that the providers read.
        m_failing = std::make_shared<FailingCommits>(db->backend());
        m_failingDb = std::make_unique<firestore::Firestore>(m_failing);
        firestore::Firestore::setInstance(m_failingDb.get());
        container.invalidate(databaseServiceProvider);  // the dialog's service writes through it
        // The reference holds until the next call of this method, which replaces the wrapper.
        return *m_failing;
    }

    QCoro::Task<Map> answerRequest(Map data) {
        // Noted before the wait, so `requests` counts a held request as well.
        requests << data.at("whatsapp").toString();
        if (holdRequests) co_await gate.wait();
        // Thrown after the gate, so a refusal can be delayed like an answer.
        if (requestRefusal) throw *requestRefusal;
        co_return requestAnswer;
    }
    // Accepts whatever code was typed unless `codesRejected` is set, as these tests are about the
    // booking and not about the code.
    QCoro::Task<Map> answerVerification() {
        if (codesRejected) throw async::CloudError("invalid-argument", "Code incorrect.");
        co_return Map{{"ok", true}};
    }
    // What the appointments screen hands over: the world's clock and the server's code check.
    BookingTools tools() { return {clock, {whatsapp_otp::requestCode, whatsapp_otp::verifyCode}}; }

    void openSalonWithTeam() {
        openSalon(salonKeys());
        // Nadia alone performs the cut and the brushing, Sara the manicure, and nobody the
        // pedicure. The tests on members and automatic assignment rely on this split.
        putMember("m1", "Nadia", {"Coupe", "Brushing"});
        putMember("m2", "Sara", {"Manucure"});
        putMember("m3", "Yasmine", {}, false);
        keep(ownerTeamProvider);
        // The dialog derives its members and free hours from the team, so the three must have
        // arrived before a test opens it.
        dataWhen(ownerTeamProvider, [](const auto& team) { return team.size() == 3; });
    }
    // Returns while the dialog is still open. The task goes to finish() later, which yields true
    // after a booking and false after a plain close.
    QCoro::Task<bool> open() {
        QCoro::Task<bool> task = showBookingDialog(&window, container, tools());
        waitUntil([&] { return body() != nullptr; });
        return task;
    }
    BookingDialogBody* body() const { return window.findChild<BookingDialogBody*>(); }
    template <class W = QWidget>
    W* find(const QString& name) const {
        // Null when the dialog is closed or has no such control, so a test can check that a field
        // is absent.
        return body() ? body()->findChild<W*>(name) : nullptr;
    }
    // Unlike find(), this needs an open dialog.
    QList<BookingChoiceCard*> cards(const QString& kind) const {
        return body()->findChildren<BookingChoiceCard*>(kind);
    }
    QStringList cardNames(const QString& kind) const {
        QStringList names;
        for (auto* card : cards(kind)) names << card->name();
        return names;
    }
    // A missing card fails the test here and gives null, which tap() then refuses as well.
    BookingChoiceCard* card(const QString& kind, const QString& name) const {
        for (auto* c : cards(kind))
            if (c->name() == name) return c;
        ADD_FAILURE() << "no card " << name.toStdString();
        return nullptr;
    }
    // Clicks a control of the dialog, scrolled into view first as the owner would.
    void tap(QWidget* w) {
        // This assertion leaves tap() alone; the calling test goes on.
        ASSERT_NE(w, nullptr);
        // Controls outside the scroll area, such as the close button, are clicked where they
        // stand.
        if (auto* scroll = window.findChild<QScrollArea*>("dialogScroll"); scroll && scroll->isAncestorOf(w))
            scroll->ensureWidgetVisible(w);
        QTest::mouseClick(w, Qt::LeftButton);
        drainEvents();
    }
    // Looks the card up by name at each press, so no pointer is kept while a choice redraws the
    // cards.
    void tapService(const QString& name) { tap(card("serviceCard", name)); }
    QStringList chips() const {
        QStringList names;
        for (auto* chip : body()->findChildren<Chip*>("categoryChip")) names << chip->text();
        return names;
    }
    // Null for an unknown chip without failing by itself; tap() reports it.
    Chip* chip(const QString& text) const {
        for (auto* c : body()->findChildren<Chip*>("categoryChip"))
            if (c->text() == text) return c;
        return nullptr;
    }
    // Chooses an entry of a drop-down as the owner does.
    void choose(const QString& comboName, const QString& text) {
        auto* combo = find<QComboBox>(comboName);
        ASSERT_NE(combo, nullptr) << comboName.toStdString();
        // The whole text has to match: "14h" is not found once that hour reads "14h —
        // indisponible".
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Setting the index in code does not emit `activated`, which Qt keeps for a choice by the
        // user, so it is emitted by hand.
        emit combo->activated(index);
        drainEvents();
    }
    QStringList comboTexts(const QString& comboName) const {
        QStringList out;
        auto* combo = find<QComboBox>(comboName);
        for (int i = 0; combo && i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
    // Row 0 is the opening hour, so row 2 is 11h. The cast relies on the combo box using a
    // standard item model, as Qt gives it by default.
    bool hourEnabled(int row) const {
        auto* model = static_cast<QStandardItemModel*>(find<QComboBox>("bookingHour")->model());
        return model->item(row)->flags().testFlag(Qt::ItemIsEnabled);
    }
    QPushButton* createButton() const { return find<QPushButton>("createAppointment"); }
    void type(const QString& field, const QString& text) {
        auto* edit = find<QLineEdit>(field);
        ASSERT_NE(edit, nullptr);
        // Cleared first, so a second call replaces the old text and does not add to it.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void pressCreate() { tap(createButton()); }
    FloatingMessage* floating() { return FloatingMessage::current(&window); }
    // Reads the stored appointments of one day, by default the Friday the clock stands on, so the
    // tests check the data and not what the screen shows.
    QList<AppointmentModel> booked(const QDate& day = QDate(2026, 3, 6)) {
        return runTask(DatabaseService().getSalonAppointmentsForDate("s1", utcTime(day.year(), day.month(), day.day())));
    }
    // The result of the dialog's task once it has ended.
    bool finish(QCoro::Task<bool> task) {
        // The body goes first and the result is read afterwards, so a dialog that stays open shows
        // up here.
        waitUntil([&] { return body() == nullptr; });
        return runTask(std::move(task));
    }

    functions::EmbeddedBackend functionsBackend;
    // Refers to the backend, so it must stay declared after it.
    functions::Functions functionsClient{functionsBackend};
    Map requestAnswer{{"sent", false}};  // no code needed unless a test says otherwise
    // When set, the request for a code fails with this error and no code dialog opens.
    std::optional<async::CloudError> requestRefusal;
    bool codesRejected = false;
    // Keeps a request waiting at the gate, which holds the booking in progress.
    bool holdRequests = false;
    // One entry for each code asked for, with the number as the function received it.
    QStringList requests;
    testing_support::Gate gate;

private:
    std::shared_ptr<FailingCommits> m_failing;
    std::unique_ptr<firestore::Firestore> m_failingDb;
};

TEST_F(BookingDialogTest, OffersTheBookableServicesByCategoryWithThePacks) {
    openSalonWithTeam();
    auto task = open();
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(window.findChild<QLabel*>("dialogTitle")->text(), "Nouveau rendez-vous");
    EXPECT_EQ(find<QLabel>("bookingClientNameLabel")->text(), "Nom du client");
    EXPECT_EQ(find<QLineEdit>("bookingWhatsapp")->placeholderText(), "+212612345678");
    EXPECT_EQ(chips(), (QStringList{"Tous", "Coiffure", "Ongles"}));
    EXPECT_TRUE(chip("Tous")->isSelected());
    EXPECT_EQ(cardNames("packCard"), (QStringList{"Pack mariée", "Pack"}));
    // The manicure takes 40 minutes and the total is 70, so the service the salon does not know
    // counts for 30.
    EXPECT_EQ(card("packCard", "Pack")->findChild<QLabel*>("choiceDetails")->text(),
              "2 services · 70min · " + bidi::isolateLtr(CurrencyHelper::format(90, "MAD")));
    // "Privé" is reserved for one client: never offered here.
    EXPECT_EQ(cardNames("serviceCard"), (QStringList{"Coupe", "Brushing", "Pose gel", "Nail art"}));
    EXPECT_EQ(card("serviceCard", "Coupe")->findChild<QLabel*>("choiceDetails")->text(),
              "30min · " + bidi::isolateLtr(CurrencyHelper::format(150, "MAD")));
    // Two hair services and five nail services make 7; the reserved one is not counted.
    EXPECT_EQ(find<QPushButton>("bookingSeeAll")->text(), "Voir tous les services (7)");
    EXPECT_EQ(find<QPushButton>("bookingDate")->text(), QLocale().toString(QDate(2026, 3, 6), "ddd d MMM yyyy"));
    // The field starts at the opening hour, although the clock stands at noon.
    EXPECT_EQ(find<QComboBox>("bookingHour")->currentText(), "09h");
    // Both ends are included: 9 to 19 makes 11 entries.
    EXPECT_EQ(comboTexts("bookingHour").size(), 11);  // 09h to 19h
    EXPECT_EQ(find<QComboBox>("bookingMinute")->currentText(), "00");
    // The member field does not exist before a service is chosen, and neither can a booking be
    // created.
    EXPECT_EQ(find<QComboBox>("bookingMember"), nullptr);
    EXPECT_FALSE(createButton()->isEnabled());

    tap(chip("Ongles"));
    EXPECT_TRUE(chip("Ongles")->isSelected());
    // Packs belong to no single category, so they show under "Tous" alone.
    EXPECT_TRUE(cards("packCard").isEmpty());
    // Four of the five nail services, until "see all" is pressed.
    EXPECT_EQ(cardNames("serviceCard").size(), 4);
    tap(find<QPushButton>("bookingSeeAll"));
    EXPECT_EQ(cardNames("serviceCard"), (QStringList{"Pose gel", "Nail art", "Manucure", "Pédicure", "Vernis"}));
    EXPECT_EQ(find<QPushButton>("bookingSeeAll")->text(), "Voir moins");
    tap(chip("Tous"));
    EXPECT_EQ(cardNames("packCard").size(), 2);
    window.findChild<QWidget*>("dialogCloseButton")->setFocus();
    tap(window.findChild<QWidget*>("dialogCloseButton"));
    // Closing without a booking gives false.
    EXPECT_FALSE(finish(std::move(task)));
}

TEST_F(BookingDialogTest, WithoutABookableServiceAnOrangeMessageOpensNothing) {
    Map keys = salonKeys();
    Array reserved;
    // An empty `visibleTo` still marks the service as reserved, so the salon has nothing to offer
    // here.
    reserved.emplace_back(serviceMap("Privé", "Coiffure", 30, 500, {{"visibleTo", Array{}}}));
    keys["services"] = reserved;
    openSalon(keys);
    // Run directly and not through open(), which would wait for a body that never appears.
    EXPECT_FALSE(runTask(showBookingDialog(&window, container, tools())));
    EXPECT_EQ(body(), nullptr);
    ASSERT_NE(floating(), nullptr);
    EXPECT_EQ(floating()->text(), "Ajoutez d'abord des services dans la section Salon.");
    EXPECT_EQ(floating()->colour(), AppColors::warning);
}

TEST_F(BookingDialogTest, ChoicesRedrawTheCardsTheHoursAndTheMemberField) {
    openSalonWithTeam();
    book([] {
        // Nadia is taken from 9:00 for 120 minutes, hence until 11:00.
        auto f = appointment("busy", utcTime(2026, 3, 6, 9));
        f.durationMinutes = 120;
        f.assignedMemberId = "m1";
        return f;
    }());
    auto task = open();
    tapService("Coupe");
    EXPECT_TRUE(card("serviceCard", "Coupe")->isSelected());
    EXPECT_TRUE(cards("packCard").isEmpty()) << "packs hide once a service is chosen";
    // Nadia alone does the cut and is busy from 9:00 to 11:00; the field still shows the 9 chosen.
    const QStringList hours = comboTexts("bookingHour");
    // The hours 9 and 10 fall in her appointment and 11 begins when it ends, so 11 is the first
    // one free.
    EXPECT_EQ(hours.mid(0, 3), (QStringList{"09h — indisponible", "10h — indisponible", "11h"}));
    EXPECT_FALSE(hourEnabled(1));
    EXPECT_TRUE(hourEnabled(2));
    EXPECT_EQ(find<QComboBox>("bookingHour")->currentText(), "09h — indisponible");
    // The list holds just the members who perform the service, after the entry for no member.
    EXPECT_EQ(comboTexts("bookingMember"), (QStringList{"Non assigné", "Nadia"}));
    EXPECT_EQ(find<QLabel>("bookingNoQualified"), nullptr);
    choose("bookingMember", "Nadia");
    EXPECT_EQ(body()->form().selectedMember(), QStringLiteral("m1"));

    tapService("Brushing");
    // With two services the choice of a member gives way to automatic assignment.
    EXPECT_EQ(find<QComboBox>("bookingMember"), nullptr);
    // 30 and 45 minutes make 75, and 150 and 120 make 270.
    EXPECT_EQ(find<QLabel>("bookingSummary")->text(), "2 services · 75min · " + bidi::isolateLtr(CurrencyHelper::format(270, "MAD")));
    EXPECT_NE(find<QWidget>("bookingAutoAssign"), nullptr);
    // A second press removes the service, and the member field comes back with Nadia's earlier
    // choice gone.
    tapService("Brushing");
    EXPECT_EQ(find<QComboBox>("bookingMember")->currentText(), "Non assigné") << "a change of services clears the member";

    // Nobody performs the pedicure.
    tapService("Coupe");
    tap(chip("Ongles"));
    tap(find<QPushButton>("bookingSeeAll"));
    tapService("Pédicure");
    EXPECT_EQ(comboTexts("bookingMember"), QStringList{"Non assigné"});
    EXPECT_EQ(find<QLabel>("bookingNoQualified")->text(), "Aucun employé qualifié pour ce service.");
    // A service nobody performs can still be booked, without a member.
    EXPECT_TRUE(createButton()->isEnabled());
}

// At the window's least size, under the program's own look, in each direction: marking hours
// "unavailable" or pressing "Créer" moves nothing the owner is looking at, and in Arabic the
// amounts and the example number read as written.
TEST_F(BookingDialogTest, TheBodyKeepsItsMarginsItsHourFieldAndItsPlaceThroughRedrawsAndARefusedCreate) {
    // The margins and widths below depend on the style sheet, which the other tests run without.
    applyTheme(*qApp);
    window.resize(1024, 700);
    clock.setNow(utcTime(2026, 3, 11, 12));  // a Wednesday: the longest day name in Arabic
    openSalonWithTeam();
    book([] {
        auto f = appointment("busy", utcTime(2026, 3, 11, 9));
        f.durationMinutes = 120;
        f.assignedMemberId = "m1";
        return f;
    }());
    for (const char* code : {"fr", "en", "ar"}) {
        // Texts, date format and direction are set before the dialog opens, because it is built
        // from them.
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load(code));
        QLocale::setDefault(QLocale(QString::fromLatin1(code)));
        QApplication::setLayoutDirection(QLatin1String(code) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        auto task = open();
        auto* scroll = window.findChild<QScrollArea*>("dialogScroll");
        ASSERT_NE(scroll, nullptr);
        // Measured before any hour is marked, since the longer "unavailable" entries could widen
        // the field.
        const int hourWidth = find<QComboBox>("bookingHour")->width();
        // The body's own margins on both sides, the scroll bar's side included.
        const auto margins = [&] {
            // The right edge of a QRect is its left plus its width less 1, hence the extra 1. In a
            // view 500 wide, a body at 24 and 452 wide ends at 475, and 500 - 1 - 475 gives 24.
            const QRect shown(body()->mapTo(scroll->viewport(), QPoint()), body()->size());
            return std::pair{shown.left(), scroll->viewport()->width() - 1 - shown.right()};
        };
        const auto [left, right] = margins();
        EXPECT_EQ(left, 24) << code;
        EXPECT_EQ(right, 24) << code;

        tapService("Coupe");  // Nadia is busy from 9:00 to 11:00: two hours are marked unavailable
        // Without a marked hour the two comparisons that follow would prove nothing.
        ASSERT_FALSE(hourEnabled(0));
        EXPECT_EQ(find<QComboBox>("bookingHour")->width(), hourWidth) << code;
        EXPECT_EQ(margins(), std::pair(left, right)) << code;

        // A number the check refuses: disabling the pressed button while it is checked moves
        // nothing, and the dialog stays where the owner scrolled it.
        type("bookingWhatsapp", "12");
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
        const int place = bar->value();
        // At position 0 a jump back to the top would go unnoticed, so the content has to be taller
        // than the view.
        ASSERT_GT(place, 0);
        pressCreate();
        ASSERT_NE(floating(), nullptr);
        if (QLatin1String(code) == QLatin1String("ar")) {
            // Amounts and the example number keep their reading order inside Arabic text.
            const QString details = card("serviceCard", "Coupe")->findChild<QLabel*>("choiceDetails")->text();
            EXPECT_TRUE(readsLeftToRight(details, "150 MAD", body()->font())) << details.toStdString();
            EXPECT_TRUE(readsLeftToRight(floating()->text(), "+212612345678", body()->font()))
                << floating()->text().toStdString();
        }
        // Removed by hand, so that the next language does not find this round's message.
        delete floating();
        EXPECT_EQ(bar->value(), place) << code;
        EXPECT_TRUE(createButton()->isEnabled());

        tap(window.findChild<QWidget*>("dialogCloseButton"));
        EXPECT_FALSE(finish(std::move(task)));
        // Destroys what waits for deletion, so the searches by name in the next round cannot meet
        // the old dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AppLocalizations::setCurrent(nullptr);
    // Theme, locale, language and direction are global to the process. Other tests compare dates
    // written in French, so French becomes the default again.
    QLocale::setDefault(QLocale(QLocale::French));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    qApp->setStyleSheet(QString());
}

TEST_F(BookingDialogTest, TheSixthServiceIsRefusedWithARedMessage) {
    openSalonWithTeam();
    auto task = open();
    // The first four cards do not include the manicure and the pedicure, which this test presses.
    tap(find<QPushButton>("bookingSeeAll"));
    // Fills the selection up to its limit of five.
    for (const char* name : {"Coupe", "Brushing", "Pose gel", "Nail art", "Manucure"}) tapService(name);
    tapService("Pédicure");
    EXPECT_FALSE(card("serviceCard", "Pédicure")->isSelected());
    ASSERT_NE(floating(), nullptr);
    EXPECT_EQ(floating()->text(), "Maximum 5 prestations par réservation. Créez une seconde réservation pour plus.");
    EXPECT_EQ(floating()->colour(), AppColors::danger);
    EXPECT_EQ(body()->form().selectedServices().size(), 5);
}

TEST_F(BookingDialogTest, TheDatePickerRefusesClosedDaysAndAChosenDayBringsItsAppointments) {
    openSalonWithTeam();
    book([] {
        // Tuesday from 14:00 to 15:00, on a day the dialog does not show when it opens.
        auto f = appointment("tuesday", utcTime(2026, 3, 10, 14));
        f.durationMinutes = 60;
        f.assignedMemberId = "m1";
        return f;
    }());
    auto task = open();
    // The cut ties the free hours to Nadia, who alone performs it and who has the appointment on
    // Tuesday.
    tapService("Coupe");
    tap(find<QPushButton>("bookingDate"));
    // A guarded pointer, because the picker may be destroyed once a day is accepted; it then turns
    // null.
    QPointer<BookingCalendar> calendar = window.findChild<BookingCalendar*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().language(), QLocale::French);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 6));
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 5)) << "yesterday can be chosen";
    // One year after today is the last day offered.
    EXPECT_EQ(calendar->maximumDate(), QDate(2027, 3, 6));
    EXPECT_FALSE(calendar->isSelectable(QDate(2026, 3, 8))) << "a Sunday";
    EXPECT_FALSE(calendar->isSelectable(QDate(2026, 3, 9))) << "a closed date";
    EXPECT_TRUE(calendar->isSelectable(QDate(2026, 3, 10)));

    // The signal is emitted directly, past the calendar's own handling of the mouse, so the picker
    // has to refuse the closed day itself.
    emit calendar->clicked(QDate(2026, 3, 8));
    drainEvents();
    EXPECT_TRUE(calendar && calendar->isVisible()) << "a closed day does nothing";
    emit calendar->clicked(QDate(2026, 3, 10));
    // The chosen day is taken over with a delay, so the test waits for the form to hold it.
    waitUntil([&] { return body()->form().selectedDate() == QDate(2026, 3, 10); });
    EXPECT_TRUE(!calendar || !calendar->isVisible());
    EXPECT_EQ(find<QPushButton>("bookingDate")->text(), QLocale().toString(QDate(2026, 3, 10), "ddd d MMM yyyy"));
    // The list starts at 9, so index 5 is 14h, the hour of the appointment on that day.
    EXPECT_EQ(comboTexts("bookingHour").at(5), "14h — indisponible");
}

TEST_F(BookingDialogTest, ASingleBookingIsWrittenAndClosesTheDialog) {
    openSalonWithTeam();
    auto task = open();
    // The spaces around the name must be gone in the stored contact.
    type("bookingClientName", "  Leila Tazi ");
    tapService("Coupe");
    choose("bookingMember", "Nadia");
    choose("bookingHour", "14h");
    choose("bookingMinute", "35");
    pressCreate();
    EXPECT_TRUE(finish(std::move(task)));
    const QList<AppointmentModel> stored = booked();
    ASSERT_EQ(stored.size(), 1);
    const AppointmentModel& a = stored.front();
    EXPECT_EQ(a.serviceName(), "Coupe");
    EXPECT_EQ(a.dateTime(), utcTime(2026, 3, 6, 14, 35));
    EXPECT_EQ(a.assignedMemberName(), QStringLiteral("Nadia"));
    // Without a number the client id stays empty; a booking with a verified number gets "walk-in"
    // instead.
    EXPECT_EQ(a.clientId(), "");
    // The name is kept in the private contact document. Comparing the whole map also shows that no
    // phone entry was written.
    EXPECT_EQ(get("appointments/" + a.id() + "/private/contact"), (Map{{"clientName", "Leila Tazi"}}));
    EXPECT_TRUE(requests.isEmpty()) << "no number, no code";
}

TEST_F(BookingDialogTest, ANumberNotInInternationalFormIsRefusedBeforeAnyCode) {
    openSalonWithTeam();
    auto task = open();
    tapService("Coupe");
    // Just the space after the prefix makes this number invalid; spaces at the two ends would be
    // trimmed.
    type("bookingWhatsapp", "+212 612345678");
    pressCreate();
    ASSERT_NE(floating(), nullptr);
    EXPECT_EQ(floating()->text(), "Format WhatsApp invalide (ex. " + bidi::isolateLtr("+212612345678") + ").");
    EXPECT_EQ(floating()->colour(), AppColors::danger);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(booked().isEmpty());
    EXPECT_NE(body(), nullptr);
    EXPECT_TRUE(createButton()->isEnabled());
}

TEST_F(BookingDialogTest, ACancelledCodeCheckWritesNothingAndKeepsTheDialog) {
    openSalonWithTeam();
    // An empty answer has no `sent` key, which opens the code dialog.
    requestAnswer = {};  // a code was sent
    auto task = open();
    tapService("Coupe");
    type("bookingWhatsapp", " +212612345678 ");
    pressCreate();
    auto* otp = window.findChild<WhatsappOtpDialog*>();
    ASSERT_NE(otp, nullptr);
    EXPECT_FALSE(createButton()->isEnabled()) << "disabled while the code is awaited";
    tap(otp->findChild<QPushButton*>("otpCancel"));
    // The button comes back once the check has ended, so the messages and the data can be examined
    // from here on.
    waitUntil([&] { return createButton()->isEnabled(); });
    // The spaces typed around the number did not reach the function.
    EXPECT_EQ(requests, QStringList{"+212612345678"});
    ASSERT_NE(floating(), nullptr);
    EXPECT_EQ(floating()->text(), "Vérification WhatsApp annulée. Réessayez ou laissez le champ vide.");
    EXPECT_TRUE(booked().isEmpty());
    // Just the name agrees with the chosen service here, so the form recognises a selected service
    // by its name.
    EXPECT_TRUE(body()->form().isSelected(serviceMap("Coupe", "", 0, 0)));
}

// A check that cannot go on for now keeps its own reason in view: no message inviting a new
// try is laid over it.
TEST_F(BookingDialogTest, ACodeCheckThatFailedLeavesItsReasonShown) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Empty where the request itself is refused and no code dialog appears.
        std::function<void()> act;  // in the code dialog, once it is open
        QString reason;
    };
    const auto typeWrongCodeFiveTimes = [this] {
        for (int attempt = 0; attempt < WhatsappOtpDialog::kMaxFailedAttempts; ++attempt) {
            // Looked up at each attempt; a dialog that closed before the last one stops the loop
            // here.
            auto* otp = window.findChild<WhatsappOtpDialog*>();
            ASSERT_NE(otp, nullptr) << "attempt " << attempt;
            // The sixth digit starts the check. The rejection empties the boxes, which makes room
            // for the next attempt.
            for (int i = 0; i < WhatsappOtpDialog::kDigits; ++i)
                QTest::keyClicks(otp->findChild<QLineEdit*>(QStringLiteral("otpBox%1").arg(i)), "7");
            drainEvents(6);
        }
    };
    const Case cases[] = {
        {"FiveWrongCodes", [this] { requestAnswer = {}; codesRejected = true; }, typeWrongCodeFiveTimes,
         "Trop de tentatives échouées."},
        {"NoMoreCodesThisHour",
         [this] {
             requestRefusal = async::CloudError("resource-exhausted",
                                                "Trop de codes demandés pour ce numéro. Réessayez dans 42 minutes.");
         },
         [] {}, "Trop de codes demandés pour ce numéro. Réessayez dans 42 minutes."},
    };
    // Opened once for both cases, so each round has to leave the world as it found it.
    openSalonWithTeam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        auto task = open();
        tapService("Coupe");
        type("bookingWhatsapp", "+212612345678");
        pressCreate();
        c.act();
        waitUntil([&] { return createButton()->isEnabled(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.findChild<WhatsappOtpDialog*>(), nullptr);
        ASSERT_NE(floating(), nullptr);
        // A cancelled check puts up an invitation to try again; a failed one must leave this
        // reason alone.
        EXPECT_EQ(floating()->text(), c.reason);
        EXPECT_EQ(floating()->colour(), AppColors::danger);
        EXPECT_TRUE(booked().isEmpty());
        window.findChild<QWidget*>("dialogCloseButton")->setFocus();
        tap(window.findChild<QWidget*>("dialogCloseButton"));
        EXPECT_FALSE(finish(std::move(task)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Back to the defaults, or the rejected codes of the first case would carry over into the
        // next.
        requestAnswer = {{"sent", false}};
        requestRefusal.reset();
        codesRejected = false;
    }
}

TEST_F(BookingDialogTest, AFailedChainWritesNothingShowsTheErrorAndTheRetryNeedsNoNewCode) {
    openSalonWithTeam();
    // Called once the salon and the team are stored and before the dialog opens, so the failing
    // client is in place for the dialog's writes.
    FailingCommits& failing = failWrites();
    auto task = open();
    tapService("Coupe");
    tapService("Brushing");
    type("bookingWhatsapp", "+212612345678");
    // Set just before the press, so that the booking's commit is the one that fails; the retry
    // then goes through.
    failing.failures = 1;
    pressCreate();
    waitUntil([&] { return find<QLabel>("bookingError")->isVisible(); });
    EXPECT_EQ(find<QLabel>("bookingError")->text(), "Le rendez-vous n'a pas été créé : Service indisponible");
    // Neither of the two appointments is there: a failed chain leaves no first half behind.
    EXPECT_TRUE(booked().isEmpty());
    EXPECT_EQ(body()->form().selectedServices().size(), 2) << "the choices stay";
    // The form remembers the number that passed the check, which is why the second press sends no
    // further request.
    EXPECT_EQ(body()->form().verifiedNumber(), QStringLiteral("+212612345678"));
    EXPECT_TRUE(createButton()->isEnabled());

    pressCreate();
    EXPECT_TRUE(finish(std::move(task)));
    EXPECT_EQ(requests.size(), 1) << "the number proved before the failure needs no new code";
    const QList<AppointmentModel> chain = booked();
    ASSERT_EQ(chain.size(), 2);
    for (const AppointmentModel& a : chain) {
        EXPECT_EQ(a.clientId(), "walk-in");
        // No member was chosen. Nadia is assigned to both because she performs both services.
        EXPECT_EQ(a.assignedMemberName(), QStringLiteral("Nadia"));
        EXPECT_EQ(get("appointments/" + a.id() + "/private/contact").at("clientPhone"), Value("+212612345678"));
    }
}

TEST_F(BookingDialogTest, NothingClosesTheDialogWhileItBooksAndAFailureKeepsWhatWasChosen) {
    openSalonWithTeam();
    FailingCommits& failing = failWrites();
    // The booking stays in progress at the WhatsApp request, which gives time to try to close the
    // dialog.
    holdRequests = true;
    auto task = open();
    type("bookingClientName", "Leila Tazi");
    tapService("Coupe");
    type("bookingWhatsapp", "+212612345678");
    // Used up after the gate opens, when the booking reaches its commit.
    failing.failures = 1;
    pressCreate();
    ASSERT_TRUE(gate.holding());
    DialogOverlay* overlay = DialogOverlay::topmost(&window);
    ASSERT_NE(overlay, nullptr);
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    drainEvents();
    // The same overlay is still on top, so neither Escape nor the click beside the dialog closed
    // it.
    EXPECT_EQ(DialogOverlay::topmost(&window), overlay);
    EXPECT_FALSE(overlay->findChild<QToolButton*>("dialogCloseButton")->isEnabled());

    gate.release();
    waitUntil([&] { return find<QLabel>("bookingError")->isVisible(); });
    EXPECT_EQ(DialogOverlay::topmost(&window), overlay);
    EXPECT_EQ(find<QLineEdit>("bookingClientName")->text(), "Leila Tazi");
    // After the failure the dialog can be closed again, first by its button and then, as tried
    // below, by Escape.
    EXPECT_TRUE(overlay->findChild<QToolButton*>("dialogCloseButton")->isEnabled());
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_FALSE(finish(std::move(task)));
    EXPECT_TRUE(booked().isEmpty());
}

TEST_F(BookingDialogTest, ADoublePressBooksOnceAndAsksForOneCode) {
    openSalonWithTeam();
    holdRequests = true;
    auto task = open();
    tapService("Coupe");
    type("bookingWhatsapp", "+212612345678");
    pressCreate();
    // The first press disabled the button before the request was answered, so this one has no
    // effect.
    pressCreate();
    EXPECT_FALSE(createButton()->isEnabled());
    EXPECT_TRUE(gate.holding());
    gate.release();
    EXPECT_TRUE(finish(std::move(task)));
    // One code and one appointment: the second press was not kept for later either.
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(booked().size(), 1);
}

// Through the shell: a booking made from the dialog shows in the dashboard's list of today.
TEST_F(BookingDialogTest, ABookingShowsInTheDashboardsListOfToday) {
    openSalonWithTeam();
    auto* shell = new DesktopShell(container);
    // takeCentralWidget() hands the old widget to the caller, so it is deleted here; the window
    // then takes over the shell.
    delete window.takeCentralWidget();
    window.setCentralWidget(shell);
    auto* dashboard = qobject_cast<DashboardScreen*>(shell->sectionView(0));
    ASSERT_NE(dashboard, nullptr);
    waitUntil([&] { return dashboard->isVisible(); });
    // The starting point is an empty list, so the single row awaited below comes from this
    // booking.
    EXPECT_EQ(dashboard->todayRows().rowCount(), 0);

    auto task = open();
    type("bookingClientName", "Leila");
    tapService("Brushing");
    choose("bookingMember", "Nadia");
    choose("bookingHour", "15h");
    pressCreate();
    EXPECT_TRUE(finish(std::move(task)));
    // The dashboard learns of the booking through its own data and not from the dialog, so the row
    // may come after the dialog has closed.
    waitUntil([&] { return dashboard->todayRows().rowCount() == 1; });
    ASSERT_EQ(dashboard->todayRows().rowCount(), 1);
    EXPECT_TRUE(dashboard->todayList()->isVisible());
    const AppointmentModel& shown = dashboard->todayRows().at(0);
    EXPECT_EQ(shown.serviceName(), "Brushing");
    EXPECT_EQ(shown.dateTime(), utcTime(2026, 3, 6, 15));
    EXPECT_EQ(shown.clientName(), QStringLiteral("Leila"));
    EXPECT_EQ(shown.assignedMemberName(), QStringLiteral("Nadia"));
}

// The owner's road: the appointment list of the shell, its new-appointment button, the dialog,
// and the booking as a new row of the list.
TEST_F(BookingDialogTest, TheListsNewAppointmentButtonBooksANewRowOfTheList) {
    openSalonWithTeam();
    // Here the shell lies inside the central widget and outside any layout, so it is sized and
    // shown by hand.
    auto* shell = new DesktopShell(container, central());
    shell->setGeometry(central()->rect());
    shell->show();
    // Entry 2 of the sidebar opens section 2, the appointment list.
    QTest::mouseClick(shell->sidebar()->item(2), Qt::LeftButton);
    drainEvents();
    auto* list = qobject_cast<AppointmentsScreen*>(shell->sectionView(2));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows().rowCount(), 0);

    QTest::mouseClick(list->findChild<QPushButton*>("appointmentsNewButton"), Qt::LeftButton);
    // The button starts the dialog itself, so there is no task to run; its opening and closing are
    // watched through the body.
    ASSERT_TRUE(waitUntil([&] { return body() != nullptr; }));
    type("bookingClientName", "Leila");
    tapService("Coupe");
    tapService("Brushing");
    choose("bookingHour", "16h");
    pressCreate();
    ASSERT_TRUE(waitUntil([&] { return body() == nullptr; }));

    // Two services booked together are stored as two appointments, hence two rows.
    ASSERT_TRUE(waitUntil([&] { return list->rows().rowCount() == 2; }));
    EXPECT_TRUE(list->list()->isVisible());
    // Newest first: the brushing follows the cut, both given to Nadia, who performs them.
    const AppointmentModel& brushing = list->rows().at(0);
    const AppointmentModel& cut = list->rows().at(1);
    EXPECT_EQ(cut.serviceName(), "Coupe");
    EXPECT_EQ(cut.dateTime(), utcTime(2026, 3, 6, 16));
    EXPECT_EQ(brushing.serviceName(), "Brushing");
    // The second service starts when the first ends: 16:00 plus the 30 minutes of the cut gives
    // 16:30.
    EXPECT_EQ(brushing.dateTime(), utcTime(2026, 3, 6, 16, 30));
    for (const AppointmentModel& a : {cut, brushing}) {
        EXPECT_EQ(a.clientName(), QStringLiteral("Leila"));
        EXPECT_EQ(a.assignedMemberName(), QStringLiteral("Nadia"));
    }
    EXPECT_EQ(list->findChild<QLabel*>("appointmentsCount")->text(), "2 total");
}

}  // namespace
