#pragma once

#include "platform/state/watcher.h"

#include <QTranslator>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class GateSlot;

// The top of the view tree. It applies the active language to the whole window (texts, and the
// right-to-left layout of Arabic), runs the version check once, and then shows either the
// force-update screen or the authentication gate.
class CorvaneDesktopApp : public QWidget {
    Q_OBJECT
public:
    explicit CorvaneDesktopApp(state::Container& container, QWidget* parent = nullptr);

    // The spinner page, ForceUpdateScreen or AuthGate.
    QWidget* view() const;
    // The version check's answer, none while it runs. Fixed for the run once known.
    std::optional<bool> needsForceUpdate() const { return m_needsForceUpdate; }

private:
    QCoro::Task<> checkVersion();
    void applyLanguage(const QString& code);

    state::Container& m_container;
    state::Watcher m_watch;
    GateSlot* m_slot;
    std::optional<bool> m_needsForceUpdate;
    QTranslator m_toolkitTexts;
};
