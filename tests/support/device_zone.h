#pragma once

#include <QByteArray>
#include <ctime>

namespace testing_support {

// Puts the device in another time zone for the lifetime of the guard (TZ plus tzset(), which
// QDateTime's local-time conversions follow), then restores the previous setting.
class ScopedDeviceZone {
public:
    explicit ScopedDeviceZone(const char* tz) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~ScopedDeviceZone() {
        if (m_had) qputenv("TZ", m_old);
        else qunsetenv("TZ");
        tzset();
    }
    ScopedDeviceZone(const ScopedDeviceZone&) = delete;
    ScopedDeviceZone& operator=(const ScopedDeviceZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

}  // namespace testing_support
