#pragma once

#include <qcoro/qcorotask.h>

namespace appcheck {

// The attestation providers the program asks for on Apple systems.
enum class AppleProvider { AppAttestWithDeviceCheckFallback };

// App attestation. No attestation provider exists on this platform, so activation always fails
// with async::CloudError "unsupported"; start-up ignores the failure and the program runs
// without attestation, as it would on a device without support.
class AppCheck {
public:
    static AppCheck& instance();
    QCoro::Task<> activate(AppleProvider provider);
};

}  // namespace appcheck
