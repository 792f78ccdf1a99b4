/*
 * Starts on a spinner, then replaces it once with the force-update screen or the authentication
 * gate when the version check answers. Separately, each value of the locale provider goes through
 * applyLanguage, which sets the texts, the toolkit's translator, the default locale and the layout
 * direction, and only then tells the open windows to refresh.
 */
#include "app/ui/startup/corvane_desktop_app.h"

#include "app/core/providers/locale_provider.h"
#include "app/ui/startup/auth_gates.h"
#include "app/ui/startup/force_update_screen.h"
#include "app/ui/startup/gate_slot.h"
#include "app/core/services/app_localizations.h"
#include "app/core/services/version_service.h"
#include "app/ui/kit/loading_view.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace {
enum RootView { RootSpinner, RootForceUpdate, RootAuth };
}  // namespace

// The container is kept by reference and used again after the version check, so it must outlive
// this widget.
CorvaneDesktopApp::CorvaneDesktopApp(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this), m_slot(new GateSlot) {
    setObjectName(QStringLiteral("corvaneDesktopApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    // Fills the slot before the check starts, so the window is not blank while the answer is
    // awaited.
    m_slot->show(RootSpinner, [] { return new LoadingView; });

    m_watch.watch(localeProvider, [this](const QString& code) { applyLanguage(code); });
    async::detach(checkVersion(), QStringLiteral("Checking the version"));
}

QWidget* CorvaneDesktopApp::view() const { return m_slot->view(); }

QCoro::Task<> CorvaneDesktopApp::checkVersion() {
    // The widget can be destroyed while the check is awaited; members may be used afterwards only
    // if this is not null.
    QPointer self(this);
    bool needsUpdate = false;
    try {
        QCoro::Task<bool> check = VersionService::needsForceUpdate();
        needsUpdate = co_await std::move(check);
    } catch (const std::exception&) {
        // The check answers no on every failure; an escaped one means the same.
    }
    if (!self) co_return;
    // Stored before the view changes, so code run while the new view is built already sees the
    // answer.
    m_needsForceUpdate = needsUpdate;
    // The authentication gate is not even created when an update is required, so no sign-in starts
    // behind the screen.
    if (needsUpdate) m_slot->show(RootForceUpdate, [] { return new ForceUpdateScreen; });
    else m_slot->show(RootAuth, [this] { return new AuthGate(m_container); });
}

void CorvaneDesktopApp::applyLanguage(const QString& code) {
    try {
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load(code));
    } catch (const std::exception& e) {
        // Without a readable translation file every view shows its French texts.
        qWarning().noquote() << QStringLiteral("⚠️ AppLocalizations: %1").arg(QString::fromUtf8(e.what()));
        AppLocalizations::setCurrent(nullptr);
    }
    // The toolkit's own texts (standard buttons, date pickers) in the same language, when the
    // system carries its translations.
    QCoreApplication::removeTranslator(&m_toolkitTexts);
    // For "ar" this looks for qtbase_ar in Qt's translations folder. If it is not found, no
    // translator is installed and Qt's own texts stay in their source language.
    if (m_toolkitTexts.load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_toolkitTexts);
    // Default-constructed QLocale objects take this value, so it must be set before the views
    // below format dates or numbers again.
    QLocale::setDefault(QLocale(code));
    QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    // Every shown view re-applies its texts at once, keeping its state.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Sending to the top-level windows is enough, because QWidget forwards a language change
        // to its children. Qt sends this event by itself only when a translator is installed or
        // removed, which does not happen for a language without a Qt file.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(top, &change);
    }
}
