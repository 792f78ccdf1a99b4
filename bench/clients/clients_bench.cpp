// The clients table over 10,000 summaries: one keystroke in the search, or one new sort, is the
// rows worked out again (tab, sort, search) and applied to the table's model with its view
// attached (budget: 16 ms, one frame). The same with the repaint that follows, and a new list of
// summaries (a reload) are measured beside it.
#include "app/ui/clients/client_rows.h"
#include "app/ui/clients/client_table.h"
#include "app/ui/clients/client_table_model.h"

#include <QApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kSummaries = 10'000;

QList<ClientSummaryModel> summaries() {
    static const char* const first[] = {"Amina", "Sara",  "Leila", "Fatima Zahra", "Hind",   "Meryem", "Yasmine",
                                        "Kenza", "Ghita", "Houda", "Nadia",        "Samira", "Zineb",  "Élodie"};
    static const char* const last[] = {"Bennani", "El Idrissi", "Alaoui", "Tazi",   "Berrada", "Chraibi",
                                       "Lahlou",  "Benjelloun", "Fassi",  "Amrani", "Sebti",   "Martin"};
    std::mt19937 rng(7);
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const QDateTime now(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    QList<ClientSummaryModel> list;
    for (int i = 0; i < kSummaries; ++i) {
        ClientSummaryModel::Fields f;
        f.id = QStringLiteral("client%1").arg(i);
        f.type = between(0, 3) == 0 ? QStringLiteral("walk-in") : QStringLiteral("registered");
        f.clientName = QString::fromUtf8(first[between(0, 13)]) + ' ' + QString::fromUtf8(last[between(0, 11)]);
        f.clientPhone = between(0, 9) == 0 ? QString() : QStringLiteral("+212 6%1").arg(between(10000000, 99999999));
        f.visitCount = between(1, 40);
        f.totalSpent = f.visitCount * between(40, 600);
        f.lastVisit = now.addSecs(-60 * i);  // the query's order: latest visit first
        f.firstVisit = f.lastVisit.dateTime().addDays(-between(0, 700));
        f.servicesCount = {{"Coupe", between(0, 9)}, {"Brushing", between(0, 9)}, {"Soin", between(0, 9)}};
        list.append(ClientSummaryModel(f));
    }
    return list;
}

// The screen's pieces without the screen: the rows, the model and the table shown at 1280 wide.
struct Table {
    Table() : model([] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC); }), view(&model) {
        rows.setSummaries(summaries());
        view.resize(1200, 640);
        view.show();
        view.sizeColumnsFor(rows.summaries());
        model.setRecords(rows.rows(ClientsTab::app, ClientsSort::revenue, QString()));
        QCoreApplication::processEvents();
    }
    void show(ClientsSort sort, const QString& search) { model.setRecords(rows.rows(ClientsTab::app, sort, search)); }

    ClientRows rows;
    ClientTableModel model;
    ClientTable view;
};

// Typing a name and erasing it again, one keystroke per iteration.
const std::array<QString, 10> kTyping{"a", "am", "ami", "amin", "amina", "amin", "ami", "am", "a", ""};
constexpr std::array kSorts{ClientsSort::visits, ClientsSort::recent, ClientsSort::name, ClientsSort::revenue};

void BM_SearchKeystroke(benchmark::State& state) {
    Table table;
    size_t step = 0;
    for (auto _ : state) table.show(ClientsSort::revenue, kTyping[step++ % kTyping.size()]);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_SortChange(benchmark::State& state) {
    Table table;
    size_t step = 0;
    for (auto _ : state) table.show(kSorts[step++ % kSorts.size()], QString());
}
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond);

// For information: the same with the table painted again.
void BM_SortChangePainted(benchmark::State& state) {
    Table table;
    size_t step = 0;
    for (auto _ : state) {
        table.show(kSorts[step++ % kSorts.size()], QString());
        table.view.viewport()->repaint();
    }
}
BENCHMARK(BM_SortChangePainted)->Unit(benchmark::kMillisecond);

// For information: a new list of summaries (a reload) shown in the current order.
void BM_ReloadedSummaries(benchmark::State& state) {
    Table table;
    const QList<ClientSummaryModel> reloaded = summaries();
    for (auto _ : state) {
        table.rows.setSummaries(reloaded);
        table.view.sizeColumnsFor(reloaded);
        table.show(ClientsSort::revenue, QString());
    }
}
BENCHMARK(BM_ReloadedSummaries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
