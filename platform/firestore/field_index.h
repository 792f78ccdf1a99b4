#pragma once

#include "platform/firestore/document.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace firestore {

// The documents of one collection grouped by the value of one field and, inside each group,
// ordered by the value of another then by id, so that an equality filter reads only its own
// group, a range filter only its own stretch of it (the agenda: one salon, one day), and an
// ordered query reads its result already in order. Either field may be absent: one group, or
// ordered by id only. A document lacking an indexed field is not in the index.
//
// A group is an ordered array: compact, quick to build and to search; a change moves the part of
// its group that follows it, which for the largest group of a busy salon (a year of bookings)
// costs a fraction of a millisecond.
class FieldIndex {
public:
    struct Item {
        Value order;  // the ordering field's value; null without one
        DocumentPtr doc;
    };
    using Group = std::vector<Item>;
    using Stretch = std::pair<Group::const_iterator, Group::const_iterator>;

    FieldIndex(const QString& groupField, const QString& orderField);

    void add(const DocumentPtr& doc);
    void remove(const DocumentPtr& doc);
    // Adds every document of docs (pairs of id and document) to an empty index, each group
    // ordered once at the end.
    template <class Docs>
    void addAll(const Docs& docs) {
        Filling filling;
        for (const auto& [id, doc] : docs) append(filling, doc);
        for (auto& [value, group] : m_groups) {
            std::sort(group.begin(), group.end(), ItemLess());
            group.shrink_to_fit();
        }
    }

    // The group of documents whose grouping field equals value (any value without grouping);
    // nullptr when there is none.
    const Group* group(const Value& value) const;
    // The items of group whose ordering value lies between lower and upper, both included
    // (nullptr: unbounded).
    static Stretch between(const Group& group, const Value* lower, const Value* upper);

private:
    struct ValueLess {
        bool operator()(const Value& a, const Value& b) const { return compareValues(a, b) < 0; }
    };
    struct ItemLess {
        bool operator()(const Item& a, const Item& b) const {
            // Times, the usual order of an agenda, compared directly.
            const int c = a.order.isTimestamp() && b.order.isTimestamp()
                              ? (a.order.toTimestamp() < b.order.toTimestamp() ? -1 : a.order.toTimestamp() == b.order.toTimestamp() ? 0 : 1)
                              : compareValues(a.order, b.order);
            return c != 0 ? c < 0 : compareStrings(a.doc->id, b.doc->id) < 0;
        }
    };
    // Groups found while filling, by a hash of their value: most groups are texts (salon ids).
    struct ValueHash {
        size_t operator()(const Value& v) const;
    };
    struct ValueEqual {
        bool operator()(const Value& a, const Value& b) const { return compareValues(a, b) == 0; }
    };
    using Filling = std::unordered_map<Value, Group*, ValueHash, ValueEqual>;

    // The document's group and ordering value, or nothing when it lacks an indexed field. A
    // document still in its stored form is not decoded for it.
    std::optional<std::pair<Value, Value>> place(const Document& doc) const;
    // Appends the document at the end of its group.
    void append(Filling& filling, const DocumentPtr& doc);

    QStringList m_groupPath, m_orderPath;
    StoredFieldPath m_storedGroupPath, m_storedOrderPath;
    std::map<Value, Group, ValueLess> m_groups;
};

}  // namespace firestore
