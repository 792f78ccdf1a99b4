#pragma once

#include "platform/firestore/backend.h"

#include <memory>

namespace booking_testing {

// Another backend's documents as they are, with its commits failing on demand: a client over it
// writes nothing while `failures` lasts, and reads and listens as the other does.
class FailingCommits final : public firestore::Backend {
public:
    explicit FailingCommits(std::shared_ptr<firestore::Backend> inner) : m_inner(std::move(inner)) {}

    int failures = 0;
    int commits = 0;  // the commits that went through

    firestore::DocumentPtr lookup(const QString& path) override { return m_inner->lookup(path); }
    std::vector<firestore::DocumentPtr> runQuery(const firestore::QuerySpec& spec) override {
        return m_inner->runQuery(spec);
    }
    int64_t runCount(const firestore::QuerySpec& spec) override { return m_inner->runCount(spec); }
    void commit(const std::vector<firestore::Write>& writes, const std::vector<ReadVersion>& reads = {}) override {
        if (failures > 0) {
            --failures;
            throw async::CloudError(QStringLiteral("unavailable"), QStringLiteral("Service indisponible"));
        }
        m_inner->commit(writes, reads);
        ++commits;
    }
    Stop listenDocument(const QString& path, std::function<void(const firestore::DocumentPtr&)> onResult,
                        std::function<void(const async::CloudError&)> onError) override {
        return m_inner->listenDocument(path, std::move(onResult), std::move(onError));
    }
    Stop listenQuery(const firestore::QuerySpec& spec, std::function<void(const firestore::QueryResult&)> onResult,
                     std::function<void(const async::CloudError&)> onError) override {
        return m_inner->listenQuery(spec, std::move(onResult), std::move(onError));
    }

private:
    std::shared_ptr<firestore::Backend> m_inner;
};

}  // namespace booking_testing
