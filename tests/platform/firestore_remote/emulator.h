#pragma once

#include <QString>
#include <optional>

namespace firestore::remote::testing {

// The official document database emulator, run on 127.0.0.1 for the tests and benchmarks.
class Emulator {
public:
    // The emulator of this program: the one that ctest's fixture started (its state file named
    // by $CORVANE_FIRESTORE_EMULATOR_FILE), else one started now, once, and stopped when the
    // program ends. nullptr when none can run on this machine: unavailableReason() says why.
    static const Emulator* shared();
    static QString unavailableReason();

    const QString& host() const { return m_host; }  // "127.0.0.1:port"
    // Deletes every document of project; each test uses a project of its own.
    bool reset(const QString& projectId) const;

    // For the fixture tool: starts an emulator detached from this process and waits until it
    // answers; stops one by its process id.
    struct Started {
        qint64 pid;
        QString host;
    };
    static std::optional<Started> start(QString* error);
    static void stop(qint64 pid);

    explicit Emulator(QString host) : m_host(std::move(host)) {}

private:
    QString m_host;
};

// True once host:port accepts connections.
bool answers(const QString& host);

}  // namespace firestore::remote::testing
