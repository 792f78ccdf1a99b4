#include "platform/appinfo/app_info.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(AppInfo, RunningVersionIsTheBuildsProjectVersion) {
    EXPECT_EQ(appinfo::runningVersion(), QStringLiteral(EXPECTED_VERSION));
    // The version check reads it as dot-separated whole numbers.
    for (const QString& piece : appinfo::runningVersion().split('.')) {
        bool ok = false;
        piece.toInt(&ok);
        EXPECT_TRUE(ok) << piece.toStdString();
    }
}

}  // namespace
