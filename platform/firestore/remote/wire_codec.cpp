/*
 * Translates values, field paths, queries and writes into protocol messages, and received values
 * back. Values are handled recursively, with ResourceNames turning relative paths into full names
 * and back. A write is validated first; then its data is split three ways: plain values into the
 * document's fields, transforms into a list with their full paths, and, for merges and updates,
 * the touched paths into the update mask. A deletion appears only in the mask, as a path without a
 * value.
 */
#include "platform/firestore/remote/wire_codec.h"

#include "platform/firestore/paths.h"

namespace firestore::remote {

namespace {

using Kind = FieldTransform::Kind;

std::string utf8(const QString& s) { return s.toStdString(); }

bool isDelete(const Value& v) { return v.isTransform() && v.toTransform().kind == Kind::Delete; }

// ASCII letters, digits and underscores, not starting with a digit: a_1 is plain, while 1a, a-b
// and the empty name are not and get quoted.
bool isPlainName(const QString& name) {
    if (name.isEmpty() || name[0].isDigit()) return false;
    for (const QChar c : name) {
        if (!(c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    }
    return true;
}

v1::ArrayValue encodeArray(const Array& values, const ResourceNames& names) {
    v1::ArrayValue out;
    for (const Value& v : values) *out.add_values() = encodeValue(v, names);
    return out;
}

void encodeTransform(const QStringList& path, const FieldTransform& t, v1::Write& out, const ResourceNames& names) {
    // The entry is added before the kind is looked at, so callers must keep deletions out, as
    // encodeFields and encodeWrite do; otherwise a transform without an operation would be sent.
    v1::FieldTransform* ft = out.add_update_transforms();
    ft->set_field_path(encodeFieldPath(path));
    // Stands in for missing operands, so that an array union or removal without any encodes an
    // empty list.
    static const Array none;
    const Array& operands = t.operands ? *t.operands : none;
    switch (t.kind) {
    case Kind::ServerTimestamp: ft->set_set_to_server_value(v1::FieldTransform::REQUEST_TIME); return;
    case Kind::Increment: *ft->mutable_increment() = encodeValue(operands.at(0), names); return;
    case Kind::ArrayUnion: *ft->mutable_append_missing_elements() = encodeArray(operands, names); return;
    case Kind::ArrayRemove: *ft->mutable_remove_all_from_array() = encodeArray(operands, names); return;
    case Kind::Delete: return;  // never reaches here: deletions are mask entries
    }
}

// The fields of data without its transforms, which go to out's transforms with their full paths.
void encodeFields(const Map& data, const QStringList& prefix, google::protobuf::Map<std::string, v1::Value>& fields,
                  v1::Write& out, const ResourceNames& names) {
    // For example, {a: 1, b: {c: server timestamp}} gives the fields a = 1 and b = {} and one
    // transform at b.c.
    for (const auto& [key, v] : data) {
        QStringList path = prefix;
        path.append(key);
        // Leaving the value out is what deletes the field, once the mask names its path.
        if (isDelete(v)) continue;
        if (v.isTransform()) {
            encodeTransform(path, v.toTransform(), out, names);
        } else if (v.isMap()) {
            // The child is created before its content is looked at, so a map that is empty or
            // holds only transforms is still written as an empty map.
            v1::Value& child = fields[utf8(key)];
            encodeFields(v.toMap(), path, *child.mutable_map_value()->mutable_fields(), out, names);
        } else {
            fields[utf8(key)] = encodeValue(v, names);
        }
    }
}

// The paths a merge writes: every leaf of the given maps (a delete is a leaf written empty).
void mergeMask(const Map& data, const QStringList& prefix, v1::DocumentMask& mask) {
    // For example, {a: 1, b: {c: 2, d: delete}, e: {}} gives the paths a, b.c, b.d and e. Since b
    // itself is not named, its other fields in the stored document stay.
    for (const auto& [key, v] : data) {
        QStringList path = prefix;
        path.append(key);
        // Other transforms carry their own path; naming it here too, with no value in the fields,
        // would ask for a deletion.
        if (v.isTransform() && !isDelete(v)) continue;
        // An empty map has no leaves to name, so it counts as one itself and replaces what is
        // stored there.
        if (v.isMap() && !v.toMap().empty()) {
            mergeMask(v.toMap(), path, mask);
        } else {
            mask.add_field_paths(encodeFieldPath(path));
        }
    }
}

// The map at path inside fields, created on the way.
google::protobuf::Map<std::string, v1::Value>& fieldsAt(google::protobuf::Map<std::string, v1::Value>& fields,
                                                       const QStringList& path) {
    // The path a, b on empty fields creates a = {b: {}} and returns the inside of b; an empty path
    // returns fields itself. Maps already there are reused, so writes to a.b and a.c share one a.
    auto* at = &fields;
    for (const QString& name : path) at = (*at)[utf8(name)].mutable_map_value()->mutable_fields();
    return *at;
}

}  // namespace

// m_root is built from m_database, which works because members are initialised in the order of
// their declaration; keep m_database declared first.
ResourceNames::ResourceNames(const QString& projectId, const QString& databaseId)
    : m_database("projects/" + utf8(projectId) + "/databases/" + utf8(databaseId)), m_root(m_database + "/documents") {}

std::string ResourceNames::documentName(const QString& path) const { return m_root + '/' + utf8(path); }

QString ResourceNames::pathOf(const std::string& name) const {
    // The size test comes first so that the index of the separator is in range, and it also
    // refuses a name with nothing after the slash. The separator test refuses a longer word that
    // merely begins with the root.
    if (name.size() <= m_root.size() + 1 || name.compare(0, m_root.size(), m_root) != 0 || name[m_root.size()] != '/') {
        throw CloudError(QStringLiteral("data-loss"), QStringLiteral("a document of another database: %1").arg(QString::fromStdString(name)));
    }
    return QString::fromUtf8(name.data() + m_root.size() + 1, qsizetype(name.size() - m_root.size() - 1));
}

std::string ResourceNames::queryParent(const QString& collectionPath) const {
    // A collection without a parent path is queried under the documents root, with no slash at the
    // end.
    const QString parent = paths::parent(collectionPath);
    return parent.isEmpty() ? m_root : m_root + '/' + utf8(parent);
}

v1::Value encodeValue(const Value& value, const ResourceNames& names) {
    v1::Value out;
    switch (value.type()) {
    case ValueType::Null: out.set_null_value(v1::NULL_VALUE); break;
    case ValueType::Boolean: out.set_boolean_value(value.toBool()); break;
    case ValueType::Integer: out.set_integer_value(value.toInteger()); break;
    case ValueType::Double: out.set_double_value(value.toDouble()); break;
    case ValueType::Timestamp: {
        auto* t = out.mutable_timestamp_value();
        t->set_seconds(value.toTimestamp().seconds);
        t->set_nanos(value.toTimestamp().nanos);
        break;
    }
    case ValueType::String: out.set_string_value(utf8(value.toString())); break;
    case ValueType::Bytes: out.set_bytes_value(value.toBytes().toStdString()); break;
    case ValueType::Reference: out.set_reference_value(names.documentName(value.toReference().path)); break;
    case ValueType::GeoPoint: {
        auto* g = out.mutable_geo_point_value();
        g->set_latitude(value.toGeoPoint().latitude);
        g->set_longitude(value.toGeoPoint().longitude);
        break;
    }
    case ValueType::Array: *out.mutable_array_value() = encodeArray(value.toArray(), names); break;
    case ValueType::Map: {
        auto& fields = *out.mutable_map_value()->mutable_fields();
        for (const auto& [key, v] : value.toMap()) fields[utf8(key)] = encodeValue(v, names);
        break;
    }
    // encodeFields and encodeWrite take transforms out of the written maps beforehand, so this
    // catches one in a place that cannot hold it, such as inside an array or as a filter's value.
    case ValueType::Transform:
        throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("a field transform is only allowed as a written field"));
    }
    return out;
}

Timestamp decodeTimestamp(const google::protobuf::Timestamp& t) { return Timestamp{t.seconds(), t.nanos()}; }

Value decodeValue(const v1::Value& value, const ResourceNames& names) {
    switch (value.value_type_case()) {
    case v1::Value::kBooleanValue: return value.boolean_value();
    case v1::Value::kIntegerValue: return int64_t(value.integer_value());
    case v1::Value::kDoubleValue: return value.double_value();
    case v1::Value::kTimestampValue: return decodeTimestamp(value.timestamp_value());
    case v1::Value::kStringValue: return QString::fromStdString(value.string_value());
    case v1::Value::kBytesValue: return QByteArray::fromStdString(value.bytes_value());
    case v1::Value::kReferenceValue: return Reference{names.pathOf(value.reference_value())};
    case v1::Value::kGeoPointValue: return GeoPoint{value.geo_point_value().latitude(), value.geo_point_value().longitude()};
    case v1::Value::kArrayValue: {
        Array out;
        out.reserve(size_t(value.array_value().values_size()));
        for (const v1::Value& v : value.array_value().values()) out.push_back(decodeValue(v, names));
        return out;
    }
    case v1::Value::kMapValue: {
        Map out;
        for (const auto& [key, v] : value.map_value().fields()) out.emplace(QString::fromStdString(key), decodeValue(v, names));
        return out;
    }
    // A value with no kind set reads the same as an explicit null.
    case v1::Value::kNullValue:
    case v1::Value::VALUE_TYPE_NOT_SET: return {};
    }
    return {};
}

std::string encodeFieldPath(const QStringList& names) {
    std::string out;
    for (const QString& name : names) {
        // An empty first name still adds its two backticks, so out is empty only before the first
        // name.
        if (!out.empty()) out += '.';
        if (isPlainName(name)) {
            out += utf8(name);
            continue;
        }
        out += '`';
        // Going byte by byte cannot split a character: in UTF-8 each byte of a multi-byte
        // character is above 0x7F and so matches neither of the two escaped signs.
        for (const char c : utf8(name)) {
            if (c == '`' || c == '\\') out += '\\';
            out += c;
        }
        out += '`';
    }
    return out;
}

v1::StructuredQuery encodeQuery(const QuerySpec& spec, const ResourceNames& names) {
    static const auto opOf = [](Op op) {
        switch (op) {
        case Op::Equal: return v1::StructuredQuery::FieldFilter::EQUAL;
        case Op::Less: return v1::StructuredQuery::FieldFilter::LESS_THAN;
        case Op::LessOrEqual: return v1::StructuredQuery::FieldFilter::LESS_THAN_OR_EQUAL;
        case Op::Greater: return v1::StructuredQuery::FieldFilter::GREATER_THAN;
        case Op::GreaterOrEqual: return v1::StructuredQuery::FieldFilter::GREATER_THAN_OR_EQUAL;
        case Op::ArrayContains: return v1::StructuredQuery::FieldFilter::ARRAY_CONTAINS;
        }
        return v1::StructuredQuery::FieldFilter::OPERATOR_UNSPECIFIED;
    };
    v1::StructuredQuery q;
    // Only the last segment goes into the query; the path above it is what
    // ResourceNames::queryParent gives for the request.
    q.add_from()->set_collection_id(utf8(paths::lastSegment(spec.collectionPath)));
    const auto encodeFilter = [&](const FieldFilter& f, v1::StructuredQuery::FieldFilter& out) {
        out.mutable_field()->set_field_path(encodeFieldPath(f.path));
        out.set_op(opOf(f.op));
        *out.mutable_value() = encodeValue(f.value, names);
    };
    // One filter is sent bare and several are joined by AND. With none, where is not touched,
    // because the mutable accessor alone would already create an empty filter.
    if (spec.filters.size() == 1) {
        encodeFilter(spec.filters.front(), *q.mutable_where()->mutable_field_filter());
    } else if (spec.filters.size() > 1) {
        auto* all = q.mutable_where()->mutable_composite_filter();
        all->set_op(v1::StructuredQuery::CompositeFilter::AND);
        for (const FieldFilter& f : spec.filters) encodeFilter(f, *all->add_filters()->mutable_field_filter());
    }
    const auto direction = [](Direction d) {
        return d == Direction::Ascending ? v1::StructuredQuery::ASCENDING : v1::StructuredQuery::DESCENDING;
    };
    const auto addOrder = [&](const std::string& fieldPath, Direction d) {
        auto* order = q.add_order_by();
        order->mutable_field()->set_field_path(fieldPath);
        order->set_direction(direction(d));
    };
    if (!spec.startAfter) {
        for (const Ordering& o : spec.orderBys) addOrder(encodeFieldPath(o.path), o.direction);
    } else {
        // A cursor's values follow the whole ordering, which is then sent in full: the implied
        // range fields and the document name last, as the service would complete it.
        const QueryMatcher matcher(spec);
        for (const Ordering& o : matcher.ordering()) addOrder(encodeFieldPath(o.path), o.direction);
        // The document name breaks ties between documents with equal values, so its direction has
        // to be the one the matcher uses.
        addOrder("__name__", matcher.idDescending() ? Direction::Descending : Direction::Ascending);
        v1::Cursor& cursor = *q.mutable_start_at();
        for (const Value& v : spec.startAfter->values) *cursor.add_values() = encodeValue(v, names);
        // This last value belongs to the __name__ ordering: with two orderings from the matcher
        // the cursor holds two values and then the full document name. The values must come in the
        // order of the orderings.
        cursor.add_values()->set_reference_value(
            names.documentName(spec.collectionPath + u'/' + spec.startAfter->documentId));
        cursor.set_before(false);  // just after the position
    }
    // The protocol's limit is 32 bits wide, so a larger one is capped rather than wrapped:
    // 5000000000 is sent as 2147483647. Without a limit the field stays unset.
    if (spec.limit) q.mutable_limit()->set_value(int32_t(std::min<int64_t>(*spec.limit, INT32_MAX)));
    return q;
}

v1::Write encodeWrite(const Write& write, const ResourceNames& names) {
    // Comes first, so that an invalid write throws before any of it is encoded.
    validateWrite(write);
    v1::Write out;
    if (write.kind == Write::Kind::Delete) {
        out.set_delete_(names.documentName(write.path));
        return out;
    }
    v1::Document& doc = *out.mutable_update();
    doc.set_name(names.documentName(write.path));
    auto& fields = *doc.mutable_fields();
    switch (write.kind) {
    // No mask is set, which makes the service replace the whole document.
    case Write::Kind::Set: encodeFields(write.data, {}, fields, out, names); break;
    case Write::Kind::Merge:
        encodeFields(write.data, {}, fields, out, names);
        // The accessor creates the mask even if no path is added, as when the data holds only
        // transforms. Without a mask the write would replace the whole document instead of
        // merging.
        mergeMask(write.data, {}, *out.mutable_update_mask());
        break;
    case Write::Kind::Update: {
        // Each key replaces the value at its field path; the document must exist.
        out.mutable_update_mask();
        out.mutable_current_document()->set_exists(true);
        for (const auto& [key, v] : write.data) {
            const QStringList path = paths::fieldPath(key);
            if (v.isTransform() && !isDelete(v)) {
                encodeTransform(path, v.toTransform(), out, names);
                continue;
            }
            // The mask names the key's own path and not the leaves below it, unlike a merge:
            // updating c to {d: 1} drops a stored c.e, which a merge would keep.
            out.mutable_update_mask()->add_field_paths(encodeFieldPath(path));
            if (isDelete(v)) continue;
            // All names but the last lead to the enclosing map: the path a, b with the value 1 is
            // stored as a = {b: 1}. The path must hold at least one name.
            auto& parent = fieldsAt(fields, path.mid(0, path.size() - 1));
            // A map goes through encodeFields because it may hold transforms, which encodeValue
            // refuses.
            if (v.isMap()) {
                encodeFields(v.toMap(), path, *parent[utf8(path.back())].mutable_map_value()->mutable_fields(), out, names);
            } else {
                parent[utf8(path.back())] = encodeValue(v, names);
            }
        }
        break;
    }
    // Deletions have returned above; the case only completes the switch.
    case Write::Kind::Delete: break;
    }
    return out;
}

QString codeName(int grpcCode) {
    // The position in the table is the gRPC status code, from 0 to 16: 5 gives not-found and 10
    // gives aborted. The order must not change.
    static const char* const kNames[] = {"ok",        "cancelled",         "unknown",   "invalid-argument",
                                         "deadline-exceeded", "not-found", "already-exists", "permission-denied",
                                         "resource-exhausted", "failed-precondition", "aborted", "out-of-range",
                                         "unimplemented", "internal", "unavailable", "data-loss", "unauthenticated"};
    if (grpcCode < 0 || grpcCode >= int(std::size(kNames))) return QStringLiteral("unknown");
    return QString::fromLatin1(kNames[grpcCode]);
}

}  // namespace firestore::remote
