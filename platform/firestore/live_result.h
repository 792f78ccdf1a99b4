#pragma once

#include "platform/firestore/query_result.h"
#include "platform/firestore/query_spec.h"

#include <optional>
#include <unordered_map>

namespace firestore {

// The current result of one live query, kept in the query's order as its documents change, and
// what changed since it was last delivered. Each change costs a search and an insertion in the
// ordered result; nothing is sorted again. Both backends keep their live queries in one.
class LiveResult {
public:
    explicit LiveResult(const QuerySpec& spec);

    // The whole result in the query's order (without its limit), before the first delivery.
    void reset(std::vector<DocumentPtr> members);
    // One document's versions before and after a change: nullptr where it is not in the result
    // (without its limit). Both versions are of the same path.
    void apply(const DocumentPtr& before, const DocumentPtr& after);
    // Every document leaves the result (the service starts the result over).
    void clear();

    // The result to deliver with its changes since the last delivery; nothing when it did not
    // change (documents written again with the same data are no change).
    std::optional<QueryResult> take();

    const std::vector<DocumentPtr>& members() const { return m_members; }

private:
    struct Touched {
        DocumentPtr before;  // the version of the last delivery, when the document was in it
        DocumentPtr after;
    };

    std::vector<DocumentPtr> window() const;
    // The document's place in list, which holds it (the very version) and is in query order.
    size_t placeOf(const std::vector<DocumentPtr>& list, const DocumentPtr& doc) const;
    std::vector<ResultChange> changesFrom(const std::vector<DocumentPtr>& delivered, std::vector<DocumentPtr> removed,
                                          std::vector<DocumentPtr> added,
                                          std::vector<std::pair<DocumentPtr, DocumentPtr>> modified) const;

    QueryMatcher m_matcher;
    std::optional<int64_t> m_limit;
    std::vector<DocumentPtr> m_members;
    std::shared_ptr<const std::vector<DocumentPtr>> m_delivered;  // nullptr before the first delivery
    std::unordered_map<QString, Touched> m_touched;                // by path, since the last delivery
};

}  // namespace firestore
