/*
 * Stores secrets in the system's secret service by running one QtKeychain job per operation. Each
 * operation builds a job for the current service name, awaits its finished signal and then
 * inspects the job's error. A missing entry is an ordinary outcome when reading or removing; other
 * errors become a CloudError. The service name is taken when the job is built, so changing the
 * group affects later operations only.
 */
#include "platform/auth/keychain_credential_store.h"

#include "platform/async/cloud_error.h"

#include <memory>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace auth {

namespace {

// Deletion is left to the event loop: the waiting coroutine can resume from within the job's own
// finished signal, and a plain delete there would destroy the object while it is still emitting.
struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <class J>
using JobPtr = std::unique_ptr<J, JobDeleter>;

template <class J>
JobPtr<J> makeJob(const QString& service, const QString& key) {
    JobPtr<J> job(new J(service));
    // The JobPtr owns the job, and its error and text are read after it has finished, so it must
    // not delete itself.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits until it has finished.
QCoro::Task<> run(QKeychain::Job* job) {
    // Waiting begins before start(), so that an early finished signal is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

[[noreturn]] void fail(const QKeychain::Job& job) {
    // QtKeychain reports a session without any secret service as a backend it could not reach,
    // or as an "other" error whose text says nothing ("Unknown error").
    const bool noService = job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::OtherError;
    throw async::CloudError(QStringLiteral("keychain-error"),
                            noService ? QStringLiteral("no secret service answered") : job.errorString());
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_baseService(std::move(service)), m_service(m_baseService) {}

void KeychainCredentialStore::setGroup(std::optional<QString> group) {
    // Rebuilt from the base each time, so groups never pile up: base "app" with group "test" gives
    // "app/test", and no group gives "app" again.
    m_service = group ? m_baseService + QLatin1Char('/') + *group : m_baseService;
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    auto runTask = run(job.get());
    co_await std::move(runTask);
    // Tested before the general error check, so that a key never stored gives no value instead of
    // an exception.
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) fail(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString secret) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(secret);
    auto runTask = run(job.get());
    co_await std::move(runTask);
    if (job->error() != QKeychain::NoError) fail(*job);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    auto runTask = run(job.get());
    co_await std::move(runTask);
    // Removing a key that is not there counts as success.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) fail(*job);
}

}  // namespace auth
