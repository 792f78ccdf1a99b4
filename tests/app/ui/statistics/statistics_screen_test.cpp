// The statistics screen through the shell, on the embedded store: the demo salon in Arabic with
// its figures checked against the stored documents, the period chips, the ranked lists with their
// "see more" dialogs, the month comparison's change, and an input that fails before its first
// value.

#include "app/core/models/order_model.h"
#include "app/core/providers/statistics_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/reading_order.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/full_height_list_view.h"
#include "app/ui/kit/stat_card.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/statistics/ranked_rows.h"
#include "app/ui/statistics/statistics_screen.h"
#include "app/ui/statistics/stats_card.h"
#include "app/ui/statistics/stats_parts.h"
#include "app/ui/theme/app_theme.h"
#include "platform/firestore/write_batch.h"
#include "tools/corvane-admin/seed_demo.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

using namespace dashboard_testing;
using firestore::Map;

namespace {

// Opens the statistics inside the real shell over a store the test fills. The usual order is to
// open the salon, store the documents, open the statistics, then wait for the figures, as they
// arrive asynchronously.
class StatisticsScreenTest : public DashboardWorld {
protected:
    StatisticsScreenTest() {
        // Noon on 18 March 2026 fixes what the periods mean: this month is March and the previous
        // one is February, whatever the day the test runs.
        clock.setNow(utcTime(2026, 3, 18, 12));
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }
    // The shell is deleted here, while the window and the container of the base class still exist,
    // since base parts are destroyed after this body. Events are then drained so that pending
    // replies end. The language and the layout direction belong to the whole process, so they are
    // put back last, once no widget is left to react.
    ~StatisticsScreenTest() override {
        delete window.takeCentralWidget();
        drainEvents();
        AppLocalizations::setCurrent(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Sets both the texts and the direction, as one does not bring the other. It is called before
    // the shell is built, so the widgets start out mirrored.
    static void useArabic() {
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }
    // The demo salon of corvane-admin, seeded around the test's clock into salon s1.
    void seedDemo() {
        // The salon has to be open first: the next line dereferences the provider's value.
        openSalon();
        const SalonModel salon = *container.read(ownerSalonProvider).value();
        const firestore::Firestore& store = *db;
        // Asking a collection for a new document reference creates an id locally and writes
        // nothing, so "_ids" stays empty.
        const std::function<QString()> newId = [&store] { return store.collection("_ids").doc().id(); };
        // Passing the test's clock makes the demo dates fall around March 2026, where the periods
        // under test look.
        const admin::DemoPlan plan = admin::planDemo(salon, owner.uid, clock.now(), 120, newId);
        for (const auto& commit : admin::commitsOf(plan, 400)) {
            firestore::WriteBatch batch = db->batch();
            // A write marked as a merge adds its keys to the document that is there, while the
            // others replace the whole document.
            for (const admin::DemoWrite* w : commit)
                batch.set(db->doc(w->path), w->data, w->merge ? firestore::SetOptions::merge() : firestore::SetOptions());
            runTask(batch.commit());
        }
    }
    // Stores a plain appointment in which `extra` replaces default keys or adds new ones. The
    // empty clientId keeps it out of the client figures: in the ranked-list test six such
    // appointments leave the count of clients at 120.
    void putAppointment(const QString& id, const firestore::Timestamp& at, const QString& status, double price,
                        Map extra = {}) {
        Map data{{"salonId", "s1"},  {"clientId", ""},   {"serviceName", "Coupe"},         {"status", status},
                 {"price", price},   {"dateTime", at},   {"createdAt", utc(2025, 1, 1)}, {"clientName", "Client"}};
        for (auto& [k, v] : extra) data[k] = v;
        put("appointments/" + id, data);
    }

    // The shell, then the statistics chosen in its sidebar; `meanwhile` runs between the two, once
    // the dashboard the shell opens on has read what it shows.
    StatisticsScreen* openStatistics(const std::function<void()>& meanwhile = {}) {
        window.setCentralWidget(shell = new DesktopShell(container));
        drainEvents();
        // The hook runs after the dashboard's own reads and before the statistics make theirs, so
        // a failure set up here reaches the statistics and is not used up by the dashboard.
        if (meanwhile) meanwhile();
        QTest::mouseClick(shell->sidebar()->item(12), Qt::LeftButton);
        drainEvents();
        // Null if section 12 holds another view, so callers assert on the result before using the
        // helpers below, which go through `screen`.
        screen = qobject_cast<StatisticsScreen*>(shell->sectionView(12));
        return screen;
    }
    template <class W = QWidget>
    W* find(const QString& name) const {
        // Null when the name is unknown under the screen. The text, card and row helpers
        // dereference the result directly, so a renamed widget stops the test there.
        return screen->findChild<W*>(name);
    }
    QString text(const QString& name) const { return find<QLabel>(name)->text(); }
    QString card(const char* name) const { return find<StatCard>(name)->value(); }
    int rows(const QString& list) const { return find<FullHeightListView>(list + "List")->model()->rowCount(); }
    QStringList titles(const QString& list) const {
        QStringList out;
        // The cast is unchecked: it relies on these lists being filled by a RankedRowModel.
        auto* model = static_cast<RankedRowModel*>(find<FullHeightListView>(list + "List")->model());
        for (const RankedRow& r : model->records()) out << r.title;
        return out;
    }
    void choosePeriod(const char* name) {
        QTest::mouseClick(find<PeriodChip>(QString("statsPeriod_") + name), Qt::LeftButton);
        drainEvents();
    }
    DialogOverlay* dialog() { return DialogOverlay::topmost(&window); }
    // Opens a card's longer list and gives its title and row count, then closes it.
    std::pair<QString, int> seeMore(const QString& cardName) {
        QTest::mouseClick(find<QPushButton>(cardName + "SeeMore"), Qt::LeftButton);
        drainEvents();
        // When no dialog opened the result is an empty title and 0 rows, so the caller's
        // comparison fails in place of a crash.
        if (!dialog()) return {};
        const QString title = dialog()->findChild<QLabel*>("statsListTitle")->text();
        const int count = dialog()->findChild<QListView*>("statsList")->model()->rowCount();
        QTest::mouseClick(dialog()->findChild<QPushButton*>("statsListClose"), Qt::LeftButton);
        // Waiting for the dialog to be gone keeps the next call from finding this one still on
        // top.
        waitUntil([&] { return dialog() == nullptr; });
        return {title, count};
    }

    DesktopShell* shell = nullptr;
    StatisticsScreen* screen = nullptr;
};

TEST_F(StatisticsScreenTest, TheDemoSalonInArabicShowsTheStoredFigures) {
    useArabic();
    seedDemo();
    ASSERT_NE(openStatistics(), nullptr);
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(text("statsTitle"), "الإحصائيات");
    EXPECT_TRUE(find<PeriodChip>("statsPeriod_currentMonth")->isChosen()) << "this month at first";

    // Every appointment of the year, counted again from the stored documents.
    choosePeriod("lastYear");
    EXPECT_EQ(container.read(statisticsPeriodProvider), StatisticsPeriod::lastYear);
    // The range comes from the same function the page uses, so this test checks the sums and not
    // the limits of the period.
    const StatisticsRange range = resolveStatisticsRange(StatisticsPeriod::lastYear, clock.now());
    int count = 0, completed = 0, cancelled = 0;
    double revenue = 0;
    for (const auto& doc : runTask(db->collection("appointments").get()).docs()) {
        const AppointmentModel a = AppointmentModel::fromFirestore(doc);
        // The range includes its start and excludes its end, so an appointment at the exact end
        // belongs to the next period.
        if (a.dateTime() < range.start || a.dateTime() >= range.end) continue;
        ++count;
        cancelled += a.status() == "cancelled";
        // The count takes appointments of every status, while revenue comes from the completed
        // ones alone. A cancelled appointment thus raises the count and leaves the money as it
        // was.
        if (a.status() != "completed") continue;
        ++completed;
        revenue += a.price();
    }
    // Makes sure the seeded year is a real sample, and also that the average below does not divide
    // by zero.
    ASSERT_GT(completed, 100);
    // The page works its figures out after the chip is pressed; the cards are read once its count
    // matches the one made here.
    ASSERT_TRUE(waitUntil([&] { return screen->figures().appointmentCount == count; }));
    EXPECT_EQ(card("statsRevenueCard"), CurrencyHelper::format(revenue, "MAD"));
    // The average ticket divides by the completed appointments, not by the total count, which
    // includes the cancelled ones.
    EXPECT_EQ(card("statsTicketCard"), CurrencyHelper::format(revenue / completed, "MAD"));
    EXPECT_EQ(card("statsAppointmentsCard"), QString::number(count));
    EXPECT_EQ(*find<StatCard>("statsAppointmentsCard")->subtitle(),
              QString("%1 مكتملة · %2 ملغاة").arg(completed).arg(cancelled));

    // Every list of the page is full, and the long ones open their dialog.
    for (const char* list : {"statsServices", "statsNewClients", "statsTopClients", "statsRecurring", "statsTeam",
                             "statsProducts"})
        EXPECT_GT(rows(list), 0) << list;
    EXPECT_EQ(rows("statsServices"), 5);
    EXPECT_EQ(rows("statsTopClients"), 8);
    EXPECT_TRUE(find("statsShopRevenue")->isVisible());
    EXPECT_TRUE(find("statsReviews")->isVisible());
    const auto [title, dialogRows] = seeMore("statsTopClients");
    // The title gives the full number of clients even where the dialog stops at 50 rows.
    EXPECT_EQ(title, QString("أفضل العملاء (%1)").arg(screen->figures().topClients.size()));
    EXPECT_EQ(dialogRows, std::min<int>(50, screen->figures().topClients.size()));
    EXPECT_NE(text("statsRating"), QString());

    // What a regular client spent reads as written beside the Arabic word ("370 MAD", not "MAD 370").
    auto* recurring = static_cast<RankedRowModel*>(find<FullHeightListView>("statsRecurringList")->model());
    ASSERT_GT(recurring->rowCount(), 0);
    for (int i = 0; i < recurring->rowCount(); ++i) {
        const QString subtitle = recurring->at(i).subtitle;
        // Row i is paired with figure i, which holds because the rows keep the order of the
        // figures.
        const QString amount = CurrencyHelper::format(screen->figures().recurringClients.at(i).spend, "MAD");
        EXPECT_TRUE(ui_testing::readsLeftToRight(subtitle, amount, screen->font(), Qt::RightToLeft))
            << subtitle.toStdString();
    }
}

// March has 1000 and 500 completed plus a cancelled 900, so it counts 3 appointments but 1500 of
// revenue. February has 1000.
TEST_F(StatisticsScreenTest, TheComparisonShowsTheChangeOfThisMonthAgainstThePreviousOne) {
    openSalon({{"rating", 4.46}, {"reviewCount", 8}});
    putAppointment("m1", utc(2026, 3, 2, 10), "completed", 1000);
    putAppointment("m2", utc(2026, 3, 3, 10), "completed", 500);
    putAppointment("m3", utc(2026, 3, 4, 10), "cancelled", 900);
    putAppointment("p1", utc(2026, 2, 10, 10), "completed", 1000);
    ASSERT_NE(openStatistics(), nullptr);
    const auto change = [&] { return find<ChangePill>("statsChange")->indicator(); };
    ASSERT_TRUE(waitUntil([&] { return screen->figures().monthCount == 3; }));
    EXPECT_EQ(change().text, "N/A") << "February is not in this month's range";

    choosePeriod("last3Months");
    // With three months in range February is loaded, and (1500 - 1000) / 1000 gives +50%.
    ASSERT_TRUE(waitUntil([&] { return change().text == "+50%"; }));
    EXPECT_EQ(change().trend, ChangeIndicator::Trend::rise);
    EXPECT_EQ(text("statsThisMonthAmount"), "1500 MAD");
    EXPECT_EQ(text("statsThisMonthCount"), "3 RDV");
    EXPECT_EQ(text("statsPreviousMonthAmount"), "1000 MAD");
    EXPECT_EQ(text("statsRating"), "4.5");
    EXPECT_EQ(text("statsReviewCount"), "(8 avis)");

    // Removing m1 leaves 500 against 1000, which is -50%. Nothing is pressed in between: the page
    // has to follow the stored documents by itself.
    remove("appointments/m1");
    ASSERT_TRUE(waitUntil([&] { return change().text == "-50%"; }));
    EXPECT_EQ(change().trend, ChangeIndicator::Trend::fall);
}

TEST_F(StatisticsScreenTest, RankedListsShowTheirFirstRowsAndTheDialogsTheLongerLists) {
    openSalon();
    const char* const services[] = {"Coupe", "Brushing", "Soin", "Couleur", "Manucure", "Pédicure"};
    // Six services are one more than the card shows, the least that makes its dialog longer than
    // the card.
    for (int i = 0; i < 6; ++i)
        putAppointment(QString("s%1").arg(i), utc(2026, 3, 1 + i, 10), "completed", 100,
                       {{"serviceName", services[i]}});
    // Each client comes twice within the month, which makes all 120 of them recurring and the
    // share 100%. Client i spends 50 + i and then 50, so no two totals are equal and number 119
    // leads with 219. These visits keep the default service "Coupe", so the services remain six.
    for (int i = 0; i < 120; ++i) {
        const Map client{{"clientId", QString("c%1").arg(i)}, {"clientName", QString("Cliente %1").arg(i)}};
        putAppointment(QString("v%1a").arg(i), utc(2026, 3, 10, 10), "completed", 50 + i, client);
        putAppointment(QString("v%1b").arg(i), utc(2026, 3, 11, 10), "completed", 50, client);
    }
    ASSERT_NE(openStatistics(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->figures().recurringClients.size() == 120; }));

    EXPECT_EQ(rows("statsServices"), 5);
    EXPECT_EQ(seeMore("statsServices"), std::make_pair(QString("Services populaires"), 6)) << "all of them, no count in the title";
    EXPECT_EQ(rows("statsRecurring"), 8);
    // The title counts all 120 clients while the list stops at 50. The services' dialog stays
    // under that limit and names no count.
    EXPECT_EQ(seeMore("statsRecurring"), std::make_pair(QString("Clients récurrents (120)"), 50));
    EXPECT_EQ(text("statsLoyal"), "120 client(s) fidèle(s)");
    EXPECT_EQ(text("statsShare"), "100%");
    EXPECT_EQ(titles("statsTopClients").front(), "Cliente 119") << "the best spender first";
    EXPECT_EQ(text("statsNewCount"), "120");
    EXPECT_EQ(text("statsNewLabel"), "nouveaux clients");
    // No appointment names a team member, so the card shows its empty text and offers no longer
    // list.
    EXPECT_FALSE(find<QPushButton>("statsTeamSeeMore")->isVisible());
    EXPECT_TRUE(find<QLabel>("statsTeamEmpty")->isVisible());
    EXPECT_EQ(text("statsTeamEmpty"), "Aucun RDV assigné");
    EXPECT_EQ(text("statsNoOrders"), "Aucune commande");
}

// Under the program's own look, the shop card's three tiles share half the page at either window
// size: each label and number shows whole, wrapped or drawn smaller when its tile is narrow.
TEST_F(StatisticsScreenTest, TheShopTilesShowTheirLabelsAndFiguresWhole) {
    applyTheme(*qApp);
    seedDemo();
    ASSERT_NE(openStatistics(), nullptr);
    choosePeriod("lastYear");
    ASSERT_TRUE(waitUntil([&] { return find("statsShopRevenue")->isVisible(); }));
    for (const char* code : {"fr", "en", "ar"}) {
        // The language changes while the page is open, so the tiles must fit again after a
        // relabelling and not only when first built.
        useLanguage(code);
        for (const QSize size : {QSize(1280, 800), QSize(1024, 700)}) {
            window.resize(size);
            drainEvents();
            for (const char* tile : {"statsShopRevenue", "statsShopOrders", "statsShopPending"}) {
                for (const char* part : {"Label", "Value"}) {
                    auto* label = find<QLabel>(QString(tile) + part);
                    // The label's own rectangle is what the layout left it. The text is measured
                    // with the label's current font, as that may have been made smaller, and
                    // wrapped at this width if the label wraps. The height of 1000 is merely ample
                    // room, so the measured height is what the text really needs.
                    const QRect room = label->contentsRect();
                    const QRect needed = QFontMetrics(label->font())
                                             .boundingRect(QRect(0, 0, room.width(), 1000),
                                                           label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
                    const std::string what = std::string(code) + " " + std::to_string(size.width()) + " " + tile +
                                             part + " " + label->text().toStdString();
                    EXPECT_LE(needed.width(), room.width()) << what;
                    EXPECT_LE(needed.height(), room.height()) << what;
                }
            }
        }
    }
    // The style sheet belongs to the application and would otherwise change the sizes seen by
    // later tests.
    qApp->setStyleSheet(QString());
}

// A value whose first read fails: the failure reads as a sentence above the figures, the figures
// and lists made from it show it in their place (never a zero or an empty list), the others still
// show, and "Réessayer" reads it again.
// A collection whose next read fails: the orders are read as the shell opens (its tasks count the
// pending ones), the period's appointments only by the statistics.
struct FailedInput {
    // Also serves as the name of the test case, so it may hold just letters, digits and
    // underscores, as gtest requires.
    const char* collection;
    // Tells when the failure has to be set up: before the shell opens if true, between the shell
    // and the statistics if false.
    bool readWithTheShell;
};

// The parameter comes through the separate interface because the fixture already has its gtest
// base from the statistics tests.
class FailedInputTest : public StatisticsScreenTest, public ::testing::WithParamInterface<FailedInput> {};

TEST_P(FailedInputTest, ShowsItsFailureInPlaceOfItsFiguresUntilReadAgain) {
    const QString refused = "Votre compte n'a pas le droit de faire cette action.";
    const FailedInput failing = GetParam();
    // Both sides are wrapped because comparing two plain character pointers would compare
    // addresses, not text.
    const bool orders = QLatin1String(failing.collection) == QLatin1String("orders");
    openSalon();
    putAppointment("m1", utc(2026, 3, 2, 10), "completed", 300);
    put("orders/o1", {{"salonId", "s1"},
                      {"clientName", "Nadia Benali"},
                      {"items", firestore::Array{Map{{"productId", "p1"}, {"name", "Huile d'argan"},
                                                     {"price", 120.0}, {"quantity", 2}}}},
                      {"totalPrice", 240.0},
                      {"deliveryMethod", "pickup"},
                      {"status", "delivered"},
                      {"createdAt", utc(2026, 3, 10, 10)}});
    // The failure hits one read only, so the same collection can be read normally when the retry
    // button asks again.
    const auto fail = [&] { backend().failNext(failing.collection, "permission-denied"); };
    if (failing.readWithTheShell) fail();
    // For the appointments the failure is passed as the hook. Set up any earlier, it would be
    // spent on the dashboard's read and the statistics would load without an error.
    ASSERT_NE(openStatistics(failing.readWithTheShell ? std::function<void()>() : fail), nullptr);
    auto* error = find<ErrorView>("statsError");
    ASSERT_TRUE(waitUntil([&] { return error->isVisible(); }));
    EXPECT_EQ(error->message(), refused) << "a sentence, the code only in the log";
    // Failed orders affect the shop and product parts while the appointment revenue still shows
    // 300 MAD; failed appointments do the reverse.
    if (orders) {
        ASSERT_TRUE(waitUntil([&] { return card("statsRevenueCard") == "300 MAD"; })) << "the other figures show";
        EXPECT_TRUE(find("statsNoOrders")->isVisible());
        EXPECT_EQ(text("statsNoOrders"), refused) << "not \"Aucune commande\"";
        EXPECT_EQ(text("statsProductsEmpty"), refused);
    } else {
        ASSERT_TRUE(waitUntil([&] { return find("statsShopRevenue")->isVisible(); })) << "the shop still shows";
        // A dash means the value is unknown. A zero here would read as a month without income.
        for (const char* name : {"statsRevenueCard", "statsTicketCard", "statsAppointmentsCard", "statsUpcomingCard"})
            EXPECT_EQ(card(name), "—") << name;
        EXPECT_EQ(text("statsThisMonthAmount"), "—");
        for (const char* list : {"statsServices", "statsTopClients", "statsRecurring", "statsTeam"})
            EXPECT_EQ(text(QString(list) + "Empty"), refused) << list;
    }

    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !error->isVisible(); }));
    // After the retry both cases have to end on the same complete page: 300 MAD from the
    // appointment, 240 MAD from the order (2 at 120), one service and one product. This shows that
    // the input that had not failed was kept as well.
    EXPECT_EQ(card("statsRevenueCard"), "300 MAD");
    EXPECT_TRUE(find("statsShopRevenue")->isVisible());
    EXPECT_EQ(text("statsShopRevenueValue"), "240 MAD");
    EXPECT_EQ(rows("statsServices"), 1);
    EXPECT_EQ(rows("statsProducts"), 1);
}

// Covers one input read as the shell opens and one read later by the statistics, the two moments
// at which a first read can fail.
INSTANTIATE_TEST_SUITE_P(Inputs, FailedInputTest,
                         ::testing::Values(FailedInput{"orders", true}, FailedInput{"appointments", false}),
                         [](const auto& info) { return std::string(info.param.collection); });

}  // namespace
