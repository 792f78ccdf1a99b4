#pragma once

#include <QString>

class QSettings;

namespace cloudapp {

// Where the program's cloud services live: the embedded stand-ins on this machine, or the cloud.
enum class Backend { Embedded, Cloud };

// The options of the default cloud app. They come from the settings file, never from constants
// in code, so that a build can be pointed at another project without recompiling.
struct CloudOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString storageBucket;
    QString appleClientId;
    QString bundleId;
    QString restHost;  // scheme and host of the database's REST interface
    // The cloud's identity, file-store and functions front ends.
    QString identityHost;
    QString secureTokenHost;
    QString storageHost;
    QString functionsDomain;  // functions answer at https://<region>-<project>.<domain>/<name>
    // "host:port" of an emulator on this machine that replaces the service; empty: the cloud.
    QString authEmulatorHost;
    QString storageEmulatorHost;
    QString functionsEmulatorHost;
    // The document database's RPC endpoint ("host:port", TLS) and its emulator's "host:port".
    QString firestoreEndpoint;
    QString firestoreEmulatorHost;
    Backend backend = Backend::Embedded;
    QString dataDir;   // the embedded backends' folder

    // The embedded document store's folder, inside the data folder.
    QString embeddedStoreFolder() const;

    bool operator==(const CloudOptions&) const = default;

    // Reads group "cloud" of the settings; every missing key takes its default. A backend that
    // is neither "embedded" nor "cloud" (in any letter case) fails with "invalid-argument".
    static CloudOptions fromSettings(QSettings& settings, const QString& dataDir);
    // The options of this machine: the settings file and the data folder below. A settings file
    // that exists but cannot be read fails ("permission-denied" when its rights forbid it,
    // "invalid-argument" when it is no settings file), since running on the defaults would
    // silently open another store; each group or key the program does not know is named in a
    // warning (unknownSettings).
    static CloudOptions load();
    // The groups ("[group]") and keys ("group/key", or "key" outside any group) of the settings
    // that the program does not know: a misspelling, which is otherwise silently ignored.
    static QStringList unknownSettings(const QSettings& settings);

    // The settings file: $CORVANE_SETTINGS, or corvane-desktop.ini in the user's config folder.
    static QString settingsFilePath();
    // The data folder: $CORVANE_DATA_DIR, or Corvane in the user's data folder.
    static QString defaultDataDir();
};

QString backendName(Backend b);

}  // namespace cloudapp
