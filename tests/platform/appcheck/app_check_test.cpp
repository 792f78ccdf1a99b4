/*
 * Activation is awaited to its end through runTask, and the test passes only when that raises a
 * CloudError whose code is "unsupported".
 */
#include "platform/appcheck/app_check.h"
#include "platform/async/cloud_error.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

TEST(AppCheck, ActivationIsUnsupportedOnThisPlatform) {
    try {
        testing_support::runTask(
            appcheck::AppCheck::instance().activate(appcheck::AppleProvider::AppAttestWithDeviceCheckFallback));
        FAIL() << "activation succeeded";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "unsupported");
    }
}

}  // namespace
