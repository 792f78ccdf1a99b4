#pragma once

#include <QDateTime>
#include <QString>
#include <deque>
#include <map>

namespace auth {

// Counts failed sign-ins per e-mail address. After kMaxFailures failures within kWindow, every
// attempt for that address is refused until the oldest failure has left the window; a
// successful sign-in clears the count. Times come from the caller (the injectable Clock).
class SignInThrottle {
public:
    static constexpr int kMaxFailures = 5;
    static constexpr qint64 kWindowSecs = 15 * 60;

    bool blocked(const QString& key, const QDateTime& now);
    void recordFailure(const QString& key, const QDateTime& now);
    void clear(const QString& key) { m_failures.erase(key); }

private:
    void forgetOld(std::deque<QDateTime>& times, const QDateTime& now) const;
    std::map<QString, std::deque<QDateTime>> m_failures;
};

}  // namespace auth
