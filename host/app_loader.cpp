/*
 * Loads the shared library App from a directory and resolves its entry point, recording which step
 * failed.
 */
#include "host/app_loader.h"

AppLoader::AppLoader(const QString& directory) : m_library(directory + QStringLiteral("/App")) {}

bool AppLoader::load() {
    if (!m_library.load()) {
        m_error = QStringLiteral("cannot load the application library: %1").arg(m_library.errorString());
        return false;
    }
    // The name is looked up unmangled, so the library must export it with C linkage.
    m_entry = reinterpret_cast<EntryPoint>(m_library.resolve("corvaneAppMain"));
    if (!m_entry) {
        m_error = QStringLiteral("%1 has no entry point corvaneAppMain").arg(m_library.fileName());
        return false;
    }
    return true;
}
