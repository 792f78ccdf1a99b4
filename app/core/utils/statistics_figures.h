#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/order_model.h"
#include "app/core/models/salon_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The figures of the statistics screen, computed in memory from the period's appointments, the
// shop's orders and the salon. Nothing is kept between two computations.

struct ServiceFigure {
    QString name;
    int count = 0;
    double revenue = 0.0;
    bool operator==(const ServiceFigure&) const = default;
};

// One client of the period: its client key (`clientId`), the name of its earliest named
// completed appointment (none when no appointment carries a name), spend and visits.
struct ClientFigure {
    QString key;
    std::optional<QString> name;
    double spend = 0.0;
    int visits = 0;
    bool operator==(const ClientFigure&) const = default;
};

struct MemberFigure {
    QString name;
    double revenue = 0.0;
    int count = 0;
    bool operator==(const MemberFigure&) const = default;
};

struct ProductFigure {
    QString name;
    qint64 quantity = 0;  // wider than a line's quantity: the lines of many orders add up
    double revenue = 0.0;
    bool operator==(const ProductFigure&) const = default;
};

struct StatisticsFigures {
    QString currency = QStringLiteral("MAD");

    int appointmentCount = 0;  // every status
    int completedCount = 0;
    int cancelledCount = 0;
    int upcomingCount = 0;
    double totalRevenue = 0.0;  // completed appointments only
    double averageTicket = 0.0;

    // This calendar month against the one before, among the period's appointments.
    double monthRevenue = 0.0;
    int monthCount = 0;
    double previousRevenue = 0.0;
    int previousCount = 0;
    std::optional<double> change;  // percent; none when the previous revenue is 0

    QList<ServiceFigure> services;         // by count, highest first
    QList<ClientFigure> topClients;        // by spend, highest first
    QList<ClientFigure> recurringClients;  // 2 visits or more, by visits, highest first
    int clientCount = 0;
    double recurringShare = 0.0;     // percent of the clients
    QList<ClientFigure> newClients;  // first visit of the period in this month, latest visitor first
    QList<MemberFigure> teamSales;   // by revenue, highest first

    bool hasOrders = false;
    double shopRevenue = 0.0;  // sold orders' lines and delivery fees
    int soldOrderCount = 0;    // confirmed or delivered
    int pendingOrderCount = 0;
    int pickupCount = 0;
    int deliveryCount = 0;
    QList<ProductFigure> products;  // by quantity, highest first

    std::optional<double> rating;  // with a salon only
    std::optional<int> reviewCount;

    bool operator==(const StatisticsFigures&) const = default;
};

// The figures of the period's appointments (any order), the orders and the salon (none: every
// amount in MAD and no rating). `today` is the salon's own date: its month is "this month". An
// appointment's month is the calendar month of its dateTime read in UTC, the salon's wall clock.
// Equal entries of a ranked list keep the order in which their keys first occur in the input.
StatisticsFigures computeStatisticsFigures(const QList<AppointmentModel>& appointments,
                                           const QList<OrderModel>& orders, const std::optional<SalonModel>& salon,
                                           QDate today);

// The month comparison's change as the screen writes it: "N/A" without a previous revenue,
// otherwise the change rounded to a whole percent (halves away from zero) with its sign, a rise
// ("+50%", and "+0%" for any change that rounds to 0) or a fall ("-25%").
struct ChangeIndicator {
    enum class Trend { none, rise, fall };
    Trend trend = Trend::none;
    QString text;
    bool operator==(const ChangeIndicator&) const = default;
};
ChangeIndicator changeIndicator(const std::optional<double>& change);

// A percentage rounded to a whole number, halves away from zero, followed by "%" ("33%").
QString wholePercent(double percent);

// How far a ranked list's bar is filled: the entry's value over the first entry's, from 0 to 1;
// every bar is empty when the first value is not above 0.
double barFill(double value, double firstValue);

// How a ranked list shows in its card and in its "see more" dialog: the first cardLimit entries
// in the card, the dialog when there are more, holding all of them or at most dialogLimit.
struct RankedListShape {
    int cardRows = 0;
    bool seeMore = false;
    int dialogRows = 0;
    bool operator==(const RankedListShape&) const = default;
};
RankedListShape rankedListShape(int size, int cardLimit, std::optional<int> dialogLimit = std::nullopt);
