/*
 * Keeps one user session: restores it from a credential store at start, refreshes its tokens and
 * tells listeners about changes. Auth is a thin front that forwards to a shared AuthCore, which
 * asks the IdentityBackend for sessions and leaves the refresh token with the CredentialStore. A
 * session is replaced through setSession(), which raises m_epoch; a coroutine that compares the
 * epoch before and after a wait can tell that its result was overtaken. Listeners are called from
 * the event loop, never inside the call that caused the change.
 */
#include "platform/auth/auth.h"

#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/auth/auth_core.h"
#include "platform/auth/default_auth.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace auth {

using async::CloudError;

namespace detail {

namespace {
// A token this close to its expiry is refreshed before it is handed out.
constexpr qint64 kRefreshMarginSecs = 5 * 60;

// Answers of the service that mean the stored session is no longer valid.
bool sessionRejected(const CloudError& e) {
    // Other codes, such as a network failure, do not count as a rejection and leave the stored
    // token in place.
    return e.code() == QLatin1String("user-token-expired") ||
           e.code() == QLatin1String("user-not-found") ||
           e.code() == QLatin1String("user-disabled");
}

// What a failing credential store means to the user, and what to do about it. The store's own
// words are left out: without a secret service they say nothing useful.
const QString kStoreWarning =
    u"⚠️ Auth: no secret service keeps the session, so you will sign in again at every start. "
    u"To stay signed in, install and start a secret service (gnome-keyring, or KWallet on KDE) "
    u"and unlock it when it asks."_s;

CloudError noCurrentUser() {
    return CloudError(u"no-current-user"_s, u"no user is signed in"_s);
}
}  // namespace

AuthCore::AuthCore(std::shared_ptr<IdentityBackend> backend,
                   std::shared_ptr<CredentialStore> store, QString sessionKey)
    : m_backend(std::move(backend)), m_store(std::move(store)),
      m_sessionKey(std::move(sessionKey)) {}

// Separate from the constructor because shared_from_this() needs a shared_ptr that already owns
// the object.
void AuthCore::start() {
    // The core is passed as a parameter, not captured: the coroutine's frame owns its parameters,
    // while captures would die with the lambda when start() returns.
    const auto load = [](std::shared_ptr<AuthCore> self) -> QCoro::Task<> {
        QCoro::Task<> loading = self->loadStoredSession();
        co_await std::move(loading);
    };
    async::detach(load(shared_from_this()), QStringLiteral("Loading the stored session"));
}

QCoro::Task<> AuthCore::loadStoredSession() {
    // Keeps the core alive across the waits below, even if the Auth that owns it is destroyed
    // meanwhile.
    auto self = shared_from_this();
    const quint64 epoch = m_epoch;
    std::optional<Session> session;
    std::optional<QString> token;
    try {
        auto readTask = m_store->read(m_sessionKey);
        token = co_await std::move(readTask);
    } catch (const CloudError&) {
        warnStoreOnce();
    }
    if (token) {
        // A catch handler may not contain co_await, so it only notes the verdict and the token is
        // removed afterwards.
        bool rejected = false;
        try {
            auto refreshSessionTask = m_backend->refreshSession(*token);
            session = co_await std::move(refreshSessionTask);
        } catch (const CloudError& e) {
            rejected = sessionRejected(e);
        }
        if (rejected) {
            auto forgetTask = forget();
            co_await std::move(forgetTask);
        }
    }
    // A sign-in or sign-out that happened meanwhile wins over what was stored.
    if (m_epoch != epoch) co_return;
    // Also called without a session: it marks the state as known, so waiting listeners learn that
    // nobody is signed in.
    setSession(std::move(session));
}

// A store that fails does not fail the sign-in; the session then lasts only as long as it is held
// in memory.
QCoro::Task<> AuthCore::keep(QString refreshToken) {
    try {
        auto writeTask = m_store->write(m_sessionKey, refreshToken);
        co_await std::move(writeTask);
    } catch (const CloudError&) {
        warnStoreOnce();
    }
}

QCoro::Task<> AuthCore::forget() {
    try {
        auto removeTask = m_store->remove(m_sessionKey);
        co_await std::move(removeTask);
    } catch (const CloudError&) {
        warnStoreOnce();
    }
}

void AuthCore::warnStoreOnce() {
    if (m_warnedStore) return;
    m_warnedStore = true;
    qWarning().noquote() << kStoreWarning;
}

void AuthCore::setSession(std::optional<Session> session) {
    m_session = std::move(session);
    // Raised even when the same user gets a new token, so an epoch noted earlier no longer
    // matches.
    ++m_epoch;
    m_known = true;
    notify();
}

void AuthCore::notify() {
    const std::optional<User> user = currentUser();
    for (const auto& [id, out] : m_listeners) {
        Emitter emitter = out;
        // The user is captured now, so each change delivers its own state even if another follows
        // before the event loop runs. A listener cancelled in between receives nothing, as its
        // emitter is inactive.
        async::post([emitter, user] { emitter.data(user); });
    }
}

User AuthCore::withBackPointer(User user) const {
    // User locks this link before using it, so a User that somebody keeps does not keep the core
    // alive.
    user.m_auth = std::const_pointer_cast<AuthCore>(shared_from_this());
    return user;
}

std::optional<User> AuthCore::currentUser() const {
    if (!m_session) return std::nullopt;
    return withBackPointer(m_session->user);
}

QString AuthCore::requireUid() const {
    if (!m_session) throw noCurrentUser();
    return m_session->user.uid;
}

async::Stream<std::optional<User>> AuthCore::changes() {
    // The stream holds the core weakly: subscribing after the core is gone delivers nothing, and
    // cancelling then does nothing.
    std::weak_ptr<AuthCore> weak = shared_from_this();
    return async::Stream<std::optional<User>>([weak](Emitter out) -> std::function<void()> {
        auto self = weak.lock();
        if (!self) return {};
        const int id = self->m_nextListener++;
        self->m_listeners.emplace(id, out);
        // A late subscriber gets the present state at once. Before the first load has ended it
        // gets nothing yet, so "not known" is not mistaken for "signed out".
        if (self->m_known) {
            const std::optional<User> user = self->currentUser();
            async::post([out, user] { out.data(user); });
        }
        return [weak, id] {
            if (auto core = weak.lock()) core->m_listeners.erase(id);
        };
    });
}

QCoro::Task<User> AuthCore::signIn(QString email, QString password) {
    auto self = shared_from_this();
    auto signInWithPasswordTask = m_backend->signInWithPassword(email, password);
    // A failure leaves the method here, before the store or the current session has been touched.
    Session session = co_await std::move(signInWithPasswordTask);
    const std::optional<Session> replaced = m_session;
    auto keepTask = keep(session.refreshToken);
    co_await std::move(keepTask);
    setSession(session);
    // The replaced session is ended at the service too. With equal tokens that would end the
    // session just opened.
    if (replaced && replaced->refreshToken != session.refreshToken) {
        try {
            auto signOutTask = m_backend->signOut(replaced->refreshToken);
            co_await std::move(signOutTask);
        } catch (const CloudError&) {
            // The old session only lingers in the service; this sign-in stands.
        }
    }
    co_return withBackPointer(session.user);
}

QCoro::Task<> AuthCore::signOut() {
    auto self = shared_from_this();
    if (!m_session) co_return;
    // Copied first, because setSession() drops the session that holds it and the service still
    // needs it below.
    const QString refreshToken = m_session->refreshToken;
    setSession(std::nullopt);
    auto forgetTask = forget();
    co_await std::move(forgetTask);
    try {
        auto signOutTask = m_backend->signOut(refreshToken);
        co_await std::move(signOutTask);
    } catch (const CloudError&) {
        // Signing out never fails on this side: the token is gone from here either way.
    }
}

QCoro::Task<> AuthCore::sendPasswordResetEmail(QString email) {
    auto self = shared_from_this();
    auto sendPasswordResetEmailTask = m_backend->sendPasswordResetEmail(email);
    co_await std::move(sendPasswordResetEmailTask);
}

QCoro::Task<QString> AuthCore::getIdToken(QString uid, bool forceRefresh) {
    auto self = shared_from_this();
    // An empty uid accepts whoever is signed in. Otherwise a User kept from an earlier account
    // gets an error rather than the token of the present one.
    if (!m_session || (!uid.isEmpty() && m_session->user.uid != uid)) throw noCurrentUser();
    const QDateTime now = async::Clock::instance().now();
    // With a margin of 300 seconds, a token that expires in 301 seconds is handed out and one that
    // expires in 300 is refreshed.
    if (!forceRefresh && now.secsTo(m_session->idTokenExpiresAt) > kRefreshMarginSecs)
        co_return QString(m_session->idToken);  // a copy: QCoro moves from a returned lvalue

    const quint64 epoch = m_epoch;
    Session fresh;
    std::optional<CloudError> failure;
    try {
        auto refreshSessionTask = m_backend->refreshSession(m_session->refreshToken);
        fresh = co_await std::move(refreshSessionTask);
    } catch (const CloudError& e) {
        failure = e;
    }
    if (failure) {
        // The service no longer knows this session: the user is signed out here too.
        if (sessionRejected(*failure) && m_epoch == epoch) {
            setSession(std::nullopt);
            auto forgetTask = forget();
            co_await std::move(forgetTask);
        }
        // The caller sees the service's own error, whether or not the session was dropped because
        // of it.
        throw *failure;
    }
    // Signed out or signed in as somebody else meanwhile: this token belongs to nobody now.
    if (m_epoch != epoch) throw noCurrentUser();
    // Listeners hear of a refreshed token as well, even though the user is the same.
    setSession(fresh);
    co_return fresh.idToken;
}

QCoro::Task<> AuthCore::unlink(QString providerId) {
    auto self = shared_from_this();
    const QString uid = requireUid();
    auto getIdTokenTask = getIdToken(uid, false);
    const QString token = co_await std::move(getIdTokenTask);
    auto unlinkProviderTask = m_backend->unlinkProvider(token, providerId);
    User user = co_await std::move(unlinkProviderTask);
    // Changed in place: the epoch stays and listeners are not called. The uid check spares another
    // account that signed in during the request.
    if (m_session && m_session->user.uid == user.uid) m_session->user = user;
}

QCoro::Task<> AuthCore::deleteUser() {
    auto self = shared_from_this();
    const QString uid = requireUid();
    auto getIdTokenTask = getIdToken(uid, false);
    const QString token = co_await std::move(getIdTokenTask);
    auto deleteAccountTask = m_backend->deleteAccount(token);
    co_await std::move(deleteAccountTask);
    // If another account signed in while the request ran, its session and stored token stay.
    if (m_session && m_session->user.uid == uid) {
        setSession(std::nullopt);
        auto forgetTask = forget();
        co_await std::move(forgetTask);
    }
}

QCoro::Task<> AuthCore::useGroup(std::optional<QString> group) {
    auto self = shared_from_this();
    // Choosing the group already in use neither reloads the session nor calls listeners.
    if (group == m_group) co_return;
    m_group = group;
    m_store->setGroup(std::move(group));
    ++m_epoch;  // a look at the previous group still under way must not win over this one
    // The present session stays until this load ends, then gives way to what the new group holds,
    // possibly none.
    auto loadStoredSessionTask = loadStoredSession();
    co_await std::move(loadStoredSessionTask);
}

}  // namespace detail

QCoro::Task<QString> User::getIdToken(bool forceRefresh) const {
    auto core = m_auth.lock();
    if (!core)
        throw CloudError(u"no-current-user"_s, u"signed out"_s);
    QCoro::Task<QString> getting = core->getIdToken(uid, forceRefresh);
    QString token = co_await std::move(getting);
    co_return token;
}

namespace {
Auth* g_installed = nullptr;
}

Auth::Auth(std::shared_ptr<IdentityBackend> backend, std::shared_ptr<CredentialStore> store,
           QString sessionKey)
    : d(std::make_shared<detail::AuthCore>(std::move(backend), std::move(store),
                                           std::move(sessionKey))) {
    d->start();
}

Auth::~Auth() = default;

Auth& Auth::instance() {
    if (g_installed) return *g_installed;
    // Lives as long as the process: tasks still running at exit may refer to it.
    static Auth* const defaultAuth = makeDefaultAuth().release();
    return *defaultAuth;
}

// Borrowed, not owned; nullptr brings the default instance back.
void Auth::setInstance(Auth* auth) { g_installed = auth; }

QCoro::Task<User> Auth::signInWithEmailAndPassword(QString email, QString password) {
    return d->signIn(std::move(email), std::move(password));
}
QCoro::Task<> Auth::signOut() { return d->signOut(); }
QCoro::Task<> Auth::sendPasswordResetEmail(QString email) {
    return d->sendPasswordResetEmail(std::move(email));
}
async::Stream<std::optional<User>> Auth::idTokenChanges() const { return d->changes(); }
std::optional<User> Auth::currentUser() const { return d->currentUser(); }
QCoro::Task<QString> Auth::getIdToken(bool forceRefresh) {
    // The empty uid asks for the token of whoever is signed in.
    return d->getIdToken(QString(), forceRefresh);
}
QCoro::Task<> Auth::unlink(QString providerId) { return d->unlink(std::move(providerId)); }
QCoro::Task<> Auth::deleteUser() { return d->deleteUser(); }
QCoro::Task<> Auth::useUserAccessGroup(std::optional<QString> group) {
    return d->useGroup(std::move(group));
}

}  // namespace auth
