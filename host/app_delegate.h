#pragma once

#include "platform/async/clock.h"

#include <QObject>
#include <functional>

// The host's answers to the application's lifecycle, and the launch-time adjustment of the
// identity client: once the application code has created the default cloud app, the client is
// told to use no shared keychain access group (on Linux: the application's own namespace in the
// credential store).
class AppDelegate : public QObject {
public:
    static constexpr int maxChecks = 30;
    static constexpr async::Clock::Duration checkInterval{100};

    AppDelegate(std::function<bool()> appExists, std::function<void()> adjust,
                async::Clock& clock = async::Clock::instance());

    // Starts the adjustment: the first check runs one interval from now.
    void applicationDidFinishLaunching();
    // Closing the main window ends the program.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }

private:
    // Checks whether the default app exists, at most maxChecks times one interval apart, and
    // adjusts the client once when it does. Errors of the adjustment are ignored.
    void disableFirebaseKeychainGroup(int attempt);

    std::function<bool()> m_appExists;
    std::function<void()> m_adjust;
    async::Clock& m_clock;
};
