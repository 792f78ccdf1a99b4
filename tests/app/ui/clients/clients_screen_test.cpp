// The clients screen through the shell, on the embedded store: the ranked tables of the two
// client tabs, the detail and the WhatsApp link, and the blacklist with its block dialog.

#include "app/core/providers/client_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/clients/blacklist_view.h"
#include "app/ui/clients/client_row_delegate.h"
#include "app/ui/clients/client_table.h"
#include "app/ui/clients/client_table_model.h"
#include "app/ui/clients/clients_screen.h"
#include "app/ui/section_world.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/theme/app_theme.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

using namespace dashboard_testing;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// Stands in for the browser: records what the desktop was asked to open.
class Opened : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls the handler by its name through the meta-object system, so it has to
    // be a slot of a Q_OBJECT class. That is also why the moc output is included at the end.
    void open(const QUrl& url) { urls << url; }
};

// The tests write documents to the store, let the providers load them and then read what the
// widgets show. Loading is asynchronous, so a check that depends on a fresh load waits for it
// first; sorting, searching and changing tab act on data already loaded.
class ClientsScreenTest : public SectionWorld<ClientsScreen> {
protected:
    // Relative dates on the screen and the stored block time are both compared with this fixed
    // noon, through daysAgo() or the clock itself.
    ClientsScreenTest() {
        clock.setNow(utcTime(2026, 1, 15, 12));
    }

    QDateTime daysAgo(int days) const { return clock.now().addDays(-days); }
    // The first visit is set 60 days before the last one, which the check of the detail dialog
    // relies on.
    void putSummary(const QString& id, const QString& type, const QString& name, const QString& phone, double spent,
                    int visits, const QDateTime& lastVisit, Map services = {}) {
        put("salons/s1/clientSummaries/" + id,
            {{"type", type},
             {"clientName", name},
             {"clientPhone", phone},
             {"totalSpent", spent},
             {"visitCount", visits},
             {"firstVisit", firestore::Timestamp::fromDateTime(lastVisit.addDays(-60))},
             {"lastVisit", firestore::Timestamp::fromDateTime(lastVisit)},
             {"servicesCount", services}});
    }
    // Two app clients and a walk-in.
    void putClients() {
        putSummary("amina", "registered", "Amina Tazi", "+212 600-11-22-33", 450, 5, daysAgo(2),
                   {{"Coupe", 3}, {"Soin", 2}});
        putSummary("zoe", "registered", "Zoé Alaoui", "", 300, 8, daysAgo(10));
        putSummary("sara", "walk-in", "Sara Bennani", "0622000000", 120, 1, daysAgo(1));
    }

    // The shell with the clients section selected from the sidebar.
    ClientsScreen* openClients() { return openSection(ShellSection::clients); }

    // A hidden table counts as having no names, so rows still held by the model while another tab,
    // an error or the empty state is shown do not satisfy a check.
    QStringList names() const {
        QStringList out;
        const ClientTableModel* model = screen->table()->clientModel();
        if (!screen->table()->isVisible()) return out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, int(ClientColumn::client)).data().toString();
        return out;
    }
    bool waitForNames(const QStringList& expected) {
        return waitUntil([&] { return names() == expected; });
    }
    // Cell rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table itself. The column matters, since the WhatsApp slot reacts differently from the
    // rest of the row.
    void clickCell(int row, ClientColumn column) {
        ClientTable* table = screen->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->cellRect(row, int(column)).center());
        drainEvents();
    }
    void chooseTab(const char* name) {
        QTest::mouseClick(find<Chip>(name), Qt::LeftButton);
        drainEvents();
    }
    // Triggers the menu's action directly, without opening the popup. The label must match the
    // displayed text; an unknown one changes nothing, and the check after it then fails.
    void chooseSort(const char* label) {
        for (QAction* action : find<QToolButton>("clientsSort")->menu()->actions())
            if (action->text() == QString::fromUtf8(label)) action->trigger();
        drainEvents();
    }
    // A missing dialog or label gives an empty string, so the comparison fails with a message and
    // no null pointer is followed.
    QString dialogText(const char* name) {
        auto* label = inDialog<QLabel>(name);
        return label ? label->text() : QString();
    }
    // Reads the salon's document and not the screen, so a test can tell what was saved from what
    // is displayed. A salon without the field counts as having an empty list.
    Array storedBlacklist() {
        const Map salon = get("salons/s1");
        const auto it = salon.find("blacklist");
        return it == salon.end() ? Array{} : it->second.toArray();
    }
};

TEST_F(ClientsScreenTest, TheOwnerSortsSearchesAndOpensAClient) {
    openSalon({{"currency", "EUR"}});
    putClients();
    ASSERT_NE(openClients(), nullptr);
    // Before any choice the rows are in order of revenue, 450 before 300, and the walk-in client
    // is left out.
    ASSERT_TRUE(waitForNames({"Amina Tazi", "Zoé Alaoui"}));
    EXPECT_EQ(text("clientsTitle"), "Mes clients");
    EXPECT_EQ(text("clientsCount"), "2 client(s) au total");
    const ClientTableModel* model = screen->table()->clientModel();
    EXPECT_EQ(model->index(0, int(ClientColumn::total)).data().toString(), CurrencyHelper::format(450, "EUR"));
    EXPECT_EQ(model->index(0, int(ClientColumn::lastVisit)).data().toString(), "Il y a 2 jours");

    chooseSort("Nb de visites");
    EXPECT_EQ(names(), (QStringList{"Zoé Alaoui", "Amina Tazi"}));
    QTest::keyClicks(find<QLineEdit>("clientsSearch"), "AMI");
    EXPECT_EQ(names(), QStringList{"Amina Tazi"});
    // The count follows the search, not the size of the tab.
    EXPECT_EQ(text("clientsCount"), "1 client(s) au total");
    // The key is added to what is already typed, so the search is now "AMIX" and matches nobody.
    QTest::keyClicks(find<QLineEdit>("clientsSearch"), "X");
    EXPECT_TRUE(shown("clientsEmpty"));
    EXPECT_EQ(text("clientsEmptyText"), "Aucun client trouvé");
    EXPECT_EQ(text("clientsCount"), "0 client(s) au total");
    // Cleared before the tabs change, because the search applies to the other tabs too and would
    // hide Sara.
    find<QLineEdit>("clientsSearch")->clear();

    chooseTab("tabChip_walkin");
    EXPECT_EQ(names(), QStringList{"Sara Bennani"});
    chooseTab("tabChip_app");
    // Zoé is still first, with 8 visits against 5: the sort chosen earlier survives the trip to
    // the other tab.
    ASSERT_EQ(names(), (QStringList{"Zoé Alaoui", "Amina Tazi"}));

    clickCell(1, ClientColumn::favoriteService);
    ASSERT_NE(inDialog("clientDetailDialog"), nullptr);
    EXPECT_EQ(dialogText("detailName"), "Amina Tazi");
    EXPECT_EQ(dialogText("detailPhone"), "+212 600-11-22-33");
    // 450 spent over 5 visits.
    EXPECT_EQ(inDialog("statBasket")->findChild<QLabel*>("statValue")->text(), CurrencyHelper::format(90, "EUR"));
    // The last visit was 2 days ago and putSummary() places the first one 60 days before it. The
    // date is shown in local time.
    EXPECT_EQ(inDialog("statFirstVisit")->findChild<QLabel*>("statValue")->text(),
              daysAgo(62).toLocalTime().toString("dd/MM/yyyy"));
    EXPECT_EQ(dialog()->findChildren<QWidget*>("serviceUse").size(), 2);
    QTest::mouseClick(inDialog<QPushButton>("detailClose"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ClientsScreenTest, ASearchShowsItsResultsFromTheFirstRow) {
    openSalon();
    // More clients than the table shows, half of them found by "amina".
    for (int i = 0; i < 60; ++i)
        putSummary(QStringLiteral("c%1").arg(i), "registered",
                   QStringLiteral("%1 %2").arg(i % 2 ? "Amina" : "Zineb").arg(i, 2, 10, QLatin1Char('0')), "", 100 + i,
                   1 + i, daysAgo(1));
    ASSERT_NE(openClients(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return names().size() == 60; }));
    QScrollBar* bar = screen->table()->verticalScrollBar();
    // The keys add up to "a", "am" and "ami", so each step filters a list that has just been
    // scrolled to its end.
    for (const char* typed : {"a", "m", "i"}) {
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0);
        QTest::keyClicks(find<QLineEdit>("clientsSearch"), typed);
        drainEvents();
        // Without rows left to scroll, the bar would be at 0 whatever the search did, and the next
        // check would prove nothing.
        ASSERT_GT(bar->maximum(), 0) << "more rows than the table shows";
        EXPECT_EQ(bar->value(), 0) << "after " << typed;
        EXPECT_EQ(screen->table()->rowAt(0), 0);
    }
    // The odd numbers from 0 to 59 are the ones named Amina.
    EXPECT_EQ(names().size(), 30);
}

// Beside the sidebar in the window's least width, under the program's own look, in every
// language: the table fits without scrolling sideways and the usual favourite services show whole.
TEST_F(ClientsScreenTest, AtTheLeastWidthTheTableFitsAndShowsTheFavouriteServicesWhole) {
    applyTheme(*qApp);
    // The window's own minimum would otherwise stop the resize to 1024 if it is larger.
    window.setMinimumSize(0, 0);
    window.resize(1024, 700);
    openSalon();
    const char* services[] = {"Coloration", "Maquillage", "Manucure", "Brushing"};
    for (int i = 0; i < 4; ++i)
        putSummary(QStringLiteral("c%1").arg(i), "registered", QStringLiteral("Cliente %1").arg(i),
                   QStringLiteral("+21269620818%1").arg(i), 3030 - i, 12 - i, daysAgo(6 + 40 * i),
                   {{services[i], 4}});
    ASSERT_NE(openClients(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return names().size() == 4; }));
    // Headers and dates change length with the language, so the widths are measured again for each
    // one.
    for (const char* code : {"fr", "en", "ar", "es"}) {
        useLanguage(code);
        ClientTable* table = screen->table();
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << code;
        // What is left for the text once the delegate's padding on both sides is taken off. The
        // width is measured in the font that the delegate paints with, not in the table's own.
        const int room = table->columnWidth(int(ClientColumn::favoriteService)) - 2 * ClientRowDelegate::kTextPadding;
        const QFontMetricsF cells(ClientRowDelegate::cellFont(int(ClientColumn::favoriteService)));
        for (const char* service : services)
            EXPECT_LE(cells.horizontalAdvance(QString::fromUtf8(service)), room) << code << " " << service;
    }
    // The language, the layout direction and the style sheet belong to the whole process, so they
    // are put back for the tests that follow.
    AppLocalizations::setCurrent(nullptr);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    qApp->setStyleSheet(QString());
}

TEST_F(ClientsScreenTest, TheWhatsappButtonOpensAChatWithTheDigitsOfTheNumber) {
    Opened opened;
    // Takes over https links so that no browser starts. The handler is a local object, so it has
    // to be unregistered before the test returns, or Qt would keep a pointer to a destroyed
    // receiver.
    QDesktopServices::setUrlHandler("https", &opened, "open");
    openSalon();
    putClients();
    openClients();
    ASSERT_TRUE(waitForNames({"Amina Tazi", "Zoé Alaoui"}));
    EXPECT_EQ(screen->table()->clientModel()->index(0, int(ClientColumn::whatsapp)).data(Qt::ToolTipRole).toString(),
              "Contacter sur WhatsApp");

    clickCell(0, ClientColumn::whatsapp);
    // "+212 600-11-22-33" loses its plus, space and hyphens, leaving 212600112233.
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("https://wa.me/212600112233")});
    EXPECT_EQ(dialog(), nullptr);

    // Without a phone the slot is empty: a click there opens the client like the rest of the row.
    clickCell(1, ClientColumn::whatsapp);
    // Still the one link from the first row.
    EXPECT_EQ(opened.urls.size(), 1);
    ASSERT_NE(inDialog("clientDetailDialog"), nullptr);
    EXPECT_EQ(inDialog("detailWhatsapp"), nullptr);
    DialogOverlay::closeTopmost(&window);
    drainEvents();

    clickCell(0, ClientColumn::client);
    QTest::mouseClick(inDialog<QPushButton>("detailWhatsapp"), Qt::LeftButton);
    EXPECT_EQ(opened.urls.size(), 2);
    // The button in the detail dialog builds the same link as the one in the row.
    EXPECT_EQ(opened.urls.last(), QUrl("https://wa.me/212600112233"));
    QDesktopServices::unsetUrlHandler("https");
}

// Signed in but with no salon stored, the screen shows its empty state, not an error or an endless
// spinner. The blacklist offers no button to add, since its entries are kept in the salon's
// document.
TEST_F(ClientsScreenTest, WithoutASalonThereIsNoClientAndNoBlacklist) {
    signIn();
    openClients();
    drainEvents();
    EXPECT_EQ(text("clientsCount"), "0 client(s) au total");
    EXPECT_TRUE(shown("clientsEmpty"));
    EXPECT_EQ(text("clientsEmptyText"), "Aucun client pour le moment");
    chooseTab("tabChip_blacklist");
    EXPECT_FALSE(shown("clientsCount"));
    EXPECT_FALSE(shown("clientsSearch"));
    EXPECT_FALSE(shown("blacklistAdd"));
}

TEST_F(ClientsScreenTest, AFailedQueryShowsItsErrorInPlaceOfTheScreen) {
    openSalon();
    // The failure is armed before the section opens, so that it hits the first query for the
    // summaries.
    backend().failNext("salons/s1/clientSummaries", "permission-denied");
    openClients();
    drainEvents();
    EXPECT_FALSE(shown("clientsBody"));
    ASSERT_TRUE(shown("clientsError"));
    const QString error = find<ErrorView>("clientsError")->message();
    EXPECT_TRUE(error.startsWith("Erreur : permission-denied")) << error.toStdString();
}

TEST_F(ClientsScreenTest, AFailedBlacklistReadSaysSoAndRetryReadsItAgain) {
    openSalon({{"blacklist", Array{Value(Map{{"name", "Sara"}, {"phone", "+212600000000"},
                                             {"blockedAt", utc(2026, 1, 2)}})}}});
    // The shell's first screen reads the salon's document first; the blacklist's own read fails.
    window.setCentralWidget(shell = new DesktopShell(container));
    // Lets the first screen finish its read of the salon before the failure is armed; otherwise
    // that read would use it up and the blacklist would load normally.
    drainEvents();
    backend().failNext("salons/s1", "unavailable");
    click(shell->sidebar()->item(sectionNumber(ShellSection::clients)));
    // openClients() is bypassed here, so the screen pointer that the helpers use has to be set by
    // hand.
    screen = qobject_cast<ClientsScreen*>(shell->sectionView(sectionNumber(ShellSection::clients)));
    ASSERT_NE(screen, nullptr);
    chooseTab("tabChip_blacklist");
    auto* error = screen->blacklistView()->findChild<ErrorView*>();
    ASSERT_TRUE(waitUntil([&] { return error->isVisible(); })) << "the failed read passes for an empty blacklist";
    EXPECT_TRUE(error->message().startsWith("Erreur")) << error->message().toStdString();
    EXPECT_FALSE(shown("blacklistEmpty"));

    // The failure applied to one read only, so the retry succeeds without any change to the store.
    click(error->retryButton());
    ASSERT_TRUE(waitUntil([&] { return screen->blacklistView()->entries().size() == 1; }));
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(text("blacklistName"), "Sara");
}

TEST_F(ClientsScreenTest, TabSortAndSearchStayWhileTheListLoadsAgain) {
    openSalon();
    putClients();
    openClients();
    ASSERT_TRUE(waitForNames({"Amina Tazi", "Zoé Alaoui"}));
    chooseSort("Nb de visites");
    // Both names contain an "a", so the search is active but hides nobody, and the order still
    // shows the sort.
    QTest::keyClicks(find<QLineEdit>("clientsSearch"), "a");
    ASSERT_EQ(names(), (QStringList{"Zoé Alaoui", "Amina Tazi"}));

    // A reload keeps the table on screen, not a spinner.
    container.invalidate(ownerClientSummariesProvider);
    // Checked straight after the invalidation, with no events run, to catch the moment when the
    // reload has begun and the earlier list has to stay visible.
    EXPECT_TRUE(container.read(ownerClientSummariesProvider).isLoading());
    EXPECT_FALSE(screen->findChild<LoadingView*>()->isVisible());
    EXPECT_TRUE(screen->table()->isVisible());

    // The salon's document changes (a block does that too) while the owner is on the blacklist.
    chooseTab("tabChip_blacklist");
    update("salons/s1", {{"name", "Salon Nour & Co"}});
    putSummary("lina", "registered", "Lina Amrani", "0644", 90, 12, daysAgo(3));
    // Four because the provider's list also holds Sara, the walk-in client. While no value is
    // available valueOr() gives an empty list, so the wait goes on.
    ASSERT_TRUE(waitUntil([&] { return container.read(ownerClientSummariesProvider).valueOr({}).size() == 4; }));
    EXPECT_EQ(screen->tab(), ClientsTab::blacklist);
    EXPECT_TRUE(find<Chip>("tabChip_blacklist")->isSelected());
    EXPECT_TRUE(shown("blacklistView"));

    chooseTab("tabChip_app");
    EXPECT_EQ(find<QLineEdit>("clientsSearch")->text(), "a");
    EXPECT_EQ(find<QToolButton>("clientsSort")->text(), "Nb de visites");
    // By visits Lina has 12, Zoé 8 and Amina 5, and the new client contains the "a" still being
    // searched.
    EXPECT_EQ(names(), (QStringList{"Lina Amrani", "Zoé Alaoui", "Amina Tazi"}));

    // A new period loads another list; the screen keeps its choices.
    QTest::mouseClick(find<Chip>("periodChip_all"), Qt::LeftButton);
    EXPECT_EQ(container.read(clientsPeriodProvider), ClientsPeriod::all);
    EXPECT_TRUE(find<Chip>("periodChip_all")->isSelected());
    ASSERT_TRUE(waitForNames({"Lina Amrani", "Zoé Alaoui", "Amina Tazi"}));
    EXPECT_EQ(find<QLineEdit>("clientsSearch")->text(), "a");
}

TEST_F(ClientsScreenTest, TheOwnerBlocksANumberAndUnblocksIt) {
    openSalon();
    openClients();
    chooseTab("tabChip_blacklist");
    EXPECT_EQ(text("blacklistCount"), "0 client(s) bloqué(s)");
    EXPECT_TRUE(shown("blacklistEmpty"));

    QTest::mouseClick(find<QPushButton>("blacklistAdd"), Qt::LeftButton);
    drainEvents();
    ASSERT_NE(inDialog("blockClientDialog"), nullptr);
    // The spaces around the name and the phone are dropped on saving, while those inside the
    // number and its hyphen are kept as typed.
    QTest::keyClicks(inDialog("blockName"), "  Sara  ");
    QTest::keyClicks(inDialog("blockPhone"), " +212 600-000000 ");
    QTest::mouseClick(inDialog<QPushButton>("blockConfirm"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->blacklistView()->entries().size() == 1; }));
    // The entry and the closing of the dialog are awaited separately, as neither is assumed to
    // come first.
    EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    // The whole array is compared, so the block time has to come from the fixture's clock.
    EXPECT_EQ(storedBlacklist(), Array{Value(Map{{"name", "Sara"},
                                                 {"phone", "+212 600-000000"},
                                                 {"blockedAt", firestore::Timestamp::fromDateTime(clock.now())}})});
    EXPECT_EQ(text("blacklistCount"), "1 client(s) bloqué(s)");
    EXPECT_EQ(text("blacklistName"), "Sara");
    EXPECT_EQ(text("blacklistDate"), "Bloqué le " + clock.now().toLocalTime().toString("dd/MM/yyyy"));
    // Blocking changes the salon's document, which must not send the owner back to the first tab.
    EXPECT_EQ(screen->tab(), ClientsTab::blacklist);

    QTest::mouseClick(find<QPushButton>("blacklistUnblock"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->blacklistView()->entries().isEmpty(); }));
    EXPECT_TRUE(storedBlacklist().empty());
    EXPECT_TRUE(shown("blacklistEmpty"));
}

TEST_F(ClientsScreenTest, AFailedBlockKeepsTheDialogWithWhatWasTyped) {
    openSalon();
    openClients();
    chooseTab("tabChip_blacklist");
    QTest::mouseClick(find<QPushButton>("blacklistAdd"), Qt::LeftButton);
    drainEvents();
    auto* confirm = inDialog<QPushButton>("blockConfirm");
    ASSERT_NE(confirm, nullptr);

    // A blank phone does nothing.
    QTest::keyClicks(inDialog("blockPhone"), "   ");
    QTest::mouseClick(confirm, Qt::LeftButton);
    drainEvents();
    EXPECT_NE(inDialog("blockClientDialog"), nullptr);
    // A blank phone is turned down silently: the dialog stays open and no error appears.
    EXPECT_FALSE(inDialog("blockError")->isVisible());

    QTest::keyClicks(inDialog("blockName"), "Sara");
    QTest::keyClicks(inDialog("blockPhone"), "0600");
    // Armed only after the blank attempt, so that it is the real save that meets it.
    backend().failNext("salons/s1", "permission-denied");
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The label is looked up on each pass and may be missing, so it is tested before its
    // visibility is read.
    ASSERT_TRUE(waitUntil([&] { return inDialog("blockError") && inDialog("blockError")->isVisible(); }));
    EXPECT_TRUE(dialogText("blockError").startsWith("Erreur : permission-denied"));
    EXPECT_EQ(inDialog<QLineEdit>("blockName")->text(), "Sara");
    // The three spaces typed earlier are still in the field: trimming applies to the value saved,
    // not to the text being edited.
    EXPECT_EQ(inDialog<QLineEdit>("blockPhone")->text(), "   0600");
    // The button has to be usable again, as the retry below goes through this same dialog.
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_TRUE(storedBlacklist().empty());

    // Without a name the entry holds the word for an unknown client, in the language shown.
    inDialog<QLineEdit>("blockName")->clear();
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    ASSERT_EQ(storedBlacklist().size(), 1u);
    EXPECT_EQ(storedBlacklist().front().toMap().at("name"), Value("Inconnu"));
    EXPECT_EQ(storedBlacklist().front().toMap().at("phone"), Value("0600"));
}

TEST_F(ClientsScreenTest, AnEntryWrittenElsewhereShowsWhatItHas) {
    // The entry has no name, and its date is a string where the screen writes a timestamp. It
    // still has to be listed, with the unknown client's name and no date.
    openSalon({{"blacklist", Array{Value(Map{{"phone", "0611"}, {"blockedAt", "hier"}})}}});
    openClients();
    chooseTab("tabChip_blacklist");
    ASSERT_TRUE(waitUntil([&] { return screen->blacklistView()->entries().size() == 1; }));
    EXPECT_EQ(text("blacklistName"), "Inconnu");
    EXPECT_EQ(text("blacklistPhone"), "0611");
    EXPECT_EQ(find("blacklistDate"), nullptr) << "no date rather than today's";
}

TEST(ClientTableTest, ColumnsShareTheWidthButNeverCutAPhoneOrATotal) {
    ClientTableModel model([] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC); });
    ClientTable table(&model);
    ClientSummaryModel::Fields f;
    f.id = "a";
    f.clientName = "Fatima Zahra Benjelloun El Idrissi";
    f.clientPhone = "+212 6 62 98 14 07";
    f.totalSpent = 123456;
    f.visitCount = 3;
    f.lastVisit = QDateTime(QDate(2025, 1, 1), QTime(10, 0), Qt::UTC);
    model.setRecords({ClientSummaryModel(f)});
    // The minimum widths come from the texts of these records, so this has to follow setRecords()
    // and precede the checks of the widths.
    table.sizeColumnsFor(model.records());
    table.resize(1400, 600);
    table.show();
    drainEvents();
    const auto width = [&](ClientColumn c) { return table.columnWidth(int(c)); };
    const auto sum = [&] {
        int total = 0;
        for (int c = 0; c < kClientColumnCount; ++c) total += table.columnWidth(c);
        return total;
    };
    EXPECT_EQ(sum(), table.viewport()->width());
    EXPECT_EQ(width(ClientColumn::rank), ClientTable::kSlotWidth);
    // At full width the client column gets three shares for one of visits. Widths are whole
    // pixels, so the rounding of one share can show up three times, hence the tolerance.
    EXPECT_NEAR(width(ClientColumn::client), 3 * width(ClientColumn::visits), 3);
    EXPECT_NEAR(width(ClientColumn::phone), 2 * width(ClientColumn::total), 2);

    table.resize(860, 600);
    drainEvents();
    const QFontMetrics cells(ClientRowDelegate::cellFont(int(ClientColumn::total)));
    const int padding = 2 * ClientRowDelegate::kTextPadding;
    // The minimum is the formatted total in the font it is painted with, plus the padding on both
    // sides.
    EXPECT_GE(width(ClientColumn::total), cells.horizontalAdvance(CurrencyHelper::format(123456)) + padding);
    EXPECT_GE(width(ClientColumn::phone), cells.horizontalAdvance(f.clientPhone) + padding);
    // The column is measured for a full date, although the text may be a shorter relative one.
    EXPECT_GE(width(ClientColumn::lastVisit), cells.horizontalAdvance("00/00/0000") + padding);
    EXPECT_EQ(sum(), table.viewport()->width()) << "the client and service columns gave up the width";
    // Below its three shares but not below its fixed minimum: the client column shrinks first, and
    // only so far.
    EXPECT_LT(width(ClientColumn::client), 3 * width(ClientColumn::visits));
    EXPECT_GE(width(ClientColumn::client), ClientTable::kClientMinWidth);

    // Narrower than every column's minimum, the table scrolls sideways rather than cut.
    table.resize(500, 600);
    drainEvents();
    EXPECT_GT(table.horizontalScrollBar()->maximum(), 0);
}

}  // namespace

#include "clients_screen_test.moc"
