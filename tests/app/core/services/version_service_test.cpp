/*
 * Checks when VersionService demands an update: only if the running application's version is lower
 * than the text under minDesktopVersion in config/app, and both can be read as versions. Each case
 * stores a minimum in an in-memory database, sets the application's version and asks the service.
 * Whatever is missing, malformed or refused must answer no.
 */
#include "app/core/services/version_service.h"

#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/firestore.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

class VersionServiceTest : public ::testing::Test {
protected:
    // The application's version is global to the process, so it is reset for the tests that
    // follow.
    void TearDown() override { QCoreApplication::setApplicationVersion(QString()); }

    bool needsUpdate(const QString& running) {
        QCoreApplication::setApplicationVersion(running);
        return runTask(VersionService::needsForceUpdate());
    }
    // Takes a Value rather than a text, so that a test can also store a null or a number.
    void storeMinimum(const firestore::Value& minimum) {
        runTask(m_db->doc(QStringLiteral("config/app"))
                    .set({{QStringLiteral("minDesktopVersion"), minimum}}));
    }

    // Must stay above m_scoped, which is built from it and, as members go in reverse order, is
    // destroyed first.
    std::unique_ptr<firestore::Firestore> m_db = firestore::Firestore::inMemory();
    firestore::ScopedFirestore m_scoped{*m_db};
};

TEST_F(VersionServiceTest, ComparesNumbersPositionByPosition) {
    const struct {
        const char* running;
        const char* minimum;
        bool update;
    } cases[] = {
        {"1.4.0", "1.10.0", true},  // numbers, not texts
        {"2.0", "1.9.9", false},
        {"1.2", "1.2.0", false},
        {"1.2.3", "1.2.3.9", false},  // the fourth piece is never compared
        {"1.2.3", "1.2.4", true},
        {"1.2.9", "1.3", true},
        {"1.0.0", "1.0.0", false},
        {"3", "2.99.99", false},
        {"1.2.3", "1.2.x", false},  // a piece that is not a number: no update
        {"1.2.3", "1..3", false},
        {"1.2.3", "", false},
        {"", "1.0.0", false},
    };
    // For "1.4.0" against "1.10.0" the first numbers tie and 4 is below 10, so an update is due,
    // though as text "1.4.0" sorts after. "1.2" against "1.2.0" counts as equal.
    for (const auto& c : cases) {
        storeMinimum(QString::fromUtf8(c.minimum));
        EXPECT_EQ(needsUpdate(QString::fromUtf8(c.running)), c.update) << c.running << " vs " << c.minimum;
    }
}

TEST_F(VersionServiceTest, AMissingOrMalformedMinimumNeedsNoUpdate) {
    EXPECT_FALSE(needsUpdate(QStringLiteral("0.1.0"))) << "no document config/app";

    runTask(m_db->doc(QStringLiteral("config/app")).set({{QStringLiteral("other"), 1}}));
    EXPECT_FALSE(needsUpdate(QStringLiteral("0.1.0"))) << "no key";

    storeMinimum(nullptr);
    EXPECT_FALSE(needsUpdate(QStringLiteral("0.1.0"))) << "null";

    storeMinimum(2);
    EXPECT_FALSE(needsUpdate(QStringLiteral("0.1.0"))) << "a number instead of a text";

    storeMinimum(QStringLiteral("9.0.0"));
    m_db->embedded()->failNext(QStringLiteral("config"), QStringLiteral("permission-denied"));
    EXPECT_FALSE(needsUpdate(QStringLiteral("0.1.0"))) << "read refused";
    // The failure was for one read only. The same stored minimum now asks for an update, which
    // proves that the answer before came from the refusal.
    EXPECT_TRUE(needsUpdate(QStringLiteral("0.1.0")));
}

}  // namespace
