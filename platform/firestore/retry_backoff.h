#pragma once

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>

namespace firestore {

// The delays between attempts of a transaction, as the cloud client spaces them: none before the
// first, then a base that starts at one second and grows by half each time (at most a minute),
// each delay drawn at random within half the base either side, so that writers who met on one
// document do not meet again.
class RetryBackoff {
public:
    static constexpr std::chrono::milliseconds kInitial{1000};
    static constexpr double kFactor = 1.5;
    static constexpr std::chrono::milliseconds kMax{60000};

    // The delay before the next attempt.
    std::chrono::milliseconds next() {
        const double jitter = (QRandomGenerator::global()->generateDouble() - 0.5) * m_base;
        const auto delay = std::chrono::milliseconds(qint64(m_base + jitter));
        m_base = std::clamp(m_base * kFactor, double(kInitial.count()), double(kMax.count()));
        return delay;
    }

private:
    double m_base = 0;  // milliseconds
};

}  // namespace firestore
