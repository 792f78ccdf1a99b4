#pragma once

#include "app/core/models/salon_model.h"
#include "platform/firestore/value.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace admin {

// One document to write; a merge keeps the stored keys it does not name.
struct DemoWrite {
    QString path;
    firestore::Map data;
    bool merge = false;
};

// Writes that must commit together, such as a booking and its private contact document.
using DemoGroup = std::vector<DemoWrite>;

// One file to put in the file store before the writes: documents name it by demoFileRef(path),
// which the seeding replaces with the file's download address.
struct DemoFile {
    QString objectPath;
    QByteArray bytes;
};

// The stand-in for a file's address in planned documents.
QString demoFileRef(const QString& objectPath);
// The object path a stand-in names, or the empty text for any other text.
QString demoFilePath(const QString& text);

struct DemoPlan {
    std::vector<DemoFile> files;
    std::vector<DemoGroup> groups;
    std::map<QString, int> counts;  // documents per kind, for the summary
};

// Bookings the demo day adds to the drawn ones: today's agenda and a booking of each status on
// the last open day before it.
inline constexpr int kDemoDayBookings = 15;

// The documents of a believable salon around `now`: the salon's profile, hours, services with
// options (galleries of designs with their images), client-only services, packs, member
// priorities and two blocked numbers; team members; clients with their user documents and visit
// summaries over two years (walk-ins among them, a few without a phone);
// `appointments` bookings from 60 days back to 30 days ahead, and the kDemoDayBookings of a busy
// day today (with bookings before 08:00 and after 20:00, overlapping ones, one unassigned);
// products, orders, stock,
// promotions, monthly charges and conversations. Every record is written by the application's
// own writers where it has one, so the program reads it back as it reads its own. The choices
// come from a fixed seed: the same call, with ids from the same sequence, plans the same salon.
// newId gives document ids.
DemoPlan planDemo(const SalonModel& salon, const QString& ownerUid, const QDateTime& now,
                  int appointments, const std::function<QString()>& newId);

}  // namespace admin
