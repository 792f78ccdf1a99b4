#pragma once

#include "platform/async/fake_clock.h"
#include "platform/auth/auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/memory_credential_store.h"
#include "platform/cloudapp/outbox.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/firestore_fixture.h"
#include "support/run_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace auth_testing {

using testing_support::drainEvents;
using testing_support::runTask;

inline const QString kEmail = "Owner@Salon.ma";
inline const QString kPassword = "correct-horse";
inline const QString kSessionKey = "test:session";

// An identity client over the embedded backend in an in-memory store, with a fake clock, an
// outbox in a folder of its own and an in-memory credential store that outlives "restarts" of
// the client.
class AuthWorld {
public:
    async::FakeClock clock;
    async::ScopedClock scopedClock{clock};
    std::unique_ptr<firestore::Firestore> db = firestore::testing::countingInMemory();
    QTemporaryDir dataDir;
    cloudapp::Outbox outbox = cloudapp::Outbox::inDataFolder(dataDir.path());
    std::shared_ptr<auth::EmbeddedIdentityBackend> backend =
        std::make_shared<auth::EmbeddedIdentityBackend>(*db, outbox.deliverer());
    std::shared_ptr<auth::MemoryCredentialStore> store =
        std::make_shared<auth::MemoryCredentialStore>();
    auth::User owner = runTask(backend->createAccount(kEmail, kPassword));
    std::unique_ptr<auth::Auth> client = start();

    // A client as the program makes it at launch, over the same backend and store.
    std::unique_ptr<auth::Auth> start() {
        return std::make_unique<auth::Auth>(backend, store, kSessionKey);
    }
    void restart() {
        client.reset();
        client = start();
    }
    auth::User signIn(const QString& email = kEmail, const QString& password = kPassword) {
        return runTask(client->signInWithEmailAndPassword(email, password));
    }
    // The code of the failure of a sign-in, or "" when it succeeded.
    QString signInFailure(const QString& email, const QString& password) {
        try {
            signIn(email, password);
        } catch (const async::CloudError& e) {
            return e.code();
        }
        return {};
    }
    void updateAccount(const firestore::Map& change) {
        runTask(db->collection("_auth_accounts").doc(owner.uid).update(change));
    }
};

class AuthFixture : public ::testing::Test, public AuthWorld {};

// Records every value of the identity stream.
class Recorder {
public:
    explicit Recorder(const auth::Auth& a)
        : m_sub(a.idTokenChanges().subscribe(
              [this](const std::optional<auth::User>& u) { values.push_back(u); })) {}
    std::vector<std::optional<auth::User>> values;

private:
    async::Subscription m_sub;
};

}  // namespace auth_testing

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
