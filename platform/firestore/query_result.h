#pragma once

#include "platform/firestore/document.h"

#include <memory>
#include <vector>

namespace firestore {

enum class ChangeType { Added, Modified, Removed };

// One change of a live query's result, as the cloud client reports it. Applied in order to the
// previous result, the changes give the new one: oldIndex is the document's place before the
// change (-1 when added), newIndex its place after it (-1 when removed). Removals come first,
// then additions, then modifications, each group in the query's order.
struct ResultChange {
    ChangeType type;
    DocumentPtr doc;  // the new version; the last one for a removal
    qsizetype oldIndex;
    qsizetype newIndex;
};

// One delivery of a live query: the whole result in order, and its changes since the delivery
// before. The first one adds every document, which it says without a change for each.
struct QueryResult {
    std::shared_ptr<const std::vector<DocumentPtr>> docs;
    std::vector<ResultChange> changes;
    bool everyDocumentAdded = false;
};

}  // namespace firestore
