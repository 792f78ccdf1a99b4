#pragma once

#include "platform/firestore/document.h"

#include <optional>
#include <vector>

namespace firestore {

enum class Op { Equal, Less, LessOrEqual, Greater, GreaterOrEqual, ArrayContains };
enum class Direction { Ascending, Descending };

// <, <=, > and >=: filters that bound a field's value and imply ordering by it.
inline bool isRange(Op op) { return op != Op::Equal && op != Op::ArrayContains; }

struct FieldFilter {
    QString field;  // dotted
    QStringList path;
    Op op;
    Value value;
};

struct Ordering {
    QString field;
    QStringList path;
    Direction direction;
};

// A position in a query's result, as the cloud database's cursors give it: the values of the
// result's ordered fields, in the result's order, then a document id.
struct Cursor {
    std::vector<Value> values;
    QString documentId;
};

// What a query asks for, as the query builder collects it.
struct QuerySpec {
    QString collectionPath;
    std::vector<FieldFilter> filters;
    std::vector<Ordering> orderBys;
    std::optional<int64_t> limit;
    std::optional<Cursor> startAfter;  // the result holds only documents after this position
};

// A query compiled to the cloud database's rules: range filters compare only values of the same
// type; the result is ordered by the explicit order-bys, then by every range-filtered field not
// ordered yet, then by document id in the direction of the last ordering; a document lacking an
// ordered or filtered field is not in the result, nor one at or before the start cursor's position.
class QueryMatcher {
public:
    // Throws CloudError "invalid-argument" for a cursor that does not give one value for each
    // ordered field.
    explicit QueryMatcher(const QuerySpec& spec);

    bool matches(const Document& doc) const;
    // Whether value passes every range filter on the field at path (an index's ordering value).
    bool matchesRanges(const QStringList& path, const Value& value) const;
    // Strict weak order of matching documents in the query's result (a missing field orders as
    // null, for documents that another party declared matching).
    bool less(const Document& a, const Document& b) const;
    bool lessPtr(const DocumentPtr& a, const DocumentPtr& b) const { return less(*a, *b); }

    // The result's order: these fields, then the document id (descending when idDescending()).
    const std::vector<Ordering>& ordering() const { return m_order; }
    bool idDescending() const { return m_idDescending; }

private:
    // Whether doc comes after the start cursor in the result's order.
    bool afterCursor(const Document& doc) const;

    std::vector<FieldFilter> m_filters;
    std::vector<Ordering> m_order;
    bool m_idDescending = false;
    std::optional<Cursor> m_startAfter;
};

}  // namespace firestore
