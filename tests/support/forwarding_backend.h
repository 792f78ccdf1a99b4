#pragma once

#include "platform/firestore/backend.h"

#include <memory>

namespace testing_support {

// Another backend's documents as they are: reads, commits and listeners go to it unchanged, so a
// test's backend overrides only the calls it holds back, fails or records.
class ForwardingBackend : public firestore::Backend {
public:
    explicit ForwardingBackend(std::shared_ptr<firestore::Backend> inner) : m_inner(std::move(inner)) {}

    firestore::DocumentPtr lookup(const QString& path) override { return m_inner->lookup(path); }
    std::vector<firestore::DocumentPtr> runQuery(const firestore::QuerySpec& spec) override {
        return m_inner->runQuery(spec);
    }
    int64_t runCount(const firestore::QuerySpec& spec) override { return m_inner->runCount(spec); }
    void commit(const std::vector<firestore::Write>& writes, const std::vector<ReadVersion>& reads = {}) override {
        m_inner->commit(writes, reads);
    }
    Stop listenDocument(const QString& path, std::function<void(const firestore::DocumentPtr&)> onResult,
                        std::function<void(const async::CloudError&)> onError) override {
        return m_inner->listenDocument(path, std::move(onResult), std::move(onError));
    }
    Stop listenQuery(const firestore::QuerySpec& spec, std::function<void(const firestore::QueryResult&)> onResult,
                     std::function<void(const async::CloudError&)> onError) override {
        return m_inner->listenQuery(spec, std::move(onResult), std::move(onError));
    }

protected:
    firestore::Backend& forwardedTo() const { return *m_inner; }

private:
    std::shared_ptr<firestore::Backend> m_inner;
};

}  // namespace testing_support
