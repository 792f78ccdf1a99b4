/*
 * Turns the wheel over a drop-down, a spin box and a date field in a scrolling dialog, twice each.
 * Without focus the form must scroll and the value stay; with focus the value must change and the
 * form stay. The fixture installs the guard on the application, and each event enters through
 * notify so that it can travel from the inner widget up to the scroll area.
 */
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/wheel_guard.h"
#include "support/run_task.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

using testing_support::drainEvents;
using testing_support::runTask;

namespace {

class WheelGuardTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        installWheelGuard(*qApp);
    }

    // One notch of the wheel, down, delivered as the window delivers it: to the innermost widget
    // under the pointer (a spin box's text field), from where it may go on to the parents.
    void turnWheelOver(QWidget* field) {
        const QPoint global = field->mapToGlobal(field->rect().center());
        QWidget* under = window->childAt(window->mapFromGlobal(global));
        ASSERT_TRUE(under == field || field->isAncestorOf(under)) << "the field is in view";
        // -120 is one notch: Qt counts eighths of a degree and a usual notch is 15 degrees.
        QWheelEvent event(under->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        // Delivered as the window system's own event: sendEvent would make it a synthetic one,
        // which Qt hands to the receiver alone.
        qApp->notify(under, &event);
        drainEvents();
    }
};

TEST_F(WheelGuardTest, AnUnfocusedFieldLetsTheWheelScrollTheFormAndAFocusedOneTakesIt) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* category = new QComboBox;
    category->addItems({QStringLiteral("Cheveux"), QStringLiteral("Visage"), QStringLiteral("Corps")});
    auto* stock = new QSpinBox;
    stock->setValue(5);
    auto* day = new QDateEdit(QDate(2026, 3, 10));
    for (QWidget* field : std::initializer_list<QWidget*>{category, stock, day}) {
        column->addWidget(field);
        // Three gaps of 400 pixels exceed the 800-pixel window, so the dialog has to scroll. The
        // gap under the last field leaves room for the form to scroll on when the wheel turns over
        // it.
        column->addSpacing(400);
    }
    auto task = showDesktopDialog<int>(window.get(), QStringLiteral("Produit"), body);
    drainEvents();
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("dialogScroll"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    const struct {
        const char* what;
        QWidget* field;
        std::function<QString()> value;
    } fields[] = {
        {"drop-down", category, [&] { return category->currentText(); }},
        {"spin box", stock, [&] { return stock->text(); }},
        {"date", day, [&] { return day->text(); }},
    };
    for (const auto& f : fields) {
        scroll->ensureWidgetVisible(f.field);
        drainEvents();
        const QString before = f.value();
        const int scrolled = bar->value();
        turnWheelOver(f.field);
        EXPECT_EQ(f.value(), before) << f.what;
        EXPECT_FALSE(f.field->hasFocus()) << f.what << ": the wheel gives no focus";
        EXPECT_GT(bar->value(), scrolled) << f.what << ": the form scrolls";

        scroll->ensureWidgetVisible(f.field);
        drainEvents();
        f.field->setFocus(Qt::TabFocusReason);
        const int held = bar->value();
        turnWheelOver(f.field);
        // A downward notch needs a step to take: the drop-down starts on its first entry, and the
        // spin box at 5 is above its default minimum of 0.
        EXPECT_NE(f.value(), before) << f.what << ": focused, it takes the wheel";
        EXPECT_EQ(bar->value(), held) << f.what;
    }
    DialogOverlay::closeTopmost(window.get());
    // Closing the overlay ends the pending dialog without a result; running the task here lets it
    // finish before the window goes.
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

}  // namespace
