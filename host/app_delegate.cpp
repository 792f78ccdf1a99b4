/*
 * Waits for the default app with chained one-shot timers, each failed check scheduling the next,
 * then runs the adjustment.
 */
#include "host/app_delegate.h"

AppDelegate::AppDelegate(std::function<bool()> appExists, std::function<void()> adjust, async::Clock& clock)
    : m_appExists(std::move(appExists)), m_adjust(std::move(adjust)), m_clock(clock) {}

void AppDelegate::applicationDidFinishLaunching() { disableFirebaseKeychainGroup(0); }

void AppDelegate::disableFirebaseKeychainGroup(int attempt) {
    // Attempts 0 to 29 each wait first, so the last check comes 30 intervals after launch.
    if (attempt >= maxChecks) return;
    m_clock.singleShot(checkInterval, this, [this, attempt] {
        if (!m_appExists()) {
            disableFirebaseKeychainGroup(attempt + 1);
            return;
        }
        try {
            m_adjust();
        } catch (...) {
            // The client keeps its current group; sign-in copes with either.
        }
    });
}
