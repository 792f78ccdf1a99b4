#pragma once

#include "platform/firestore/document.h"

#include <map>
#include <optional>

namespace firestore {

// The documents of one collection grouped by the value of one field and, inside each group,
// ordered by the value of another then by id, so that an equality filter reads only its own
// group, a range filter only its own stretch of it (the agenda: one salon, one day), and an
// ordered query reads its result already in order. Either field may be absent: one group, or
// ordered by id only. A document lacking an indexed field is not in the index.
class FieldIndex {
public:
    using Key = std::pair<Value, QString>;  // the ordering field's value (null: none), the id
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const {
            const int c = compareValues(a.first, b.first);
            return c != 0 ? c < 0 : compareStrings(a.second, b.second) < 0;
        }
        // Against an ordering value alone, for the bounds of a range.
        bool operator()(const Key& a, const Value& b) const { return compareValues(a.first, b) < 0; }
        bool operator()(const Value& a, const Key& b) const { return compareValues(a, b.first) < 0; }
    };
    using Group = std::map<Key, DocumentPtr, KeyLess>;

    FieldIndex(const QString& groupField, const QString& orderField);

    const QString& groupField() const { return m_groupField; }
    const QString& orderField() const { return m_orderField; }

    void add(const DocumentPtr& doc);
    void remove(const DocumentPtr& doc);
    // The group of documents whose grouping field equals value (any value without grouping);
    // nullptr when there is none.
    const Group* group(const Value& value) const;

private:
    struct ValueLess {
        bool operator()(const Value& a, const Value& b) const { return compareValues(a, b) < 0; }
    };
    // The document's group and key, or nothing when it lacks an indexed field. A document still
    // in its stored form is not decoded for it.
    std::optional<std::pair<Value, Key>> place(const Document& doc) const;

    QString m_groupField, m_orderField;
    QStringList m_groupPath, m_orderPath;
    StoredFieldPath m_storedGroupPath, m_storedOrderPath;
    std::map<Value, Group, ValueLess> m_groups;
};

}  // namespace firestore
