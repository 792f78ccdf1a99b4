/*
 * Assembles live results from one shared stream. Listening creates a target and sends it over the
 * connection; responses then update the documents each target holds, and a result reaches its
 * listener only after the service has marked the target current and then reported a read time for
 * the whole stream. When the connection closes, a passing error schedules a reconnect that watches
 * the remaining targets again, and another error fails them. The state has no lock, so calls and
 * handlers must all run on one thread.
 */
#include "platform/firestore/remote/listen_stream.h"

#include "platform/async/clock.h"
#include "platform/firestore/remote/remote_document.h"

#include <algorithm>

namespace firestore::remote {

namespace {

// Errors after which the stream is opened again: the service or the network had a passing
// problem, or the token expired and the next connection carries a fresh one.
bool isTransient(const QString& code) {
    // A code outside this list, such as permission-denied, ends every listener instead of leading
    // to a retry.
    static const QStringList kTransient{"unavailable", "unknown",   "internal",  "deadline-exceeded",
                                        "resource-exhausted", "aborted", "cancelled", "unauthenticated"};
    return kTransient.contains(code);
}

}  // namespace

// The state of one listener, kept across reconnects. A query target sets query and onQuery, a
// document target documentPath and onDocument; deliver() tells the two apart by onQuery.
struct ListenStream::Target {
    int32_t id = 0;
    v1::Target wire;  // what the target watches, without id and resume token
    QString documentPath;  // a document target; empty for a query
    std::optional<LiveResult> query;  // a query target's result, in its order
    std::function<void(const QueryResult&)> onQuery;
    std::function<void(const DocumentPtr&)> onDocument;
    std::function<void(const async::CloudError&)> onError;

    std::map<QString, DocumentPtr> docs;  // by path: what the service says the target holds now
    std::string resumeToken;
    bool current = false;
    bool changed = true;
    bool delivered = false;
    DocumentPtr deliveredDocument;
    bool stopped = false;

    void put(const DocumentPtr& doc) {
        // For a path not yet held the map creates a null entry, so apply gets null as the old
        // document, just as drop passes null as the new one. apply runs before held is overwritten
        // because it needs both.
        DocumentPtr& held = docs[doc->path];
        if (query) query->apply(held, doc);
        held = doc;
        changed = true;
    }
    void drop(const QString& path) {
        const auto it = docs.find(path);
        if (it == docs.end()) return;
        if (query) query->apply(it->second, nullptr);
        docs.erase(it);
        changed = true;
    }
    void clear() {
        docs.clear();
        if (query) query->clear();
        changed = true;
    }

    void deliver() {
        changed = false;
        if (onQuery) {
            delivered = true;
            if (auto result = query->take()) onQuery(*result);
            return;
        }
        const auto it = docs.find(documentPath);
        const DocumentPtr now = it == docs.end() ? nullptr : it->second;
        // put sets changed even when the service resends equal content, so the document is
        // compared with the last one delivered. The first delivery goes out regardless, with null
        // when the document is missing.
        if (delivered && (now == deliveredDocument || (now && deliveredDocument && now->data() == deliveredDocument->data()))) return;
        delivered = true;
        deliveredDocument = now;
        onDocument(now);
    }
};

ListenStream::ListenStream(ResourceNames names, ListenConnector connector)
    : m_names(std::move(names)), m_connector(std::move(connector)) {}

ListenStream::~ListenStream() = default;

Backend::Stop ListenStream::listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                                           std::function<void(const async::CloudError&)> onError) {
    auto target = std::make_shared<Target>();
    target->wire.mutable_documents()->add_documents(m_names.documentName(path));
    target->documentPath = path;
    target->onDocument = std::move(onResult);
    target->onError = std::move(onError);
    return add(std::move(target));
}

Backend::Stop ListenStream::listenQuery(const QuerySpec& spec, std::function<void(const QueryResult&)> onResult,
                                        std::function<void(const async::CloudError&)> onError) {
    auto target = std::make_shared<Target>();
    auto* query = target->wire.mutable_query();
    query->set_parent(m_names.queryParent(spec.collectionPath));
    *query->mutable_structured_query() = encodeQuery(spec, m_names);
    target->query.emplace(spec);
    target->onQuery = std::move(onResult);
    target->onError = std::move(onError);
    return add(std::move(target));
}

Backend::Stop ListenStream::add(std::shared_ptr<Target> target) {
    target->id = m_nextTargetId++;
    // Entered in the map first because connect() watches whatever the map holds, this target
    // included. During a back-off nothing is sent now: the timer's connect() picks the target up.
    m_targets.emplace(target->id, target);
    if (m_connection) {
        watch(*target);
    } else if (!m_reconnectDue) {
        connect();
    }
    // The closure holds weak pointers, so it keeps neither the stream nor the target alive, and it
    // does nothing when called twice, after a failure or after the stream is gone. weak_from_this
    // needs the stream to be owned by a shared_ptr.
    return [weakSelf = weak_from_this(), weak = std::weak_ptr(target)] {
        const auto self = weakSelf.lock();
        const auto t = weak.lock();
        if (self && t) self->stop(t);
    };
}

void ListenStream::stop(const std::shared_ptr<Target>& target) {
    if (target->stopped) return;
    target->stopped = true;
    m_targets.erase(target->id);
    // During a back-off there is no stream to tell; the next connect() no longer finds the target.
    if (!m_connection) return;
    if (m_targets.empty()) {
        m_connection.reset();  // nothing to watch: no idle stream is kept open
        return;
    }
    v1::ListenRequest request;
    request.set_database(m_names.database());
    request.set_remove_target(target->id);
    m_connection->send(request);
}

void ListenStream::connect() {
    m_connection = m_connector(ListenConnection::Handlers{
        [this](const v1::ListenResponse& r) { onResponse(r); },
        [this](const async::CloudError& e) { onClosed(e); },
    });
    for (const auto& [id, target] : m_targets) watch(*target);
}

void ListenStream::watch(Target& target) {
    // Without a resume token the service sends the whole result again.
    if (target.resumeToken.empty()) target.clear();
    // Held documents are not reported again until the service has declared the target current on
    // this stream.
    target.current = false;
    target.changed = true;
    v1::ListenRequest request;
    request.set_database(m_names.database());
    v1::Target& wire = *request.mutable_add_target();
    wire = target.wire;
    wire.set_target_id(target.id);
    if (!target.resumeToken.empty()) wire.set_resume_token(target.resumeToken);
    m_connection->send(request);
}

std::vector<std::shared_ptr<ListenStream::Target>> ListenStream::targetsOf(const google::protobuf::RepeatedField<int32_t>& ids) const {
    std::vector<std::shared_ptr<Target>> out;
    // An empty list means the change concerns every target. Ids not found belong to targets
    // stopped or renumbered since and are skipped. The pointers are copied out so that a caller
    // may erase from the map during its loop, as fail() does.
    if (ids.empty()) {
        for (const auto& [id, t] : m_targets) out.push_back(t);
        return out;
    }
    for (const int32_t id : ids) {
        if (const auto it = m_targets.find(id); it != m_targets.end()) out.push_back(it->second);
    }
    return out;
}

void ListenStream::onResponse(const v1::ListenResponse& response) {
    // Any response shows that the stream works, so the next drop starts again from the shortest
    // delay.
    m_failedAttempts = 0;
    switch (response.response_type_case()) {
    case v1::ListenResponse::kTargetChange: {
        const v1::TargetChange& change = response.target_change();
        if (change.has_cause() && change.cause().code() != 0) {
            const async::CloudError error(codeName(change.cause().code()), QString::fromStdString(change.cause().message()));
            for (const auto& t : targetsOf(change.target_ids())) fail(t, error);
            return;
        }
        const auto targets = targetsOf(change.target_ids());
        if (!change.resume_token().empty()) {
            for (const auto& t : targets) t->resumeToken = change.resume_token();
        }
        switch (change.target_change_type()) {
        // CURRENT alone delivers nothing; the listener is called at the next change that names no
        // target and has a read time.
        case v1::TargetChange::CURRENT:
            for (const auto& t : targets) t->current = true;
            break;
        case v1::TargetChange::RESET:
            for (const auto& t : targets) t->clear();
            break;
        case v1::TargetChange::NO_CHANGE:
            // No target named and a read time: every current target is consistent now.
            if (change.target_ids().empty() && change.has_read_time()) raiseSnapshots();
            break;
        default: break;
        }
        return;
    }
    case v1::ListenResponse::kDocumentChange: {
        const v1::DocumentChange& change = response.document_change();
        const DocumentPtr doc = decodeDocument(change.document(), m_names);
        for (const int32_t id : change.target_ids()) {
            if (const auto it = m_targets.find(id); it != m_targets.end()) it->second->put(doc);
        }
        for (const int32_t id : change.removed_target_ids()) {
            if (const auto it = m_targets.find(id); it != m_targets.end()) it->second->drop(doc->path);
        }
        return;
    }
    // Whether deleted or just no longer part of the target, the document leaves the named targets;
    // a document listener then gets null at the next snapshot.
    case v1::ListenResponse::kDocumentDelete:
    case v1::ListenResponse::kDocumentRemove: {
        const bool deleted = response.has_document_delete();
        const QString path = m_names.pathOf(deleted ? response.document_delete().document() : response.document_remove().document());
        const auto& ids = deleted ? response.document_delete().removed_target_ids() : response.document_remove().removed_target_ids();
        for (const int32_t id : ids) {
            if (const auto it = m_targets.find(id); it != m_targets.end()) it->second->drop(path);
        }
        return;
    }
    case v1::ListenResponse::kFilter: {
        // The service holds another number of documents than we assembled: some removal was
        // missed, so the target starts over from a full result.
        const auto it = m_targets.find(response.filter().target_id());
        if (it != m_targets.end() && size_t(response.filter().count()) != it->second->docs.size()) relisten(it->second);
        return;
    }
    case v1::ListenResponse::RESPONSE_TYPE_NOT_SET: return;
    }
}

// The new id separates the two runs: responses still under way for the old id find no target and
// are ignored. Clearing the resume token makes watch() empty the held documents and ask for the
// full result, for example when 3 documents are held and the filter counts 2.
void ListenStream::relisten(std::shared_ptr<Target> target) {
    v1::ListenRequest remove;
    remove.set_database(m_names.database());
    remove.set_remove_target(target->id);
    m_connection->send(remove);
    m_targets.erase(target->id);
    target->id = m_nextTargetId++;
    target->resumeToken.clear();
    m_targets.emplace(target->id, target);
    watch(*target);
}

// An earlier handler in the same loop may have stopped this target, hence the check. The target is
// marked and unmapped before onError runs, so the handler may call its Stop or listen anew.
void ListenStream::fail(const std::shared_ptr<Target>& target, const async::CloudError& error) {
    if (target->stopped) return;
    target->stopped = true;
    m_targets.erase(target->id);
    if (target->onError) target->onError(error);
}

void ListenStream::raiseSnapshots() {
    // Collected first, since a handler that starts or stops a listener changes the map being
    // walked.
    std::vector<std::shared_ptr<Target>> due;
    for (const auto& [id, t] : m_targets) {
        if (t->current && (t->changed || !t->delivered)) due.push_back(t);
    }
    // A listener may stop itself or another one while it handles its result.
    for (const auto& t : due) {
        if (!t->stopped) t->deliver();
    }
}

void ListenStream::onClosed(const async::CloudError& error) {
    m_connection.reset();
    if (m_targets.empty()) return;
    if (!isTransient(error.code())) {
        // Copied because fail() erases from the map. A listener added by an error handler is not
        // in the copy, so it does not fail with the others.
        std::vector<std::shared_ptr<Target>> all;
        for (const auto& [id, t] : m_targets) all.push_back(t);
        for (const auto& t : all) fail(t, error);
        return;
    }
    // With the counter at 0, 1 and 5 the delay is 1000, 2000 and 32000 ms; at 6 the 64000 ms are
    // cut to 60000. Limiting the shift to 16 keeps the product in range however long the outage
    // lasts.
    const auto delay = std::min<std::chrono::milliseconds>(kMaxBackoff, kFirstBackoff * (1LL << std::min(m_failedAttempts, 16)));
    ++m_failedAttempts;
    m_reconnectDue = true;
    async::Clock::instance().singleShot(delay, &m_timers, [this] {
        m_reconnectDue = false;
        // If every listener stopped during the wait, no stream is opened; the next add() then
        // connects at once.
        if (!m_targets.empty() && !m_connection) connect();
    });
}

}  // namespace firestore::remote
