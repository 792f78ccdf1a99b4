#include "app/core/utils/statistics_figures.h"

#include "app/core/utils/money_total.h"
#include "app/core/utils/same_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A short text's hash, eight bytes at a time: keys here are ids and names of a few words, and
// std::hash's byte loop was a tenth of the whole computation.
size_t hashOf(QStringView text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.utf16());
    size_t left = size_t(text.size()) * sizeof(char16_t);
    uint64_t h = 0x9E3779B97F4A7C15ull ^ left;
    for (; left >= 8; bytes += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (left > 0) {
        uint64_t word = 0;
        std::memcpy(&word, bytes, left);
        h = (h ^ word) * 0xC4CEB9FE1A85EC53ull;
    }
    return size_t(h ^ (h >> 29));
}

// Totals by key, in the order in which the keys first occur. An open-addressing table of entry
// numbers, so that a known key costs a hash and one comparison, with nothing allocated.
template <class Entry>
class Tally {
public:
    Tally() : m_slots(64, kEmpty) {}

    // The key's entry; a new key's entry is made by make(key). The key's characters must outlive
    // the tally (they are the records').
    template <class Make>
    Entry& at(const QString& key, Make make) {
        const size_t hash = hashOf(key);
        for (size_t slot = hash & (m_slots.size() - 1);; slot = (slot + 1) & (m_slots.size() - 1)) {
            const qsizetype index = m_slots[slot];
            if (index == kEmpty) break;
            if (m_hashes[size_t(index)] == hash && sameText(m_keys[size_t(index)], key)) return m_entries[index];
        }
        m_entries.push_back(make(key));
        m_keys.push_back(key);
        m_hashes.push_back(hash);
        if (m_keys.size() * 2 > m_slots.size()) grow();
        else place(m_keys.size() - 1);
        return m_entries.back();
    }
    QList<Entry>& entries() { return m_entries; }

private:
    static constexpr qsizetype kEmpty = -1;

    void place(size_t index) {
        size_t slot = m_hashes[index] & (m_slots.size() - 1);
        while (m_slots[slot] != kEmpty) slot = (slot + 1) & (m_slots.size() - 1);
        m_slots[slot] = qsizetype(index);
    }
    void grow() {
        m_slots.assign(m_slots.size() * 2, kEmpty);
        for (size_t i = 0; i < m_keys.size(); ++i) place(i);
    }

    std::vector<qsizetype> m_slots;  // entry numbers; a power of two of them, at most half used
    std::vector<QStringView> m_keys;
    std::vector<size_t> m_hashes;
    QList<Entry> m_entries;
};

// The entries' numbers, highest value first; equal values keep their order.
template <class Entry, class Key>
std::vector<qsizetype> rankOf(const QList<Entry>& entries, Key key) {
    std::vector<qsizetype> order(size_t(entries.size()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = qsizetype(i);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return key(entries[a]) > key(entries[b]); });
    return order;
}

template <class Entry, class Key>
QList<Entry> rankedBy(const QList<Entry>& entries, Key key) {
    QList<Entry> out;
    out.reserve(entries.size());
    for (const qsizetype i : rankOf(entries, key)) out.append(entries[i]);
    return out;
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
    qint64 namedAt = 0;
    qsizetype namedBy = -1;  // the appointment that gives the name, read once all are counted
    std::optional<qint64> firstVisit;
};

// Status words compare exactly.
bool is(const QString& word, QLatin1StringView expected) { return word.size() == expected.size() && word == expected; }

enum class Status { completed, cancelled, upcoming, other };
Status statusOf(const QString& word) {
    if (sameText(word, u"completed")) return Status::completed;
    if (sameText(word, u"cancelled")) return Status::cancelled;
    if (sameText(word, u"upcoming")) return Status::upcoming;
    return Status::other;
}

// g++ 12 at -O3 leaves __builtin_prefetch out of this loop, so x86 asks with the instruction itself.
inline void fetch(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

// Asks for the memory that an appointment a few places ahead will need: the list's records lie
// apart on the heap, and reading them one by one would wait on each in turn. The fields read here
// first, then, once they have arrived, the texts they point to.
void prefetch(const QList<AppointmentModel>& appointments, qsizetype i) {
    constexpr qsizetype kRecordsAhead = 16;
    constexpr qsizetype kTextsAhead = 8;
    if (i + kRecordsAhead < appointments.size()) {
        const AppointmentModel::Fields& f = appointments[i + kRecordsAhead].fields();
        for (const void* field : {static_cast<const void*>(&f.clientId), static_cast<const void*>(&f.serviceName),
                                  static_cast<const void*>(&f.dateTime), static_cast<const void*>(&f.status),
                                  static_cast<const void*>(&f.clientName), static_cast<const void*>(&f.assignedMemberName)}) {
            fetch(field);
        }
    }
    if (i + kTextsAhead < appointments.size()) {
        const AppointmentModel& a = appointments[i + kTextsAhead];
        fetch(a.status().constData());
        fetch(a.serviceName().constData());
        fetch(a.clientId().constData());
        if (a.assignedMemberName()) fetch(a.assignedMemberName()->constData());
    }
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
    for (qsizetype i = 0; i < appointments.size(); ++i) {
        prefetch(appointments, i);
        const AppointmentModel& a = appointments[i];
        const Status status = statusOf(a.status());
        const bool completed = status == Status::completed;
        if (status == Status::cancelled) ++f.cancelledCount;
        else if (status == Status::upcoming) ++f.upcomingCount;
        const qint64 at = a.fields().dateTime.stamp.toMillis();  // its dateTime's instant, without a call into Qt
        const double income = completed ? a.price() : 0.0;
        if (thisMonth.contains(at)) {
            ++f.monthCount;
            f.monthRevenue = MoneyTotal::add(f.monthRevenue, income);
        } else if (previousMonth.contains(at)) {
            ++f.previousCount;
            f.previousRevenue = MoneyTotal::add(f.previousRevenue, income);
        }
        if (!completed) continue;

        ++f.completedCount;
        f.totalRevenue = MoneyTotal::add(f.totalRevenue, a.price());
        ServiceFigure& service = services.at(a.serviceName(), [](const QString& name) { return ServiceFigure{name}; });
        ++service.count;
        service.revenue = MoneyTotal::add(service.revenue, a.price());

        if (!a.clientId().isEmpty() && !is(a.clientId(), kWalkInClientId)) {
            ClientTally& client = clients.at(a.clientId(), [](const QString& key) { return ClientTally{{key}}; });
            client.figure.spend = MoneyTotal::add(client.figure.spend, a.price());
            ++client.figure.visits;
            // The earliest named appointment names the client; of equal times, the later in the list.
            if (a.clientName() && !a.clientName()->isEmpty() && (client.namedBy < 0 || at <= client.namedAt)) {
                client.namedBy = i;
                client.namedAt = at;
            }
            if (!client.firstVisit || at < *client.firstVisit) client.firstVisit = at;
        }

        if (a.assignedMemberName() && !a.assignedMemberName()->isEmpty()) {
            MemberFigure& member =
                members.at(*a.assignedMemberName(), [](const QString& name) { return MemberFigure{name}; });
            member.revenue = MoneyTotal::add(member.revenue, a.price());
            ++member.count;
        }
    }
    if (f.completedCount > 0) f.averageTicket = f.totalRevenue / f.completedCount;
    if (f.previousRevenue != 0)
        f.change = MoneyTotal::finite((f.monthRevenue - f.previousRevenue) / f.previousRevenue * 100);
    f.services = rankedBy(services.entries(), [](const ServiceFigure& s) { return s.count; });

    QList<ClientTally>& tallies = clients.entries();
    for (ClientTally& client : tallies) {
        if (client.namedBy >= 0) client.figure.name = appointments[client.namedBy].clientName();
    }
    f.clientCount = int(tallies.size());
    for (const ClientTally& client : tallies) {
        if (thisMonth.contains(*client.firstVisit)) f.newClients.push_back(client.figure);
    }
    f.topClients.reserve(tallies.size());
    for (const qsizetype i : rankOf(tallies, [](const ClientTally& c) { return c.figure.spend; })) {
        f.topClients.append(tallies[i].figure);
    }
    for (const qsizetype i : rankOf(tallies, [](const ClientTally& c) { return c.figure.visits; })) {
        if (tallies[i].figure.visits < 2) break;  // the rest visited once
        f.recurringClients.append(tallies[i].figure);
    }
    if (f.clientCount > 0) f.recurringShare = f.recurringClients.size() * 100.0 / f.clientCount;
    f.teamSales = rankedBy(members.entries(), [](const MemberFigure& m) { return m.revenue; });

    f.hasOrders = !orders.isEmpty();
    Tally<ProductFigure> products;
    for (const OrderModel& order : orders) {
        if (is(order.status(), OrderStatus::pending)) ++f.pendingOrderCount;
        if (!is(order.status(), OrderStatus::delivered) && !is(order.status(), OrderStatus::confirmed)) continue;
        ++f.soldOrderCount;
        f.shopRevenue = MoneyTotal::add(MoneyTotal::add(f.shopRevenue, order.totalPrice()), order.deliveryFee());
        if (is(order.deliveryMethod(), DeliveryMethod::pickup)) ++f.pickupCount;
        else if (is(order.deliveryMethod(), DeliveryMethod::delivery)) ++f.deliveryCount;
        for (const OrderItem& item : order.items()) {
            ProductFigure& product = products.at(item.name(), [](const QString& name) { return ProductFigure{name}; });
            product.quantity += item.quantity();
            product.revenue = MoneyTotal::add(product.revenue, MoneyTotal::times(item.price(), item.quantity()));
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
