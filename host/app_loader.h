#pragma once

#include <QLibrary>
#include <QString>

class QMainWindow;
namespace channel {
class Registry;
}

// Loads the application library App from the program's own folder and starts it through its
// exported entry point corvaneAppMain.
class AppLoader {
public:
    using EntryPoint = void (*)(QMainWindow*, channel::Registry*);

    explicit AppLoader(const QString& directory);

    // Loads the library and resolves the entry point; on failure errorString() says why.
    bool load();
    QString errorString() const { return m_error; }
    EntryPoint entryPoint() const { return m_entry; }

private:
    // Never unloaded: the application's widgets and callbacks live until the process ends.
    QLibrary m_library;
    EntryPoint m_entry = nullptr;
    QString m_error;
};
