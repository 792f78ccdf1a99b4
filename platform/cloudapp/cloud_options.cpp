/*
 * Turns the settings file and two environment variables into a CloudOptions value. Loading first
 * proves that the file can be opened, then lets QSettings parse it, warns about keys it does not
 * know, and only then reads the values. One table of keys, fields and defaults drives both the
 * reading and the check for unknown keys, so the two cannot drift apart. Problems that could lead
 * to the wrong store stop the load with an error, while an unknown key only causes a warning.
 */
#include "platform/cloudapp/cloud_options.h"

#include "platform/async/cloud_error.h"
#include "platform/cloudapp/settings_keys.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace cloudapp {

namespace {

// The one table of defaults. Keys are those of group "cloud" in the settings file.
struct Default {
    const char* key;
    QString CloudOptions::*field;
    const char* value;
};
// A new text option needs its field in CloudOptions and one row here; fromSettings and knownKeys
// both walk this table.
const Default kDefaults[] = {
    {"apiKey", &CloudOptions::apiKey, ""},
    {"appId", &CloudOptions::appId, ""},
    {"messagingSenderId", &CloudOptions::messagingSenderId, ""},
    {"projectId", &CloudOptions::projectId, "corvane"},
    {"storageBucket", &CloudOptions::storageBucket, "corvane.appspot.com"},
    {"appleClientId", &CloudOptions::appleClientId, ""},
    {"bundleId", &CloudOptions::bundleId, "com.quorlin.corvaneDesktop"},
    {"restHost", &CloudOptions::restHost, "https://firestore.googleapis.com"},
    {"identityHost", &CloudOptions::identityHost, "https://identitytoolkit.googleapis.com"},
    {"secureTokenHost", &CloudOptions::secureTokenHost, "https://securetoken.googleapis.com"},
    {"storageHost", &CloudOptions::storageHost, "https://firebasestorage.googleapis.com"},
    {"functionsDomain", &CloudOptions::functionsDomain, "cloudfunctions.net"},
    {"authEmulatorHost", &CloudOptions::authEmulatorHost, ""},
    {"storageEmulatorHost", &CloudOptions::storageEmulatorHost, ""},
    {"functionsEmulatorHost", &CloudOptions::functionsEmulatorHost, ""},
    {"firestoreEndpoint", &CloudOptions::firestoreEndpoint, "firestore.googleapis.com:443"},
    {"firestoreEmulatorHost", &CloudOptions::firestoreEmulatorHost, ""},
};
const char* const kCloudGroup = "cloud";
// The backend stays out of kDefaults because its field is an enum, not a QString, so it is read
// and checked on its own.
const char* const kBackendKey = "backend";
const char* const kBackendDefault = "embedded";

// Every key of the settings file, as "group/key".
QSet<QString> knownKeys() {
    // The set holds full names such as "cloud/apiKey" and "app/webSite", the form in which
    // QSettings::allKeys lists them when no group is open.
    QSet<QString> keys;
    const QString cloud = QLatin1String(kCloudGroup) + u'/';
    for (const Default& d : kDefaults) keys.insert(cloud + QLatin1String(d.key));
    keys.insert(cloud + QLatin1String(kBackendKey));
    for (const char* key : settings::kAppKeys) keys.insert(QLatin1String(key));
    return keys;
}

// The settings file must be readable when it exists: the defaults would run another store.
void requireReadable(const QString& path) {
    const QFileInfo info(path);
    // A missing file is no error: every option then takes its default.
    if (!info.exists()) return;
    if (info.isDir())
        throw async::CloudError(QStringLiteral("invalid-argument"),
                                QStringLiteral("the settings file %1 is a folder, not a settings file").arg(path));
    // Really opening the file also catches failures other than missing rights. The rights only
    // choose the code afterwards: "permission-denied" when they forbid reading, "unavailable" when
    // they allow it but opening still failed.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw async::CloudError(info.isReadable() ? QStringLiteral("unavailable") : QStringLiteral("permission-denied"),
                                QStringLiteral("the settings file %1 cannot be read (%2)").arg(path, file.errorString()));
}

// An unknown name is refused rather than replaced by the embedded backend: a fresh embedded
// store would look to the owner as if the data were gone.
Backend backendNamed(const QString& name, const QString& settingsFile) {
    // An empty name gets here when the key is present without a value, since the default passed to
    // QSettings only stands in for a missing key.
    if (name.isEmpty() || name.compare(QLatin1String("embedded"), Qt::CaseInsensitive) == 0)
        return Backend::Embedded;
    if (name.compare(QLatin1String("cloud"), Qt::CaseInsensitive) == 0) return Backend::Cloud;
    throw async::CloudError(
        QStringLiteral("invalid-argument"),
        QStringLiteral("the settings file %1 names the backend \"%2\"; the accepted values are: embedded, cloud")
            .arg(settingsFile, name));
}

}  // namespace

// Gives the spelling that backendNamed accepts, so a name written to the settings reads back as
// the same backend.
QString backendName(Backend b) {
    return b == Backend::Cloud ? QStringLiteral("cloud") : QStringLiteral("embedded");
}

CloudOptions CloudOptions::fromSettings(QSettings& settings, const QString& dataDir) {
    CloudOptions o;
    settings.beginGroup(QLatin1String(kCloudGroup));
    // Each row writes through its member pointer. A key that is present but empty stays empty and
    // does not take the default.
    for (const Default& d : kDefaults)
        o.*d.field = settings.value(QLatin1String(d.key), QString::fromUtf8(d.value)).toString();
    const QString backend =
        settings.value(QLatin1String(kBackendKey), QLatin1String(kBackendDefault)).toString();
    // The group must be closed again, because the caller's QSettings object would otherwise go on
    // resolving keys inside "cloud".
    settings.endGroup();
    // Trimming comes first, so " Cloud " is accepted as the cloud backend; the file's name is
    // passed only for the error message.
    o.backend = backendNamed(backend.trimmed(), settings.fileName());
    o.dataDir = dataDir;
    return o;
}

CloudOptions CloudOptions::load() {
    const QString path = settingsFilePath();
    // This runs before QSettings sees the file, so that a folder or a file without read rights
    // gets its own message instead of the general one below.
    requireReadable(path);
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw async::CloudError(QStringLiteral("invalid-argument"),
                                QStringLiteral("the settings file %1 cannot be read as a settings file").arg(path));
    // The check needs the settings with no group open, as allKeys lists names relative to the
    // current group.
    for (const QString& unknown : unknownSettings(settings))
        qWarning().noquote() << QStringLiteral("⚠️ Settings: %1 in the settings file %2 is not a setting of Corvane Desktop "
                                               "and is ignored; is it misspelt?")
                                    .arg(unknown, path);
    return fromSettings(settings, defaultDataDir());
}

QStringList CloudOptions::unknownSettings(const QSettings& settings) {
    static const QSet<QString> known = knownKeys();
    QSet<QString> knownGroups;
    // The part before the slash is the group: "cloud/apiKey" gives "cloud".
    for (const QString& key : known) knownGroups.insert(key.section(u'/', 0, 0));
    QStringList out;
    QSet<QString> named;
    for (const QString& key : settings.allKeys()) {
        if (known.contains(key)) continue;
        const QString group = key.contains(u'/') ? key.section(u'/', 0, 0) : QString();
        // In a known group the key itself is reported: "cloud/apiKye" stays as it is. In an
        // unknown group only the group is named, so "clowd/apiKey" and "clowd/appId" both become
        // "[clowd]", which is listed once.
        const QString name = group.isEmpty() || knownGroups.contains(group) ? key : u'[' + group + u']';
        if (!named.contains(name)) out << name;
        named.insert(name);
    }
    return out;
}

QString CloudOptions::settingsFilePath() {
    const QString overridden = qEnvironmentVariable("CORVANE_SETTINGS");
    if (!overridden.isEmpty()) return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Corvane/corvane-desktop.ini");
}

QString CloudOptions::embeddedStoreFolder() const { return QDir(dataDir).filePath(QStringLiteral("store")); }

QString CloudOptions::defaultDataDir() {
    const QString overridden = qEnvironmentVariable("CORVANE_DATA_DIR");
    // Cleaning makes "/srv/data/" and "/srv/data" the same text, which matters because dataDir
    // takes part in comparing options.
    if (!overridden.isEmpty()) return QDir::cleanPath(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Corvane");
}

}  // namespace cloudapp
