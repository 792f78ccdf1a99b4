#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/core/services/database_service.h"
#include "app/core/providers/state_world.h"
#include "platform/prefs/memory_preferences.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

namespace dashboard_testing {

using namespace state_testing;

// The application's state in memory (identity, documents, fake clock) with a shown main window
// and in-memory preferences: what the dashboard and its dialogs run on.
class DashboardWorld : public StateWorld {
protected:
    DashboardWorld() {
        prefs::Preferences::setInstance(&preferences);
        window.setCentralWidget(new QWidget);
        window.resize(1280, 800);
    }
    ~DashboardWorld() override {
        delete window.takeCentralWidget();
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prefs::Preferences::setInstance(nullptr);
    }
    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget* central() const { return window.centralWidget(); }

    // The language as the root view applies it: texts, direction, and every shown view told.
    void useLanguage(const char* code) {
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load(QString::fromLatin1(code)));
        QApplication::setLayoutDirection(QLatin1String(code) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&window, &change);
        drainEvents();
    }

    // The owner signed in with the salon "s1" (Casablanca unless extra says otherwise) delivered.
    void openSalon(firestore::Map extra = {}) {
        putSalon(std::move(extra));
        signIn();
        keep(ownerSalonProvider);
        dataWhen(ownerSalonProvider, [](const auto& salon) { return salon.has_value(); });
    }
    void putMember(const QString& id, const QString& name, const QStringList& services = {}, bool active = true) {
        firestore::Array names;
        for (const QString& s : services) names.push_back(s);
        put("salons/s1/teamMembers/" + id,
            {{"salonId", "s1"}, {"name", name}, {"isActive", active}, {"assignedServiceNames", names}});
    }
    // Stores an appointment of salon s1 with its contact, as a booking does.
    void book(AppointmentModel::Fields fields) {
        fields.salonId = QStringLiteral("s1");
        if (!fields.createdAt.dateTime().isValid()) fields.createdAt = utcTime(2026, 1, 1);
        runTask(DatabaseService().createAppointment(AppointmentModel(std::move(fields))));
    }
    static AppointmentModel::Fields appointment(const QString& id, const QDateTime& at,
                                                const QString& status = QStringLiteral("upcoming"),
                                                double price = 100) {
        AppointmentModel::Fields f;
        f.id = id;
        f.serviceName = QStringLiteral("Coupe");
        f.dateTime = at;
        f.status = status;
        f.price = price;
        return f;
    }

    prefs::MemoryPreferences preferences;
    QMainWindow window;
};

}  // namespace dashboard_testing
