#include "app/core/utils/statistics_figures.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace {

// The standard library's byte hash, quicker on short texts than Qt's seeded one; the map keeps
// each key's hash beside it (it does for a hash that may throw), so a lookup compares texts only
// with a key of the same hash.
struct TextHash {
    size_t operator()(const QString& text) const {
        return std::hash<std::u16string_view>{}(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
    }
};

// Totals by key, in the order in which the keys first occur.
template <class Entry>
class Tally {
public:
    // The key's entry; a new key's entry is made by make(key).
    template <class Make>
    Entry& at(const QString& key, Make make) {
        const auto [slot, inserted] = m_index.try_emplace(key, m_entries.size());
        if (!inserted) return m_entries[slot->second];
        m_entries.push_back(make(key));
        return m_entries.back();
    }
    QList<Entry>& entries() { return m_entries; }

private:
    std::unordered_map<QString, qsizetype, TextHash> m_index;
    QList<Entry> m_entries;
};

template <class Entry, class Key>
QList<Entry> rankedBy(QList<Entry> entries, Key key) {
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return key(a) > key(b); });
    return entries;
}

// A calendar month of appointment times (UTC midnights), in milliseconds since the epoch: comparing
// numbers keeps a year of appointments well inside one frame.
struct MonthSpan {
    qint64 start;
    qint64 end;
    explicit MonthSpan(QDate first)
        : start(QDateTime(first, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()),
          end(QDateTime(first.addMonths(1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()) {}
    bool contains(qint64 at) const { return at >= start && at < end; }
};

struct ClientTally {
    ClientFigure figure;
    qint64 namedAt = 0;  // of the appointment that gave the name
    std::optional<qint64> firstVisit;
};

// Status words compare exactly; the length first, which settles most comparisons at once.
bool is(const QString& word, QLatin1StringView expected) { return word.size() == expected.size() && word == expected; }

enum class Status { completed, cancelled, upcoming, other };
// One full comparison per appointment: the second letter tells the two nine-letter words apart.
Status statusOf(const QString& word) {
    if (word.size() == 9 && word.at(1) == u'o') return is(word, AppointmentStatus::completed) ? Status::completed : Status::other;
    if (word.size() == 9) return is(word, AppointmentStatus::cancelled) ? Status::cancelled : Status::other;
    return is(word, AppointmentStatus::upcoming) ? Status::upcoming : Status::other;
}

}  // namespace

StatisticsFigures computeStatisticsFigures(const QList<AppointmentModel>& appointments,
                                           const QList<OrderModel>& orders, const std::optional<SalonModel>& salon,
                                           QDate today) {
    StatisticsFigures f;
    if (salon) {
        f.currency = salon->currency();
        f.rating = salon->rating();
        f.reviewCount = salon->reviewCount();
    }
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const MonthSpan thisMonth(firstOfMonth);
    const MonthSpan previousMonth(firstOfMonth.addMonths(-1));

    Tally<ServiceFigure> services;
    Tally<ClientTally> clients;
    Tally<MemberFigure> members;
    f.appointmentCount = int(appointments.size());
    for (const AppointmentModel& a : appointments) {
        const Status status = statusOf(a.status());
        const bool completed = status == Status::completed;
        if (status == Status::cancelled) ++f.cancelledCount;
        else if (status == Status::upcoming) ++f.upcomingCount;
        const qint64 at = a.dateTime().toMSecsSinceEpoch();
        const double income = completed ? a.price() : 0.0;
        if (thisMonth.contains(at)) {
            ++f.monthCount;
            f.monthRevenue += income;
        } else if (previousMonth.contains(at)) {
            ++f.previousCount;
            f.previousRevenue += income;
        }
        if (!completed) continue;

        ++f.completedCount;
        f.totalRevenue += a.price();
        ServiceFigure& service = services.at(a.serviceName(), [](const QString& name) { return ServiceFigure{name}; });
        ++service.count;
        service.revenue += a.price();

        if (!a.clientId().isEmpty() && !is(a.clientId(), kWalkInClientId)) {
            ClientTally& client = clients.at(a.clientId(), [](const QString& key) { return ClientTally{{key}}; });
            client.figure.spend += a.price();
            ++client.figure.visits;
            // The earliest named appointment names the client; of equal times, the later in the list.
            if (a.clientName() && !a.clientName()->isEmpty() && (!client.figure.name || at <= client.namedAt)) {
                client.figure.name = a.clientName();
                client.namedAt = at;
            }
            if (!client.firstVisit || at < *client.firstVisit) client.firstVisit = at;
        }

        if (a.assignedMemberName() && !a.assignedMemberName()->isEmpty()) {
            MemberFigure& member =
                members.at(*a.assignedMemberName(), [](const QString& name) { return MemberFigure{name}; });
            member.revenue += a.price();
            ++member.count;
        }
    }
    if (f.completedCount > 0) f.averageTicket = f.totalRevenue / f.completedCount;
    if (f.previousRevenue != 0) f.change = (f.monthRevenue - f.previousRevenue) / f.previousRevenue * 100;
    f.services = rankedBy(services.entries(), [](const ServiceFigure& s) { return s.count; });

    QList<ClientFigure> clientFigures;
    for (const ClientTally& client : clients.entries()) {
        clientFigures.push_back(client.figure);
        if (thisMonth.contains(*client.firstVisit)) f.newClients.push_back(client.figure);
    }
    f.clientCount = int(clientFigures.size());
    f.topClients = rankedBy(clientFigures, [](const ClientFigure& c) { return c.spend; });
    QList<ClientFigure> recurring;
    for (const ClientFigure& c : clientFigures)
        if (c.visits >= 2) recurring.push_back(c);
    f.recurringClients = rankedBy(recurring, [](const ClientFigure& c) { return c.visits; });
    if (f.clientCount > 0) f.recurringShare = f.recurringClients.size() * 100.0 / f.clientCount;
    f.teamSales = rankedBy(members.entries(), [](const MemberFigure& m) { return m.revenue; });

    f.hasOrders = !orders.isEmpty();
    Tally<ProductFigure> products;
    for (const OrderModel& order : orders) {
        if (is(order.status(), OrderStatus::pending)) ++f.pendingOrderCount;
        if (!is(order.status(), OrderStatus::delivered) && !is(order.status(), OrderStatus::confirmed)) continue;
        ++f.soldOrderCount;
        f.shopRevenue += order.totalPrice() + order.deliveryFee();
        if (is(order.deliveryMethod(), DeliveryMethod::pickup)) ++f.pickupCount;
        else if (is(order.deliveryMethod(), DeliveryMethod::delivery)) ++f.deliveryCount;
        for (const OrderItem& item : order.items()) {
            ProductFigure& product = products.at(item.name(), [](const QString& name) { return ProductFigure{name}; });
            product.quantity += item.quantity();
            product.revenue += item.price() * item.quantity();
        }
    }
    f.products = rankedBy(products.entries(), [](const ProductFigure& p) { return p.quantity; });
    return f;
}

ChangeIndicator changeIndicator(const std::optional<double>& change) {
    if (!change) return {ChangeIndicator::Trend::none, QStringLiteral("N/A")};
    // Rounded first, so that a change that shows as 0 never reads "-0%".
    const long long rounded = std::llround(*change);
    if (rounded >= 0) return {ChangeIndicator::Trend::rise, QStringLiteral("+%1%").arg(rounded)};
    return {ChangeIndicator::Trend::fall, QStringLiteral("%1%").arg(rounded)};
}

QString wholePercent(double percent) { return QStringLiteral("%1%").arg(std::llround(percent)); }

double barFill(double value, double firstValue) {
    if (!(firstValue > 0)) return 0.0;
    return std::clamp(value / firstValue, 0.0, 1.0);
}

RankedListShape rankedListShape(int size, int cardLimit, std::optional<int> dialogLimit) {
    RankedListShape shape;
    shape.cardRows = std::min(size, cardLimit);
    shape.seeMore = size > cardLimit;
    shape.dialogRows = dialogLimit ? std::min(size, *dialogLimit) : size;
    return shape;
}
