#include "platform/auth/sign_in_throttle.h"

namespace auth {

void SignInThrottle::forgetOld(std::deque<QDateTime>& times, const QDateTime& now) const {
    while (!times.empty() && times.front().secsTo(now) >= kWindowSecs) times.pop_front();
}

bool SignInThrottle::blocked(const QString& key, const QDateTime& now) {
    auto it = m_failures.find(key);
    if (it == m_failures.end()) return false;
    forgetOld(it->second, now);
    if (it->second.empty()) {
        m_failures.erase(it);
        return false;
    }
    return static_cast<int>(it->second.size()) >= kMaxFailures;
}

void SignInThrottle::recordFailure(const QString& key, const QDateTime& now) {
    auto& times = m_failures[key];
    forgetOld(times, now);
    times.push_back(now);
}

}  // namespace auth
