// The lists of the sections when their first read fails, as the owner meets them through the
// shell: the failure stands in place of the list with "Réessayer", never an empty list, and the
// button reads the list again.

#include "app/ui/agenda/agenda_grid.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/section_world.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTabBar>

using namespace dashboard_testing;
using firestore::Array;
using firestore::Map;

namespace {

// Friday 6 March 2026, noon.
const QDateTime kNow = utcTime(2026, 3, 6, 12);

firestore::Timestamp stamp(const QDateTime& t) { return firestore::Timestamp::fromDateTime(t); }

// How many rows of the named list view, or shown widgets of that name (cards), are in view.
std::function<int(QWidget*)> shownItems(const char* name) {
    return [name](QWidget* screen) {
        if (auto* view = screen->findChild<QAbstractItemView*>(QLatin1String(name)))
            return view->isVisible() ? view->model()->rowCount() : 0;
        int shown = 0;
        for (QWidget* w : screen->findChildren<QWidget*>(QLatin1String(name)))
            if (w->isVisible()) ++shown;
        return shown;
    };
}

Map appointmentAt(const QDateTime& at) {
    return {{"salonId", "s1"},       {"clientId", ""},        {"serviceName", "Coupe"},
            {"status", "upcoming"},  {"dateTime", stamp(at)}, {"durationMinutes", 30},
            {"createdAt", stamp(kNow.addDays(-30))}};
}

struct FailedRead {
    const char* name;
    ShellSection section;
    QString failing;        // the path whose next read fails
    bool readByDashboard;   // its first read is the dashboard's, as the shell opens with the salon
    std::vector<std::pair<QString, Map>> docs;  // one record the list shows once read
    std::function<int(QWidget* screen)> items;  // how many records the list shows
    std::function<void(QWidget* screen)> reach = [](QWidget*) {};  // the owner's steps to the list
};

void PrintTo(const FailedRead& c, std::ostream* os) { *os << c.name; }

const FailedRead kFailedReads[] = {
    {"Products", ShellSection::shop, "products", true,
     {{"products/p1", {{"salonId", "s1"}, {"name", "Huile d'argan"}, {"price", 120.0}, {"stock", 8},
                       {"isActive", true}, {"createdAt", stamp(kNow.addDays(-2))}}}},
     shownItems("productRows")},
    {"Orders", ShellSection::shop, "orders", true,
     {{"orders/o1", {{"salonId", "s1"}, {"clientName", "Nadia Benali"}, {"clientPhone", "+212612345678"},
                     {"items", Array{Map{{"productId", "p1"}, {"name", "Savon noir"}, {"price", 40.0}, {"quantity", 1}}}},
                     {"totalPrice", 40.0}, {"deliveryMethod", "pickup"}, {"paymentMethod", "cod"},
                     {"status", "pending"}, {"createdAt", stamp(kNow.addDays(-1))}}}},
     shownItems("orderCards"),
     [](QWidget* screen) { screen->findChild<QTabBar*>("boutiqueTabs")->setCurrentIndex(1); }},
    {"Stock", ShellSection::stock, "inventory", true,
     {{"inventory/i1", {{"salonId", "s1"}, {"name", "Shampoing"}, {"quantity", 12}, {"minQuantity", 5}}}},
     shownItems("inventoryGrid")},
    {"Promotions", ShellSection::promotions, "promotions", true,
     {{"promotions/pr1", {{"salonId", "s1"}, {"title", "Printemps"}, {"description", ""}, {"type", "percent"},
                          {"discountPercent", 10.0}, {"isActive", true}, {"isAiGenerated", false},
                          {"createdAt", stamp(kNow.addDays(-3))}}}},
     shownItems("promotionCard")},
    {"Team", ShellSection::team, "salons/s1/teamMembers", true,
     {{"salons/s1/teamMembers/m1", {{"salonId", "s1"}, {"name", "Nadia"}, {"isActive", true}}}},
     shownItems("memberCard")},
    {"Conversations", ShellSection::messages, "conversations", true,
     {{"conversations/u1_s1", {{"ownerId", "s1"}, {"clientName", "Sara"}, {"lastMessage", "Bonjour"},
                               {"lastMessageAt", stamp(kNow.addSecs(-600))}, {"unreadByOwner", 1}}}},
     shownItems("conversationList")},
    {"Clients", ShellSection::clients, "salons/s1/clientSummaries", false,
     {{"salons/s1/clientSummaries/amina", {{"type", "registered"}, {"clientName", "Amina Tazi"},
                                           {"clientPhone", "+212600112233"}, {"totalSpent", 450.0}, {"visitCount", 5},
                                           {"firstVisit", stamp(kNow.addDays(-60))},
                                           {"lastVisit", stamp(kNow.addDays(-2))}}}},
     shownItems("clientTable")},
    // Next month's appointment: in the list's period, outside the dashboard's window.
    {"Appointments", ShellSection::appointments, "appointments/a1", true,
     {{"appointments/a1", appointmentAt(kNow.addDays(40))}}, shownItems("appointmentsList")},
    {"TodaysAppointments", ShellSection::dashboard, "appointments/a1", true,
     {{"appointments/a1", appointmentAt(kNow.addSecs(2 * 3600))}}, shownItems("todayList")},
    // Today's appointment, first read by the dashboard: the agenda's own read fails.
    {"AgendaDay", ShellSection::agenda, "appointments/a1", false,
     {{"appointments/a1", appointmentAt(kNow.addSecs(2 * 3600))}},
     [](QWidget* screen) {
         auto* grid = screen->findChild<AgendaGrid*>();
         return grid->isVisible() ? int(grid->day().blocks.size()) : 0;
     }},
    // The services and the charges wait for the salon: its failure is theirs.
    {"Services", ShellSection::services, "salons", true, {}, shownItems("servicesPacksContent")},
    {"Finances", ShellSection::finances, "salons", true, {}, shownItems("financesBody")},
};

class FailedReadsTest : public SectionWorld<QWidget>, public ::testing::WithParamInterface<FailedRead> {
protected:
    FailedReadsTest() { clock.setNow(kNow); }

    // The shell as the program shows it once the owner is signed in: its first values are read
    // as it opens, the salon with them.
    void openWithFailure() {
        const FailedRead& c = GetParam();
        putSalon({{"timezone", "UTC"}});
        for (const auto& [path, data] : c.docs) put(path, data);
        signIn();
        if (c.readByDashboard) backend().failNext(c.failing, "unavailable");
        window.setCentralWidget(shell = new DesktopShell(container));
        drainEvents();
        if (!c.readByDashboard) backend().failNext(c.failing, "unavailable");
        QTest::mouseClick(shell->sidebar()->item(sectionNumber(c.section)), Qt::LeftButton);
        drainEvents();
        screen = shell->sectionView(sectionNumber(c.section));
        ASSERT_NE(screen, nullptr);
        c.reach(screen);
        drainEvents();
    }
    ErrorView* shownError() const {
        for (ErrorView* error : screen->findChildren<ErrorView*>())
            if (error->isVisible()) return error;
        return nullptr;
    }
};

TEST_P(FailedReadsTest, TheFailureShowsInPlaceOfTheListAndRetryReadsItAgain) {
    openWithFailure();
    ASSERT_TRUE(waitUntil([&] { return shownError() != nullptr; })) << "the failed read passes for an empty list";
    ErrorView* error = shownError();
    EXPECT_TRUE(error->message().startsWith("Erreur")) << error->message().toStdString();
    EXPECT_EQ(GetParam().items(screen), 0);
    ASSERT_NE(error->retryButton(), nullptr);
    EXPECT_TRUE(error->retryButton()->isVisible());
    EXPECT_EQ(error->retryButton()->text(), "Réessayer");

    click(error->retryButton());
    EXPECT_TRUE(waitUntil([&] { return GetParam().items(screen) == 1; }));
    EXPECT_EQ(shownError(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sections, FailedReadsTest, ::testing::ValuesIn(kFailedReads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
