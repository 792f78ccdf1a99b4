#pragma once

#include "app/core/providers/shell_section.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace dashboard_testing {

// A section's screen as the owner reaches it: the shell with the section chosen in the sidebar,
// the screen's widgets found by object name, the topmost in-window dialog, clicks and typing.
template <class Screen>
class SectionWorld : public DashboardWorld {
protected:
    SectionWorld() {
        // The shell's sidebar reads the owner's record.
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }

    Screen* openSection(ShellSection section) {
        window.setCentralWidget(shell = new DesktopShell(container));
        drainEvents();
        Sidebar* sidebar = shell->sidebar();
        // Payments and settings sit below the list of sections.
        QWidget* entry = section == ShellSection::payments   ? sidebar->paymentsEntry()
                         : section == ShellSection::settings ? sidebar->settingsEntry()
                                                             : sidebar->item(sectionNumber(section));
        QTest::mouseClick(entry, Qt::LeftButton);
        drainEvents();
        screen = qobject_cast<Screen*>(shell->sectionView(sectionNumber(section)));
        return screen;
    }

    template <class W = QWidget>
    W* find(const char* name) const {
        return screen->template findChild<W*>(QLatin1String(name));
    }
    QString text(const char* name) const {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    bool shown(const char* name) const {
        auto* w = find(name);
        return w && w->isVisible();
    }
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }
    DialogOverlay* dialog() { return DialogOverlay::topmost(&window); }
    template <class W = QWidget>
    W* inDialog(const char* name) {
        DialogOverlay* top = dialog();
        return top ? top->findChild<W*>(QLatin1String(name)) : nullptr;
    }
    // Replaces the field's text key by key, as typed (any script: each character is its own key).
    void type(QLineEdit* field, const QString& typed) {
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar c : typed) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    DesktopShell* shell = nullptr;
    Screen* screen = nullptr;
};

}  // namespace dashboard_testing
