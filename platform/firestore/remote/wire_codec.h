#pragma once

#include "firestore_rpc.pb.h"
#include "platform/firestore/document.h"
#include "platform/firestore/query_spec.h"
#include "platform/firestore/writes.h"

#include <string>

// Translation between the client's documents, queries and writes and the messages of the
// database's RPC protocol.
namespace firestore::remote {

namespace v1 = google::firestore::v1;

// The resource names of one database: "projects/P/databases/D/documents/<path>".
class ResourceNames {
public:
    explicit ResourceNames(const QString& projectId, const QString& databaseId = QStringLiteral("(default)"));

    const std::string& database() const { return m_database; }
    std::string documentName(const QString& path) const;
    // The path below the documents root; throws CloudError "data-loss" for a name of another
    // database, which the service never sends.
    QString pathOf(const std::string& name) const;
    // The parent that a query on collectionPath names, and the collection's id.
    std::string queryParent(const QString& collectionPath) const;

private:
    std::string m_database;
    std::string m_root;  // m_database + "/documents"
};

v1::Value encodeValue(const Value& value, const ResourceNames& names);
Value decodeValue(const v1::Value& value, const ResourceNames& names);
Timestamp decodeTimestamp(const google::protobuf::Timestamp& t);

// A field path as the protocol spells it: names joined by dots, a name that is not a plain
// identifier quoted in backticks.
std::string encodeFieldPath(const QStringList& names);

v1::StructuredQuery encodeQuery(const QuerySpec& spec, const ResourceNames& names);
// Throws CloudError "invalid-argument" as validateWrite does.
v1::Write encodeWrite(const Write& write, const ResourceNames& names);

// The client's error code ("aborted", "not-found"...) of an RPC status code.
QString codeName(int grpcCode);

}  // namespace firestore::remote
