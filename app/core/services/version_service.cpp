/*
 * Reads the minimum version from the cloud document and compares it with the running one, number
 * by number. Parsing reports bad text by throwing, and the public method turns that, like a failed
 * read, into "no update needed".
 */
#include "app/core/services/version_service.h"

#include "platform/firestore/firestore.h"

#include <QCoreApplication>
#include <QList>
#include <stdexcept>

namespace {

QList<qlonglong> versionNumbers(const QString& version) {
    QList<qlonglong> numbers;
    for (const QString& piece : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong n = piece.toLongLong(&ok, 10);
        // An empty piece is refused too, so "", "1..2" and "1.2-beta" all throw.
        if (!ok) throw std::invalid_argument("not a version number: " + version.toStdString());
        numbers.append(n);
    }
    return numbers;
}

}  // namespace

QCoro::Task<bool> VersionService::needsForceUpdate() {
    try {
        const QString running = QCoreApplication::applicationVersion();
        QCoro::Task<firestore::DocumentSnapshot> reading =
            firestore::Firestore::instance().doc(QStringLiteral("config/app")).get();
        const firestore::DocumentSnapshot config = co_await std::move(reading);
        if (!config.exists()) co_return false;
        const firestore::Value minimum = config.get(QStringLiteral("minDesktopVersion"));
        if (minimum.isNull()) co_return false;
        co_return isVersionLower(running, minimum.toString());
    } catch (const std::exception&) {
        co_return false;
    }
}

bool VersionService::isVersionLower(const QString& current, const QString& minimum) {
    const QList<qlonglong> a = versionNumbers(current);
    const QList<qlonglong> b = versionNumbers(minimum);
    for (qsizetype i = 0; i < 3; ++i) {
        // A missing piece counts as 0, so "1.2" equals "1.2.0".
        const qlonglong x = a.value(i, 0);
        const qlonglong y = b.value(i, 0);
        // The first difference decides, as numbers and not as text: "1.10.0" is not lower than
        // "1.9.5" because 10 is above 9.
        if (x != y) return x < y;
    }
    return false;
}
