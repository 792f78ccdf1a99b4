#pragma once

#include "platform/async/cloud_error.h"
#include "platform/firestore/value.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace model_test {

inline firestore::Timestamp stamp(int y, int mo, int d, int h, int mi, int32_t nanos = 0) {
    auto t = firestore::Timestamp::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC));
    t.nanos = nanos;
    return t;
}

// One stored value that the factory must refuse, and the key the error must name.
struct BadValue {
    const char* key;
    firestore::Value value;
};

// Runs the factory and checks that it fails with "invalid-argument" naming the key.
inline void expectRejected(const std::function<void()>& build, const QString& key) {
    try {
        build();
        ADD_FAILURE() << "accepted a bad value under " << key.toStdString();
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("invalid-argument"));
        EXPECT_TRUE(e.message().contains(u'"' + key + u'"')) << e.message().toStdString();
    }
}

// The document with one key replaced.
inline firestore::Map with(firestore::Map doc, const QString& key, firestore::Value v) {
    doc[key] = std::move(v);
    return doc;
}

}  // namespace model_test
