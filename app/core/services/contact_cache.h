#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// A client's details as an appointment's private contact holds them.
struct AppointmentContact {
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> token;  // the appointment's management token
};
using AppointmentContactPtr = std::shared_ptr<const AppointmentContact>;

// The contacts read for appointments, shared by every list of the process: each appointment's, by
// appointment id, and the last read for a registered client, by client id. Held in shards, so that
// the thousands of contacts of a year's list are remembered on several threads at once. Finding
// is safe from any thread while nothing is remembered or cleared.
class ContactCache {
public:
    static ContactCache& instance();

    // nullptr when none was read.
    AppointmentContactPtr ofAppointment(const QString& appointmentId) const;
    AppointmentContactPtr ofClient(const QString& clientId) const;

    struct Read {
        QString appointmentId;
        QString clientId;  // null for an appointment without a registered client
        AppointmentContactPtr contact;  // nullptr: nothing to remember
    };
    // Remembers what was read (its keys taken); of several contacts of one client, the last stays.
    void remember(std::vector<Read>&& read);
    void clear();

private:
    static constexpr int kShardBits = 4;
    static constexpr size_t kShards = size_t(1) << kShardBits;
    using Shards = std::array<QHash<QString, AppointmentContactPtr>, kShards>;
    // The top bits of the hash that QHash places a key by from its bottom bits.
    static size_t shardOf(const QString& key) {
        return qHash(key, QHashSeed::globalSeed()) >> (std::numeric_limits<size_t>::digits - kShardBits);
    }
    static AppointmentContactPtr find(const Shards& shards, const QString& key);

    Shards m_byAppointment;
    Shards m_byClient;
};
