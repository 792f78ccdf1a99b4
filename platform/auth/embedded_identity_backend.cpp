/*
 * Runs an identity service on document collections for accounts, addresses, sessions and password
 * resets. A sign-in checks the password, stores a session document under the digest of a new
 * refresh token, and has issue mint an expiring ID token that is kept in an in-memory table.
 * Refreshing finds the session by the same digest and mints another ID token, while unlinking a
 * provider and deleting the account need an ID token still in the table. Signing out, setting a
 * password and deleting the account end sessions in both places, documents and table.
 */
#include "platform/auth/embedded_identity_backend.h"

#include "platform/async/clock.h"
#include "platform/auth/password_hash.h"
#include "platform/auth/tokens.h"
#include "platform/cloudapp/outbox.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/transaction.h"
#include "platform/firestore/write_batch.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace auth {

using async::CloudError;
using firestore::Array;
using firestore::DocumentSnapshot;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

namespace {

// Accounts are keyed by uid, and the e-mail index by lower-cased address with the uid inside.
// Sessions and resets are keyed by the digest of their token or code, not by the raw value.
const QString kAccounts = u"_auth_accounts"_s;
const QString kEmails = u"_auth_emails"_s;
const QString kSessions = u"_auth_sessions"_s;
const QString kResets = u"_auth_resets"_s;
const QString kPasswordProvider = u"password"_s;

CloudError error(const char* code, const QString& message = {}) {
    return CloudError(QString::fromLatin1(code), message);
}

// A store failure is, to the client, a service it could not reach.
template <class T>
QCoro::Task<T> reach(QCoro::Task<T> task) {
    // The code is replaced and only the message survives, so an error whose code must reach the
    // caller cannot come from inside a wrapped task.
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (const CloudError& e) {
        throw error("network-request-failed", e.message());
    }
}
QCoro::Task<> reach(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const CloudError& e) {
        throw error("network-request-failed", e.message());
    }
}

// One address, something before and after its "@", a dot in the domain; no blanks, and no "/"
// since the lower-cased address names a document.
bool validEmail(const QString& email) {
    static const QRegularExpression pattern(u"^[^@\\s/]+@[^@\\s/]+\\.[^@\\s/.]+$"_s);
    return pattern.match(email).hasMatch();
}

QDateTime now() { return async::Clock::instance().now(); }

// Like time() and strings() below, reads leniently: a missing field or one of another type gives
// an empty value, which callers test for.
QString text(const Map& m, const QString& key) {
    auto it = m.find(key);
    return it != m.end() && it->second.isString() ? it->second.toString() : QString();
}
QDateTime time(const Map& m, const QString& key) {
    auto it = m.find(key);
    return it != m.end() && it->second.isTimestamp() ? it->second.toTimestamp().toDateTime()
                                                      : QDateTime();
}
QStringList strings(const Map& m, const QString& key) {
    QStringList out;
    auto it = m.find(key);
    if (it == m.end() || !it->second.isArray()) return out;
    for (const Value& v : it->second.toArray())
        if (v.isString()) out << v.toString();
    return out;
}
Array toArray(const QStringList& list) {
    Array a;
    for (const QString& s : list) a.emplace_back(s);
    return a;
}

User userOf(const QString& uid, const Map& account) {
    User u;
    u.uid = uid;
    u.email = text(account, u"email"_s);
    u.providerIds = strings(account, u"providerIds"_s);
    u.lastSignInTime = time(account, u"lastSignInAt"_s);
    return u;
}

// The documents are built outside the coroutines: GCC 12 mishandles braced initializer lists
// inside them.
Map accountDocument(const QString& email, const QString& password) {
    // lastSignInAt starts as null, which time() reads as an invalid date until the first sign-in.
    // emailLower repeats the index key so that deleteAccount can find the index entry from the
    // account.
    return {{u"email"_s, email},
            {u"emailLower"_s, email.toLower()},
            {u"passwordHash"_s, hashPassword(password)},
            {u"providerIds"_s, Array{Value(kPasswordProvider)}},
            {u"disabled"_s, false},
            {u"createdAt"_s, Timestamp::fromDateTime(now())},
            {u"lastSignInAt"_s, nullptr}};
}
Map ownedBy(const QString& uid, const QString& timeKey, const Timestamp& t) {
    return {{u"uid"_s, uid}, {timeKey, t}};
}
Map entry(const QString& key, const Value& value) { return {{key, value}}; }

void checkPasswordStrength(const QString& password) {
    if (password.size() < EmbeddedIdentityBackend::kMinPasswordLength)
        throw error("weak-password",
                    u"the password needs at least %1 characters"_s.arg(EmbeddedIdentityBackend::kMinPasswordLength));
}

bool disabled(const Map& account) {
    auto it = account.find(u"disabled"_s);
    return it != account.end() && it->second.isBool() && it->second.toBool();
}

}  // namespace

// m_throttle is built from m_db because db has been moved from by then, so the class has to
// declare m_db before m_throttle.
EmbeddedIdentityBackend::EmbeddedIdentityBackend(firestore::Firestore db, cloudapp::Deliver deliver)
    : m_db(std::move(db)), m_deliver(std::move(deliver)), m_throttle(m_db) {}

// Goes from address to uid through the index, then from uid to account. The caller must pass the
// address already lower-cased. An index entry without a uid, or one whose account document is
// gone, counts as no account.
QCoro::Task<std::optional<DocumentSnapshot>> EmbeddedIdentityBackend::findAccount(QString emailLower) {
    auto readingIndex = reach(m_db.collection(kEmails).doc(emailLower).get());
    const DocumentSnapshot index = co_await std::move(readingIndex);
    const QString uid = text(index.data(), u"uid"_s);
    if (uid.isEmpty()) co_return std::nullopt;
    auto readingAccount = reach(m_db.collection(kAccounts).doc(uid).get());
    const DocumentSnapshot account = co_await std::move(readingAccount);
    if (!account.exists()) co_return std::nullopt;
    co_return account;
}

// Pairs a fresh ID token with the given refresh token, which is handed back unchanged. The table
// records the refresh token's digest, the same one that names the session document, so signOut and
// deleteAccount can get from one to the other.
Session EmbeddedIdentityBackend::issue(const QString& uid, const Map& account,
                                       const QString& refreshToken) {
    const QDateTime t = now();
    // Without this sweep, expired entries would pile up with every sign-in and refresh.
    dropIdTokens([&](const IdTokenInfo& info) { return info.expiresAt <= t; });
    Session s;
    s.user = userOf(uid, account);
    s.idToken = randomToken();
    s.idTokenExpiresAt = t.addSecs(kIdTokenLifetimeSecs);
    s.refreshToken = refreshToken;
    m_idTokens[tokenDigest(s.idToken)] = {uid, tokenDigest(refreshToken), s.idTokenExpiresAt};
    return s;
}

// The table is in memory, so a token from before a restart is unknown and the client has to
// refresh. A token counts as expired at the very moment of expiresAt. The reference points into
// the table: callers copy what they need before a co_await, since another operation may erase the
// entry meanwhile.
const EmbeddedIdentityBackend::IdTokenInfo& EmbeddedIdentityBackend::verifyIdToken(
    const QString& idToken) {
    auto it = m_idTokens.find(tokenDigest(idToken));
    if (it == m_idTokens.end()) throw error("invalid-user-token", u"unknown ID token"_s);
    if (it->second.expiresAt <= now())
        throw error("user-token-expired", u"the ID token has expired"_s);
    return it->second;
}

void EmbeddedIdentityBackend::dropIdTokens(const std::function<bool(const IdTokenInfo&)>& which) {
    std::erase_if(m_idTokens, [&](const auto& entry) { return which(entry.second); });
}

QCoro::Task<User> EmbeddedIdentityBackend::createAccount(QString email, QString password, AlongsideAccount alongside) {
    if (!validEmail(email)) throw error("invalid-email", u"badly formatted e-mail"_s);
    checkPasswordStrength(password);
    const QString lower = email.toLower();
    const QString uid = m_db.collection(kAccounts).doc().id();
    const Map account = accountDocument(email, password);
    const auto indexRef = m_db.collection(kEmails).doc(lower);
    const auto accountRef = m_db.collection(kAccounts).doc(uid);
    // A named function, not a temporary: GCC 12 destroys temporaries of a co_await twice.
    const std::function<QCoro::Task<>(firestore::Transaction&)> create =
        [indexRef, accountRef, uid, account, alongside](firestore::Transaction& tx) -> QCoro::Task<> {
        auto readingIndex = tx.get(indexRef);
        const DocumentSnapshot taken = co_await std::move(readingIndex);
        if (taken.exists())
            throw error("email-already-in-use", u"an account has this e-mail"_s);
        tx.set(accountRef, account);
        tx.set(indexRef, entry(u"uid"_s, uid));
        // Writes made through the same transaction are committed with the account or not at all.
        if (alongside) alongside(tx, uid);
    };
    // Not wrapped in reach, which would turn "email-already-in-use" into "network-request-failed".
    auto runTransactionTask = m_db.runTransaction(create);
    co_await std::move(runTransactionTask);
    co_return userOf(uid, account);
}

// Takes neither the old password nor a token, so deciding whether the change is allowed is left to
// the caller. The account's stored sessions are removed with the change, and their refresh tokens
// stop working.
QCoro::Task<User> EmbeddedIdentityBackend::setPassword(QString email, QString password) {
    checkPasswordStrength(password);
    const QString lower = email.toLower();
    auto findAccountTask = findAccount(lower);
    const std::optional<DocumentSnapshot> account = co_await std::move(findAccountTask);
    if (!account) throw error("user-not-found", u"no account has this e-mail"_s);
    const QString uid = account->id();
    auto readingSessions = reach(m_db.collection(kSessions).where(u"uid"_s, firestore::Op::Equal, uid).get());
    const auto sessions = co_await std::move(readingSessions);
    firestore::WriteBatch batch = m_db.batch();
    batch.update(account->reference(), entry(u"passwordHash"_s, hashPassword(password)));
    for (const auto& doc : sessions.docs()) batch.remove(doc.reference());
    m_throttle.clear(batch, lower);
    auto commitTask = reach(batch.commit());
    co_await std::move(commitTask);
    // Runs after the commit: a failed write throws first and leaves the ID tokens in step with the
    // sessions that still exist.
    dropIdTokens([&](const IdTokenInfo& t) { return t.uid == uid; });
    co_return userOf(uid, account->data());
}

QCoro::Task<std::optional<User>> EmbeddedIdentityBackend::accountByEmail(QString email) {
    auto findAccountTask = findAccount(email.toLower());
    const std::optional<DocumentSnapshot> account = co_await std::move(findAccountTask);
    if (!account) co_return std::nullopt;
    co_return userOf(account->id(), account->data());
}

// The throttle is asked before the account is read, so a blocked address is refused even with the
// right password. Failures are recorded under the lower-cased address, also when no account has
// it, and a successful sign-in clears them.
QCoro::Task<Session> EmbeddedIdentityBackend::signInWithPassword(QString email, QString password) {
    if (!validEmail(email)) throw error("invalid-email", u"badly formatted e-mail"_s);
    const QString lower = email.toLower();
    // Named tasks: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<bool> blocked = reach(m_throttle.blocked(lower, now()));
    if (co_await std::move(blocked)) throw error("too-many-requests", u"too many failed attempts"_s);

    auto findAccountTask = findAccount(lower);
    const std::optional<DocumentSnapshot> account = co_await std::move(findAccountTask);
    if (!account) {
        QCoro::Task<> failure = reach(m_throttle.recordFailure(lower, now()));
        co_await std::move(failure);
        throw error("user-not-found", u"no account has this e-mail"_s);
    }
    const Map& data = account->data();
    if (disabled(data)) throw error("user-disabled", u"the account is disabled"_s);
    const QString hash = text(data, u"passwordHash"_s);
    // unlinkProvider takes the provider off the list but leaves the hash in place, so both have to
    // be checked.
    if (hash.isEmpty() || !strings(data, u"providerIds"_s).contains(kPasswordProvider))
        throw error("invalid-credential", u"the account has no password"_s);
    if (!verifyPassword(hash, password)) {
        QCoro::Task<> failure = reach(m_throttle.recordFailure(lower, now()));
        co_await std::move(failure);
        throw error("wrong-password", u"the password is wrong"_s);
    }

    const Timestamp signedIn = Timestamp::fromDateTime(now());
    const QString refreshToken = randomToken();
    // The session document must be committed before the refresh token is handed out, because
    // refreshSession and deleteAccount look it up by digest.
    firestore::WriteBatch batch = m_db.batch();
    m_throttle.clear(batch, lower);
    batch.update(account->reference(), entry(u"lastSignInAt"_s, signedIn));
    batch.set(m_db.collection(kSessions).doc(tokenDigest(refreshToken)),
              ownedBy(account->id(), u"signedInAt"_s, signedIn));
    auto commitTask = reach(batch.commit());
    co_await std::move(commitTask);

    // The snapshot still holds the previous sign-in time, so a patched copy saves a second read.
    Map updated = data;
    updated[u"lastSignInAt"_s] = signedIn;
    co_return issue(account->id(), updated, refreshToken);
}

// Leaves signedInAt and lastSignInAt alone, so a refresh does not count as a recent login for
// deleteAccount.
QCoro::Task<Session> EmbeddedIdentityBackend::refreshSession(QString refreshToken) {
    const auto sessionRef = m_db.collection(kSessions).doc(tokenDigest(refreshToken));
    auto reading = reach(sessionRef.get());
    const DocumentSnapshot session = co_await std::move(reading);
    if (!session.exists())
        throw error("user-token-expired", u"the session has ended"_s);
    const QString uid = text(session.data(), u"uid"_s);
    auto readingAccount = reach(m_db.collection(kAccounts).doc(uid).get());
    const DocumentSnapshot account = co_await std::move(readingAccount);
    if (!account.exists()) {
        // A session whose account is gone has no further use, so its document is cleared away. A
        // disabled account, checked below, keeps its session, which works again once the account
        // is enabled.
        auto removeTask = reach(sessionRef.remove());
        co_await std::move(removeTask);
        throw error("user-not-found", u"the account no longer exists"_s);
    }
    if (disabled(account.data()))
        throw error("user-disabled", u"the account is disabled"_s);
    co_return issue(uid, account.data(), refreshToken);
}

QCoro::Task<> EmbeddedIdentityBackend::signOut(QString refreshToken) {
    const QString digest = tokenDigest(refreshToken);
    // The ID tokens go first, so they stop working even when removing the document fails.
    dropIdTokens([&](const IdTokenInfo& info) { return info.refreshDigest == digest; });
    auto removeTask = reach(m_db.collection(kSessions).doc(digest).remove());
    co_await std::move(removeTask);
}

QCoro::Task<> EmbeddedIdentityBackend::sendPasswordResetEmail(QString email) {
    if (!validEmail(email)) throw error("invalid-email", u"badly formatted e-mail"_s);
    // Checked before anything is stored, so that no reset document is written for a code that
    // cannot be sent.
    if (!m_deliver) throw error("network-request-failed", u"no outbox to send the e-mail to"_s);
    auto findAccountTask = findAccount(email.toLower());
    const std::optional<DocumentSnapshot> account = co_await std::move(findAccountTask);
    if (!account) throw error("user-not-found", u"no account has this e-mail"_s);

    const QString code = randomToken();
    const Timestamp expires =
        Timestamp::fromDateTime(now().addSecs(kResetCodeLifetimeSecs));
    // Stored before sending, so a code that arrives already has its document.
    auto storingReset =
        reach(m_db.collection(kResets).doc(tokenDigest(code)).set(ownedBy(account->id(), u"expiresAt"_s, expires)));
    co_await std::move(storingReset);
    // Has to come before the local variable text, which hides the helper of that name from its
    // declaration on.
    const QString to = text(account->data(), u"email"_s);
    // The two-argument arg fills both places in one pass, so a "%2" inside the address is not
    // taken for a marker. The hour named in the wording has to agree with kResetCodeLifetimeSecs.
    const QString text = QStringLiteral("Bonjour,\n\nPour réinitialiser le mot de passe de votre compte Corvane (%1), "
                                        "utilisez ce code dans l'heure qui suit : %2\n")
                             .arg(to, code);
    auto delivering = reach(m_deliver(to, u"password-reset"_s, text));
    co_await std::move(delivering);
}

QCoro::Task<User> EmbeddedIdentityBackend::unlinkProvider(QString idToken, QString providerId) {
    const QString uid = verifyIdToken(idToken).uid;
    const auto accountRef = m_db.collection(kAccounts).doc(uid);
    auto reading = reach(accountRef.get());
    const DocumentSnapshot account = co_await std::move(reading);
    if (!account.exists()) throw error("user-not-found", u"the account no longer exists"_s);
    QStringList providers = strings(account.data(), u"providerIds"_s);
    // removeAll returns the number of entries removed, so zero means the provider was not linked.
    // Removing "password" stops password sign-in, while existing sessions go on.
    if (!providers.removeAll(providerId))
        throw error("no-such-provider", u"the account is not linked to "_s + providerId);
    Map updated = account.data();
    updated[u"providerIds"_s] = toArray(providers);
    auto updateTask = reach(accountRef.update(entry(u"providerIds"_s, toArray(providers))));
    co_await std::move(updateTask);
    co_return userOf(uid, updated);
}

QCoro::Task<> EmbeddedIdentityBackend::deleteAccount(QString idToken) {
    const IdTokenInfo info = verifyIdToken(idToken);
    // The age checked below is that of the session behind this ID token, not of the account's
    // latest sign-in. A missing time asks for a new login, and an age equal to kRecentLoginSecs
    // still passes.
    auto reading = reach(m_db.collection(kSessions).doc(info.refreshDigest).get());
    const DocumentSnapshot session = co_await std::move(reading);
    if (!session.exists()) throw error("user-token-expired", u"the session has ended"_s);
    const QDateTime signedIn = time(session.data(), u"signedInAt"_s);
    if (!signedIn.isValid() || signedIn.secsTo(now()) > kRecentLoginSecs)
        throw error("requires-recent-login",
                    u"requires-recent-login: sign in again before deleting the account"_s);

    const auto accountRef = m_db.collection(kAccounts).doc(info.uid);
    auto readingAccount = reach(accountRef.get());
    const DocumentSnapshot account = co_await std::move(readingAccount);
    auto readingSessions = reach(m_db.collection(kSessions).where(u"uid"_s, firestore::Op::Equal, info.uid).get());
    const auto sessions = co_await std::move(readingSessions);
    auto readingResets = reach(m_db.collection(kResets).where(u"uid"_s, firestore::Op::Equal, info.uid).get());
    const auto resets = co_await std::move(readingResets);
    // The index entry goes in the same batch as the account, so the address becomes free for
    // createAccount when the account disappears.
    firestore::WriteBatch batch = m_db.batch();
    batch.remove(accountRef);
    const QString lower = text(account.data(), u"emailLower"_s);
    if (!lower.isEmpty()) batch.remove(m_db.collection(kEmails).doc(lower));
    for (const auto& doc : sessions.docs()) batch.remove(doc.reference());
    for (const auto& doc : resets.docs()) batch.remove(doc.reference());
    auto commitTask = reach(batch.commit());
    co_await std::move(commitTask);
    const QString uid = info.uid;
    dropIdTokens([&](const IdTokenInfo& t) { return t.uid == uid; });
}

}  // namespace auth
