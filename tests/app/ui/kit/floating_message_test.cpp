/*
 * Checks the message that floats at the bottom of a window: its place, its colour, its four
 * seconds and its replacement by a newer one. The tests move a fake clock by hand, so no real time
 * is waited for and the end can be checked to the millisecond. A message stops being the current
 * one before its widget is deleted, so tests that count widgets flush deferred deletions first.
 */
#include "app/ui/theme/app_colors.h"
#include "app/ui/kit/floating_message.h"
#include "platform/async/fake_clock.h"
#include "support/run_task.h"
#include "window_fixture.h"

using namespace std::chrono_literals;
using testing_support::drainEvents;

namespace {

// Widgets given to deleteLater() remain children of their parent until this event is delivered,
// and findChildren() would still count them.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The clock is handed to each message: none is installed for the application.
class FloatingMessageTest : public WindowFixture {
protected:
    async::FakeClock clock;
};

TEST_F(FloatingMessageTest, ShowsAtTheBottomForFourSecondsOfTheClock) {
    showFloatingMessage(window.get(), clock, QStringLiteral("Réglages enregistrés"), AppColors::success);
    FloatingMessage* message = FloatingMessage::current(window.get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Réglages enregistrés"));
    EXPECT_EQ(message->colour(), AppColors::success);
    EXPECT_TRUE(message->isVisible());
    const QRect area = central()->rect();
    // One pixel of tolerance covers the rounding of halves when the widths are odd or even.
    EXPECT_NEAR(message->geometry().center().x(), area.center().x(), 1);
    EXPECT_GT(message->geometry().top(), area.height() - 100);
    EXPECT_LT(message->geometry().bottom(), area.bottom());

    clock.advance(3999ms);
    drainEvents();
    EXPECT_EQ(FloatingMessage::current(window.get()), message);
    // 3999 + 1 reaches exactly 4000 ms, so the message has to end on the fourth second and not
    // after it.
    clock.advance(1ms);
    flushDeletes();
    EXPECT_EQ(FloatingMessage::current(window.get()), nullptr);
    EXPECT_TRUE(central()->findChildren<FloatingMessage*>().isEmpty());
}

TEST_F(FloatingMessageTest, ANewMessageReplacesTheShownOneAndKeepsItsOwnFourSeconds) {
    showFloatingMessage(window.get(), clock, QStringLiteral("Erreur: réseau"), AppColors::danger);
    clock.advance(3000ms);
    showFloatingMessage(window.get(), clock, QStringLiteral("Statut actualisé."));
    flushDeletes();
    EXPECT_EQ(central()->findChildren<FloatingMessage*>().size(), 1);
    FloatingMessage* second = FloatingMessage::current(window.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("Statut actualisé."));
    EXPECT_EQ(second->colour(), AppColors::messageDefault);
    // 3000 + 1500 = 4500 ms, while the second message runs until 3000 + 4000 = 7000 ms. A timer
    // left over from the first would remove it here; the 2500 ms below reach 7000.
    clock.advance(1500ms);  // past the first message's end
    EXPECT_EQ(FloatingMessage::current(window.get()), second);
    clock.advance(2500ms);
    EXPECT_EQ(FloatingMessage::current(window.get()), nullptr);
}

TEST_F(FloatingMessageTest, LetsClicksThroughAndStaysInsideANarrowWindow) {
    // Three hundred letters without a space give no place to break the line, the hardest text to
    // keep inside the window.
    showFloatingMessage(window.get(), clock, QString(300, QLatin1Char('x')) + QStringLiteral(" fin"));
    window->resize(1024, 700);
    drainEvents();
    FloatingMessage* message = FloatingMessage::current(window.get());
    EXPECT_TRUE(message->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(central()->rect().contains(message->geometry()));
}

}  // namespace
