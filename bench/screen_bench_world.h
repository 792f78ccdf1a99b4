#pragma once

// What the screen benchmarks share: an in-memory document store and identity service with the
// owner of salon "s1" signed in, the application's state container and a main window, offscreen.
#include "bench/appointment_bench_data.h"
#include "platform/auth/auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/memory_credential_store.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/write_batch.h"
#include "platform/state/container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

class ScreenBenchWorld {
public:
    ScreenBenchWorld() {
        auth::Auth::setInstance(&identity);
        const auth::User owner = await(backend->createAccount(QStringLiteral("owner@salon.ma"), QStringLiteral("bench-pass")));
        await(db->doc(QStringLiteral("salons/s1"))
                  .set({{"ownerId", owner.uid},
                        {"name", "Salon Nour"},
                        {"createdAt", firestore::Timestamp::fromDateTime(kFirstDay)}}));
        await(identity.signInWithEmailAndPassword(QStringLiteral("owner@salon.ma"), QStringLiteral("bench-pass")));
        window.resize(1280, 800);
        window.show();
    }
    ~ScreenBenchWorld() {
        delete window.takeCentralWidget();
        QCoreApplication::processEvents();
        auth::Auth::setInstance(nullptr);
    }

    // Writes the documents in batches of 500, the store's limit.
    void write(const std::vector<std::pair<QString, firestore::Map>>& documents) {
        for (size_t first = 0; first < documents.size(); first += 500) {
            firestore::WriteBatch batch = db->batch();
            for (size_t i = first; i < std::min(documents.size(), first + 500); ++i)
                batch.set(db->doc(documents[i].first), documents[i].second);
            await(batch.commit());
        }
    }

    // Serves the event loop until done() holds; false after ten seconds.
    static bool serveUntil(const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > 10'000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    std::unique_ptr<firestore::Firestore> db = firestore::Firestore::inMemory();
    firestore::ScopedFirestore scopedDb{*db};
    std::shared_ptr<auth::EmbeddedIdentityBackend> backend = std::make_shared<auth::EmbeddedIdentityBackend>(*db);
    auth::Auth identity{backend, std::make_shared<auth::MemoryCredentialStore>(), QStringLiteral("bench:session")};
    state::Container container;
    QMainWindow window;
};

// A benchmark program's main for screens: widgets offscreen.
inline int runScreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
