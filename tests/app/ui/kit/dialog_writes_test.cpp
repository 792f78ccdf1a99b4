// Every dialog that writes stays while its write runs: Escape, a press on the barrier and the
// close button do nothing until the write ends; when it then fails, the dialog is still there with
// what was typed and the reason. A dialog closed under its write would leave a failure nobody sees.

#include "app/core/forms/hours_form.h"
#include "app/core/forms/member_forms.h"
#include "app/core/forms/salon_profile_form.h"
#include "app/core/models/order_model.h"
#include "app/core/models/promotion_settings.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/clients/block_client_dialog.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/finances/charge_dialog.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/messages/approve_request_dialog.h"
#include "app/ui/promotions/ai_promo_dialog.h"
#include "app/ui/promotions/loyalty_dialog.h"
#include "app/ui/promotions/promotion_dialog.h"
#include "app/ui/promotions/review_reward_dialog.h"
#include "app/ui/salon/hours_dialog.h"
#include "app/ui/salon/salon_info_dialog.h"
#include "app/ui/services/pack_dialog.h"
#include "app/ui/services/service_dialog.h"
#include "app/ui/shop/product_form_dialog.h"
#include "app/ui/shop/return_order_dialog.h"
#include "app/ui/stock/inventory_add_dialog.h"
#include "app/ui/team/member_dialog.h"
#include "app/ui/team/new_member_dialog.h"
#include "platform/async/detach.h"
#include "support/forwarding_backend.h"
#include "support/gate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using namespace dashboard_testing;
using firestore::Array;
using firestore::Map;
using testing_support::Gate;

namespace {

// A write that waits for the test, then is refused.
QCoro::Task<> refusedLater(Gate* gate) {
    // The coroutine suspends here, so the dialog under test sees a write in progress until the
    // test calls release(). The gate is held by pointer and has to outlive the suspended
    // coroutine.
    co_await gate->wait();
    // Thrown on resumption, so the write can end in no other way. The code "permission-denied" is
    // the text saysRefused() looks for in the window's labels.
    throw async::CloudError(QStringLiteral("permission-denied"), QStringLiteral("refused by the test"));
}

// The application's database over the test's store, whose commits can be held by a gate and then
// refused, as a slow connection that ends in a refusal.
class HeldCommits final : public testing_support::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;

    // Null lets commits through to the wrapped backend. The "appointment status" row sets it when
    // it opens its dialog, and the test clears it after the loop.
    Gate* gate = nullptr;

    QCoro::Task<> commitAsync(std::vector<firestore::Write> writes, std::vector<ReadVersion> reads = {}) override {
        if (gate) {
            QCoro::Task<> refusing = refusedLater(gate);
            co_await std::move(refusing);
        }
        // Reached only when no gate was set, because refusedLater() ends by throwing. A held
        // commit therefore leaves the store unchanged.
        commit(writes, reads);
    }
};

// One dialog: how it opens with its write held by the gate, what the owner types or changes,
// what writes.
struct WritingDialog {
    const char* name;
    // Called with central() and the fixture's gate. The dialog has to be topmost once the events
    // that follow the call are drained.
    std::function<void(QWidget* window, Gate* gate)> open;
    // A null name skips both the typing and the later comparison of the text.
    const char* field;  // a line the owner types into; none when the dialog has no text to keep
    QString typed;
    const char* button;
    // Runs after the typing and before the press on the button, for forms that need a second value
    // or a change that is not text.
    std::function<void()> alsoDone = nullptr;  // what else the owner fills in or switches first
};

// Drives each dialog through real key and mouse events and looks up its controls by object name in
// the topmost overlay. One gate serves the whole table: a turn holds a write on it, releases it,
// and the next turn waits on it again.
class DialogWritesTest : public DashboardWorld {
protected:
    // An assertion that fails in the middle of a turn returns with a write still suspended on the
    // gate. Releasing it and draining here lets that coroutine finish while the window and the
    // gate still exist, since members and base are destroyed after this body.
    ~DialogWritesTest() override {
        gate.release();
        drainEvents();
    }

    DialogOverlay* top() { return DialogOverlay::topmost(&window); }
    // Searches the topmost dialog and not the whole window, so a control of the same name
    // elsewhere is not picked up. It answers null when no dialog is open or no child matches;
    // click() and type() turn that into a test failure.
    template <class W>
    W* inDialog(const char* name) {
        DialogOverlay* overlay = top();
        return overlay ? overlay->findChild<W*>(QLatin1String(name)) : nullptr;
    }
    // ASSERT_NE returns from this helper alone, so the test itself goes on after a missing widget.
    // Draining at the end lets the work started by the press reach its first wait.
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }
    // The old content is selected and erased first, so typing "175" over "100" gives "175" and not
    // "100175". Each character is sent as the text of a key event with Key_unknown, which lets the
    // "é" of "Sérum" through without a key code of its own.
    void type(QLineEdit* field, const QString& typed) {
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar c : typed) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Whether a label shown in the window tells the write's refusal.
    bool saysRefused() {
        // Hidden labels are passed over: a message that is set but not shown would tell the owner
        // nothing.
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(QLatin1String("permission-denied"))) return true;
        return false;
    }

    // Shared by the callbacks from refusing() and, through HeldCommits, by the commits of the
    // appointment detail.
    Gate gate;
    // Wraps the backend of the base fixture's database, so reads and writes meet the same store.
    // It is declared before heldDb, which is constructed from it.
    std::shared_ptr<HeldCommits> held = std::make_shared<HeldCommits>(db->backend());
    firestore::Firestore heldDb{held};
};

// Opens a dialog in the application's frame, as the screens do.
template <class T = std::monostate>
void showIn(QWidget* window, std::type_identity_t<std::function<QWidget*(DialogHandle<T>)>> body) {
    // std::type_identity_t keeps the body out of template deduction: a plain lambda converts to
    // the std::function, and T comes from the call, std::monostate when left out and bool for the
    // settings dialogs. The dialog's task is detached because the test watches the overlay, not
    // the result.
    async::detach(showDesktopDialog<T>(window, QStringLiteral("Dialogue"), body), "Showing a dialog under test");
}

// Makes a write callback for whatever parameter list a dialog expects, as in refusing<QString,
// QString> for the blocked client. The arguments are ignored and each call starts a new
// refusedLater() on the same gate.
template <class... Args>
auto refusing(Gate* gate) {
    return [gate](Args...) { return refusedLater(gate); };
}

// Puts a table of dialogs through one sequence: open, fill in, press the writing button, try to
// close while the gate holds, release, then check the refusal and the kept input. A new writing
// dialog needs a row here and no new test body.
TEST_F(DialogWritesTest, ADialogStaysWhileItWritesAndShowsItsFailureWithWhatWasTyped) {
    openSalon();
    const SalonModel salon = *data(ownerSalonProvider);
    // Used by the service, pack, promotion and member rows. Its price of 100 differs from the 175
    // typed later, so finding 175 after the failure proves the typed value was kept.
    const Map coupe{{"name", "Coupe"}, {"price", 100}, {"duration", 30}, {"category", "Coiffure"}};
    TeamMemberModel::Fields sara;
    sara.id = "m1";
    sara.name = "Sara";
    sara.salonId = "s1";
    sara.isActive = true;
    const TeamMemberModel member(sara);
    // The row lambdas copy these two pointers, so they work on the fixture's own container and
    // clock and do not copy either.
    state::Container* state = &container;
    async::Clock* time = &clock;

    const WritingDialog dialogs[] = {
        {"service",
         [state, time, salon, coupe](QWidget* w, Gate* g) {
             // The second action stays null because this row presses nothing but the save button.
             ServiceDialog::Actions actions{refusing<ServiceForm::Outcome>(g), nullptr};
             const ServiceForm form(salon, {}, coupe);
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* {
                 return new ServiceDialog(*state, form, actions, *time, h);
             });
         },
         "servicePriceField", "175", "saveServiceButton"},
        {"pack",
         [coupe](QWidget* w, Gate* g) {
             // An existing pack at 90, so the 85 typed below is a real change. Its service is
             // given by name and matches the "name" of coupe.
             const PackForm form({coupe}, "MAD", Map{{"name", "Duo"}, {"services", Array{"Coupe"}}, {"price", 90.0}});
             const PackDialog::Save save = refusing<PackForm::Outcome>(g);
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* { return new PackDialog(form, save, h); });
         },
         "packPriceField", "85", "savePackButton"},
        {"stock item",
         [time](QWidget* w, Gate* g) {
             const InventoryAddDialog::Add add = refusing<InventoryModel>(g);
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* {
                 return new InventoryAddDialog("s1", "MAD", add, *time, h);
             });
         },
         "itemNameField", "Shampoing", "addItemButton"},
        {"charge",
         [time](QWidget* w, Gate* g) {
             // ChargeDialog::show() opens the dialog itself, so showIn() is not needed. The amount
             // goes in through the row's last member, and the description alone is compared after
             // the failure.
             ChargeDialog::show(w, {"s1", {2026, 1}, "MAD"}, refusing<ChargeModel>(g), *time);
         },
         "chargeDescription", "Loyer", "chargeSubmit", [this] { type(inDialog<QLineEdit>("chargeAmount"), "120"); }},
        {"promotion",
         [time, coupe](QWidget* w, Gate* g) {
             PromotionForm form("s1", {coupe});
             // Filled in beforehand, which leaves the title as the one value this row types.
             form.discount = "15";
             const PromotionDialog::Publish publish = refusing<PromotionModel>(g);
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* {
                 return new PromotionDialog(form, "MAD", publish, *time, h);
             });
         },
         "promotionTitleField", "Printemps", "publishPromotionButton"},
        {"loyalty settings",
         [](QWidget* w, Gate* g) {
             const LoyaltyDialog::Save save = refusing<LoyaltySettings>(g);
             // The handle of this dialog carries a bool, so T has to be named; the default
             // std::monostate would not match its constructor.
             showIn<bool>(w, [=](DialogHandle<bool> h) -> QWidget* {
                 return new LoyaltyDialog(LoyaltySettings{}, save, h);
             });
         },
         nullptr, {}, "saveLoyaltyButton"},
        {"smart discount settings",
         [](QWidget* w, Gate* g) {
             const AiPromoDialog::Save save = refusing<AiPromoSettings>(g);
             showIn<bool>(w, [=](DialogHandle<bool> h) -> QWidget* {
                 return new AiPromoDialog(AiPromoSettings{}, save, h);
             });
         },
         nullptr, {}, "saveAiPromoButton"},
        {"review reward settings",
         [](QWidget* w, Gate* g) {
             const ReviewRewardDialog::Save save = refusing<ReviewRewardSettings>(g);
             showIn<bool>(w, [=](DialogHandle<bool> h) -> QWidget* {
                 return new ReviewRewardDialog(ReviewRewardSettings{}, false, save, h);
             });
         },
         "reviewDiscountField", "25", "saveReviewButton"},
        {"salon information",
         [salon](QWidget* w, Gate* g) {
             const SalonInfoDialog::Save save = refusing<Map>(g);
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* {
                 return new SalonInfoDialog(SalonProfileForm(salon), save, h);
             });
         },
         "salonNameField", "Salon Lina", "saveSalonButton"},
        {"new member",
         [](QWidget* w, Gate* g) {
             const NewMemberDialog::Add add = refusing<TeamMemberModel>(g);
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* {
                 return new NewMemberDialog(NewMemberForm({}), "s1", add, async::Clock::instance(), h);
             });
         },
         "memberNameField", "Nora", "saveNewMemberButton"},
        {"blocked client",
         [](QWidget* w, Gate* g) { async::detach(BlockClientDialog::show(w, refusing<QString, QString>(g)), "Showing a dialog under test"); },
         "blockPhone", "+212600000009", "blockConfirm"},
        {"approved request",
         [member](QWidget* w, Gate* g) {
             MessageModel::Fields request;
             request.id = "r1";
             request.text = "Tresses";
             async::detach(ApproveRequestDialog::open(w, MessageModel(request), {member},
                                                      refusing<MessageService::ApprovedService>(g)),
                           "Showing a dialog under test");
         },
         "servicePrice", "250", "approveConfirm"},
        {"product",
         [](QWidget* w, Gate* g) {
             const ProductFormDialog::Save save = refusing<ProductChanges::Save>(g);
             // This form is the body of a plain frame that also takes its footer, so the card is
             // built here and given to openDialog() directly.
             const std::function<QWidget*(DialogHandle<>)> card = [save](DialogHandle<> h) {
                 ProductForm form("MAD", std::nullopt);
                 // Set in advance so that typing the name is the row's only input.
                 form.price = "90";
                 auto* body = new ProductFormDialog(form, "s1", save, h);
                 return makePlainDialogFrame("Produit", body, body->footer());
             };
             async::detach(openDialog<std::monostate>(w, 528, card), "Showing a dialog under test");
         },
         "productNameField", "Sérum", "saveProductButton"},
    };

    const auto detail = [this](QWidget* w, Gate* g) {
        // The detail writes through the database itself: its commits wait for the gate.
        firestore::Firestore::setInstance(&heldDb);
        // Constructed between the two setInstance() calls, so heldDb is the installed database
        // during its construction. The fixture's own database is put back at once for the rest of
        // the test.
        const auto heldService = std::make_shared<const DatabaseService>();
        firestore::Firestore::setInstance(db.get());
        // From here commits through heldDb wait and are then refused. Setting it any earlier could
        // hold a commit that does not come from this dialog.
        held->gate = g;
        showAppointmentDetailDialog(w, container, AppointmentModel(appointment("a1", utcTime(2026, 1, 15, 10))),
                                    heldService);
    };
    // These rows have no text to compare: they flip a day switch, pick a service chip, or change
    // nothing before the press.
    const WritingDialog moreDialogs[] = {
        {"opening hours",
         [](QWidget* w, Gate* g) {
             const HoursDialog::Save save = refusing<Map>(g);
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* {
                 return new HoursDialog(HoursForm(Map{}), save, h);
             });
         },
         nullptr, {}, "saveHoursButton", [this] { click(inDialog<QWidget>("daySwitch")); }},
        {"member",
         [member, coupe](QWidget* w, Gate* g) {
             MemberDialog::Actions actions{refusing<QList<DatabaseService::ListEdit>>(g), nullptr};
             const MemberEditForm form(member, {coupe});
             showIn<>(w, [=](DialogHandle<> h) -> QWidget* {
                 return new MemberDialog(member, form, actions, async::Clock::instance(), h);
             });
         },
         nullptr, {}, "saveMemberButton", [this] { click(inDialog<QWidget>("serviceChip")); }},
        {"returned order",
         [time](QWidget* w, Gate* g) {
             OrderModel::Fields order;
             order.id = "o1";
             order.items = {OrderItem({"p1", "Sérum", 90.0, 1})};
             const ReturnOrderDialog::Confirm confirm = refusing<QStringList>(g);
             const std::function<QWidget*(DialogHandle<>)> card = [=](DialogHandle<> h) {
                 return new ReturnOrderDialog(OrderModel(order), confirm, *time, h);
             };
             // The return dialog is the card itself, with no frame around it, and gives its own
             // width.
             async::detach(openDialog<std::monostate>(w, ReturnOrderDialog::kWidth, card), "Showing a dialog under test");
         },
         nullptr, {}, "confirmReturnButton"},
        {"appointment status", detail, nullptr, {}, "markCompleted"},
    };

    QList<WritingDialog> all(std::begin(dialogs), std::end(dialogs));
    all.append(QList<WritingDialog>(std::begin(moreDialogs), std::end(moreDialogs)));
    for (const WritingDialog& d : all) {
        // Adds the row's name to failure messages, which would otherwise point to the same lines
        // for each dialog.
        SCOPED_TRACE(d.name);
        d.open(central(), &gate);
        drainEvents();
        // Kept for the whole turn: later checks compare top() with this pointer, so another dialog
        // put in its place would fail them too.
        DialogOverlay* overlay = top();
        ASSERT_NE(overlay, nullptr);
        if (d.field) type(inDialog<QLineEdit>(d.field), d.typed);
        if (d.alsoDone) d.alsoDone();
        click(inDialog<QPushButton>(d.button));
        // Without a write in progress the attempts to close below would prove nothing. This also
        // catches a form that refuses its input and never calls its callback.
        ASSERT_TRUE(gate.holding()) << "the write runs";

        // Goes to the widget with the focus, as a real key press would, and to the overlay when
        // nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : overlay, Qt::Key_Escape);
        // A point near the overlay's corner, on the barrier and away from the dialog's card.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
        drainEvents();
        EXPECT_EQ(top(), overlay) << "neither Escape nor the barrier closes it";
        // Not each dialog has this button; those without one skip the check.
        if (auto* close = overlay->findChild<QToolButton*>("dialogCloseButton")) {
            EXPECT_FALSE(close->isEnabled());
        }

        // Resumes the waiting write, which throws; draining then lets the dialog handle the error
        // before it is looked at.
        gate.release();
        drainEvents();
        // Fatal, because the lines below dereference children of this dialog.
        ASSERT_EQ(top(), overlay) << "the failed write keeps it";
        EXPECT_TRUE(saysRefused());
        if (d.field) {
            EXPECT_EQ(inDialog<QLineEdit>(d.field)->text(), d.typed);
        }
        EXPECT_TRUE(inDialog<QPushButton>(d.button)->isEnabled()) << "ready for another try";
        if (auto* close = overlay->findChild<QToolButton*>("dialogCloseButton")) {
            EXPECT_TRUE(close->isEnabled());
        }

        // The dialog would stay open after its failure. Draining does not run deferred deletions,
        // so they are sent by hand; a leftover overlay could otherwise be found by the next turn's
        // lookups.
        overlay->dismiss();
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    held->gate = nullptr;
}

}  // namespace
