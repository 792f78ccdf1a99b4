// The rows of the client tabs (tab, sort, search) and the ranks that the table gives them.

#include "app/ui/clients/client_rows.h"
#include "app/ui/clients/client_table_model.h"
#include "app/core/utils/currency_helper.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

struct Client {
    const char* id;
    // Only the exact text "walk-in" puts a client in the walk-in tab: "Walk-in" and an empty type
    // are both expected among the app clients.
    const char* type;
    const char* name;
    const char* phone;
    double spent;
    int visits;
    int lastVisitDay;  // of March 2025
};

// Kept apart from summary() so that a test can add to the fields, such as the service counts,
// before the model is built from them.
ClientSummaryModel::Fields fields(const Client& c) {
    ClientSummaryModel::Fields f;
    f.id = QString::fromUtf8(c.id);
    f.type = QString::fromUtf8(c.type);
    f.clientName = QString::fromUtf8(c.name);
    f.clientPhone = QString::fromUtf8(c.phone);
    f.totalSpent = c.spent;
    f.visitCount = c.visits;
    f.lastVisit = QDateTime(QDate(2025, 3, c.lastVisitDay), QTime(10, 0), Qt::UTC);
    f.firstVisit = f.lastVisit;
    return f;
}

ClientSummaryModel summary(const Client& c) { return ClientSummaryModel(fields(c)); }

// In the query's order (latest visit first), as the summaries arrive.
const Client kClients[] = {
    {"zoe", "registered", "Zoé Alaoui", "+212 600-11-22-33", 300, 4, 20},
    {"amina", "registered", "amina Tazi", "0611223344", 450, 2, 18},
    {"elodie", "registered", "Élodie Martin", "", 300, 9, 15},
    {"walk", "walk-in", "Sara Bennani", "0622000000", 120, 1, 12},
    {"caps", "Walk-in", "Zineb Fassi", "0633000000", 90, 7, 10},
    {"none", "", "Yasmine Lahlou", "+33 6 12", 300, 4, 5},
};

// The summaries are handed over in one list, tabs mixed and in order of arrival. Splitting,
// sorting and searching happen later, when rows() is called.
ClientRows rowsOfAll() {
    QList<ClientSummaryModel> all;
    for (const Client& c : kClients) all << summary(c);
    ClientRows rows;
    rows.setSummaries(all);
    return rows;
}

QStringList ids(const QList<ClientSummaryModel>& list) {
    QStringList out;
    for (const ClientSummaryModel& s : list) out << s.id();
    return out;
}

// By revenue amina leads with 450, then zoe, elodie and none at 300 each in arrival order, then
// caps with 90. By visits, zoe and none tie at 4 between caps with 7 and amina with 2. The
// blacklist tab takes no rows from the summaries.
TEST(ClientRows, EachTabHoldsItsClientsInEachOrder) {
    const ClientRows rows = rowsOfAll();
    const struct {
        ClientsTab tab;
        ClientsSort sort;
        QStringList expected;
    } cases[] = {
        // Equal totals keep the query's order: there is no second key.
        {ClientsTab::app, ClientsSort::revenue, {"amina", "zoe", "elodie", "none", "caps"}},
        {ClientsTab::app, ClientsSort::visits, {"elodie", "caps", "zoe", "none", "amina"}},
        {ClientsTab::app, ClientsSort::recent, {"zoe", "amina", "elodie", "caps", "none"}},
        // Lower-cased and by code: z comes before é.
        {ClientsTab::app, ClientsSort::name, {"amina", "none", "caps", "zoe", "elodie"}},
        {ClientsTab::walkIn, ClientsSort::revenue, {"walk"}},
        {ClientsTab::blacklist, ClientsSort::revenue, {}},
    };
    // Scoped enums do not stream, so the tab and the sort appear as numbers in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(ids(rows.rows(c.tab, c.sort, QString())), c.expected) << int(c.tab) << " " << int(c.sort);
}

TEST(ClientRows, TheSearchFindsNamesAndPhonesAnywhereWhateverTheCase) {
    const ClientRows rows = rowsOfAll();
    const std::pair<const char*, QStringList> cases[] = {
        {"AMI", {"amina"}},
        {"lao", {"zoe"}},          // inside the name
        {"é", {"zoe", "elodie"}},  // accented letters match as typed
        {"ÉLODIE", {"elodie"}},
        {"+212 600", {"zoe"}},  // the phone as stored
        {"21260", {}},          // spaces are not skipped
        {"0611", {"amina"}},
        {" tazi", {"amina"}},  // not trimmed: the space belongs to the search
        {"tazi ", {}},
        {"+33", {"none"}},
    };
    // The recent sort matches the order of kClients, so the expected ids can be read off that
    // table from top to bottom.
    for (const auto& [search, expected] : cases)
        EXPECT_EQ(ids(rows.rows(ClientsTab::app, ClientsSort::recent, QString::fromUtf8(search))), expected) << search;
}

TEST(ClientRows, RanksFollowTheRowsShown) {
    const ClientRows rows = rowsOfAll();
    // The model takes its current time from this function, which keeps relative dates such as "5
    // days ago" independent of the day the tests run.
    ClientTableModel model([] { return QDateTime(QDate(2025, 3, 21), QTime(9, 0), Qt::UTC); });
    // Attached before the first records arrive, so that it watches each reset; in Fatal mode a
    // breach of the item model contract aborts at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto rank = [&](int row) { return model.index(row, 0).data(ClientTableModel::RankRole).toInt(); };
    const auto name = [&](int row) { return model.index(row, int(ClientColumn::client)).data().toString(); };

    model.setRecords(rows.rows(ClientsTab::app, ClientsSort::revenue, QString()));
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(name(0), "amina Tazi");
    EXPECT_EQ(rank(0), 1);

    // After a search the first match is the first star, whatever its rank was.
    model.setRecords(rows.rows(ClientsTab::app, ClientsSort::revenue, "z"));
    // "z" is found in Tazi, Zoé and Zineb, whose totals of 450, 300 and 90 give the order.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(name(0), "amina Tazi");
    EXPECT_EQ(name(1), "Zoé Alaoui");
    EXPECT_EQ(rank(1), 2);
    model.setRecords(rows.rows(ClientsTab::app, ClientsSort::name, "z"));
    EXPECT_EQ(name(1), "Zineb Fassi");
    EXPECT_EQ(name(2), "Zoé Alaoui");
    // Sorted by name, Zineb comes before Zoé, so Zoé moves from rank 2 to rank 3 with the same
    // search: the rank is the row plus one and is not tied to revenue.
    EXPECT_EQ(rank(2), 3);
}

TEST(ClientTableModel, ShowsEachColumnAsTheTableReadsIt) {
    ClientTableModel model([] { return QDateTime(QDate(2025, 3, 21), QTime(9, 0), Qt::UTC); });
    ClientSummaryModel::Fields f = fields(kClients[2]);
    // Soin is used more often but comes second in the map, so taking the first entry as the
    // favourite would show Coupe.
    f.servicesCount = {{"Coupe", 2}, {"Soin", 5}};
    model.setRecords({ClientSummaryModel(f)});
    // Set after the records on purpose: the total has to follow a currency that becomes known
    // later.
    model.setCurrency("EUR");
    const auto cell = [&](ClientColumn column, int role = Qt::DisplayRole) {
        return model.index(0, int(column)).data(role);
    };
    EXPECT_EQ(cell(ClientColumn::client).toString(), "Élodie Martin");
    EXPECT_EQ(cell(ClientColumn::phone).toString(), "—");
    EXPECT_EQ(cell(ClientColumn::visits).toString(), "9");
    EXPECT_EQ(cell(ClientColumn::favoriteService).toString(), "Soin");
    // From 15 March 10:00 to 21 March 9:00 is one hour short of six days, and only full days
    // count, hence 5.
    EXPECT_EQ(cell(ClientColumn::lastVisit).toString(), "Il y a 5 jours");
    EXPECT_EQ(cell(ClientColumn::total).toString(), CurrencyHelper::format(300, "EUR"));
    // Qt views expect the alignment role as an integer, so the flags are compared in that form.
    EXPECT_EQ(cell(ClientColumn::total, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(cell(ClientColumn::visits, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // No phone, no WhatsApp button to explain.
    EXPECT_FALSE(cell(ClientColumn::whatsapp, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.headerData(int(ClientColumn::total), Qt::Horizontal, Qt::DisplayRole).toString(), "Total");
    EXPECT_EQ(model.headerData(int(ClientColumn::rank), Qt::Horizontal, Qt::DisplayRole).toString(), "");
}

}  // namespace
