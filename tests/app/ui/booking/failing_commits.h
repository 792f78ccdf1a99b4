#pragma once

#include "support/forwarding_backend.h"

namespace booking_testing {

// Another backend's documents as they are, with its commits failing on demand: a client over it
// writes nothing while `failures` lasts, and reads and listens as the other does.
class FailingCommits final : public testing_support::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;

    int failures = 0;
    int commits = 0;  // the commits that went through

    void commit(const std::vector<firestore::Write>& writes, const std::vector<ReadVersion>& reads = {}) override {
        if (failures > 0) {
            --failures;
            throw async::CloudError(QStringLiteral("unavailable"), QStringLiteral("Service indisponible"));
        }
        ForwardingBackend::commit(writes, reads);
        ++commits;
    }
};

}  // namespace booking_testing
