// The shop screen through the shell, on the embedded store and file store: adding a product with
// a photo, editing and deleting one, and moving an order through its statuses with the stock
// following, its return, and the period that stays in force.

#include "app/core/providers/shop_providers.h"
#include "app/core/services/picked_image.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/services/app_localizations.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/shop/boutique_screen.h"
#include "app/ui/shop/order_card_delegate.h"
#include "app/ui/shop/orders_tab.h"
#include "app/ui/shop/product_form_dialog.h"
#include "app/ui/shop/product_row_delegate.h"
#include "app/ui/shop/products_tab.h"
#include "app/ui/shop/order_moves.h"
#include "app/ui/shop/return_order_dialog.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/reading_order.h"
#include "platform/storage/embedded_storage.h"

#include <qcoro/qcorotimer.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace dashboard_testing;
using ui_testing::readsLeftToRight;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// The embedded file store, whose uploads wait while held: a save can be watched while it runs.
class GatedStorage final : public storage::Storage {
public:
    // The real store does the work in this folder; this class adds nothing but the wait in
    // putBytes.
    explicit GatedStorage(const QString& folder) : m_store(folder) {}
    // Polled by putBytes rather than awaited as a signal, so a test releases its waiting uploads
    // just by setting it back to false and letting the event loop run.
    bool held = false;

    // The arguments are taken by value because the coroutine may sleep long after the caller's own
    // objects are gone. While held is set it wakes every 2 ms to look again, and the bytes reach
    // the inner store only after the release, so nothing is on disk in the meantime.
    QCoro::Task<QString> putBytes(QByteArray bytes, QString objectPath, QString contentType = {}) override {
        while (held) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        QCoro::Task<QString> putting = m_store.putBytes(bytes, objectPath, contentType);
        const QString url = co_await std::move(putting);
        co_return url;
    }
    // Deletes and path lookups are passed straight through: holding uploads does not delay them.
    QCoro::Task<> deleteByUrl(QString url) override { return m_store.deleteByUrl(url); }
    QCoro::Task<> deleteByPath(QString objectPath) override { return m_store.deleteByPath(objectPath); }
    QString objectPathOf(const QString& url) const override { return m_store.objectPathOf(url); }

private:
    storage::EmbeddedStorage m_store;
};

// Fixture that drives the shop as a user would, with mouse and keys, and checks the outcome in the
// store as well as on the screen. The usual order in a test is openSalon, then the records it
// needs, then openShop, which sets shell and screen; the helpers that look into the screen need
// openShop to have run.
class BoutiqueScreenTest : public DashboardWorld {
protected:
    // The clock is set first because the records made later date themselves from it: with "now" at
    // 2 March 2026, 10:00 UTC, an order from putOrder is dated 1 March. The file store is put in
    // place before any screen exists to use it.
    BoutiqueScreenTest() {
        clock.setNow(utcTime(2026, 3, 2, 10));
        storage::Storage::setInstance(&files);
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }
    ~BoutiqueScreenTest() override {
        // takeCentralWidget hands the widget over to the caller, so it is deleted here by hand.
        // The shell has to go while the file store and the localizations are still set, since its
        // widgets and running tasks may use them up to the end.
        delete window.takeCentralWidget();
        drainEvents();
        // Posted deletions are not carried out by ordinary event processing outside the loop that
        // posted them, so they are sent explicitly before the shared state is taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The instance is a plain pointer to a member of this fixture; left set, it would dangle
        // in the next test.
        storage::Storage::setInstance(nullptr);
        AppLocalizations::setCurrent(nullptr);
        // The layout direction belongs to the whole application, and a test that switches to
        // Arabic must not leave the next one mirrored.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Builds a fresh shell, which the window then owns, and lets its first events run before the
    // sidebar is clicked. Returns what selectShop finds.
    BoutiqueScreen* openShop() {
        window.setCentralWidget(shell = new DesktopShell(container));
        drainEvents();
        return selectShop();
    }
    // The sidebar item and the section view share the index 10. The cast gives null if another
    // kind of view stands there, so a caller can assert on the result.
    BoutiqueScreen* selectShop() {
        QTest::mouseClick(shell->sidebar()->item(10), Qt::LeftButton);
        drainEvents();
        screen = qobject_cast<BoutiqueScreen*>(shell->sectionView(10));
        return screen;
    }
    // The tab bar paints its tabs itself, so there is no child button to click: the click goes to
    // the middle of the tab's rectangle.
    void showTab(int tab) {
        QTabBar* bar = screen->findChild<QTabBar*>("boutiqueTabs");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        drainEvents();
    }

    // Writes the product straight into the store, without going through the form. It is active,
    // belongs to salon s1 and costs 120 unless extra says otherwise.
    void putProduct(const QString& id, const QString& name, int stock, Map extra = {}) {
        Map data{{"salonId", "s1"},  {"name", name},         {"price", 120.0},
                 {"stock", stock},   {"isActive", true},     {"createdAt", firestore::Timestamp::fromDateTime(clock.now())}};
        // Extra fields go in last, so they replace a default of the same name as well as add new
        // ones.
        for (auto& [k, v] : extra) data[k] = v;
        put("products/" + id, data);
    }
    // Read from the store and not from the screen's model, which may catch up later.
    int64_t stock(const QString& id) { return get("products/" + id).at("stock").toInteger(); }
    // The default order has three lines on two products, p1 appearing twice: 2 + 1 = 3 of p1 and 1
    // of p2. Its total, 3 x 120 + 40 = 400, leaves out the delivery fee of 30. The stock tests
    // count on these quantities.
    void putOrder(const QString& id, const QString& status, Map extra = {}) {
        Map data{{"salonId", "s1"},
                 {"clientName", "Nadia Benali"},
                 {"clientPhone", "+212612345678"},
                 {"clientAddress", "12 rue des Orangers, Rabat"},
                 {"items", Array{Map{{"productId", "p1"}, {"name", "Huile d'argan"}, {"price", 120.0}, {"quantity", 2}},
                                 Map{{"productId", "p2"}, {"name", "Savon noir"}, {"price", 40.0}, {"quantity", 1}},
                                 Map{{"productId", "p1"}, {"name", "Huile d'argan"}, {"price", 120.0}, {"quantity", 1}}}},
                 {"totalPrice", 400.0},
                 {"deliveryFee", 30.0},
                 {"deliveryMethod", "delivery"},
                 {"paymentMethod", "cod"},
                 {"status", status},
                 {"createdAt", firestore::Timestamp::fromDateTime(clock.now().addDays(-1))}};
        // A replaced field is replaced whole: passing "items" drops all three default lines rather
        // than adding to them.
        for (auto& [k, v] : extra) data[k] = v;
        put("orders/" + id, data);
    }
    QString status(const QString& orderId) { return get("orders/" + orderId).at("status").toString(); }

    // Null when the screen has no such child, which lets a wait condition poll for a widget that
    // is yet to be made.
    template <class W = QWidget>
    W* find(const char* name) const {
        return screen->findChild<W*>(QLatin1String(name));
    }
    DialogOverlay* dialog() { return DialogOverlay::topmost(&window); }
    // Searches the topmost dialog alone, and gives null both when no dialog is open and when it
    // lacks the widget.
    template <class W = QWidget>
    W* inDialog(const char* name) {
        DialogOverlay* top = dialog();
        return top ? top->findChild<W*>(QLatin1String(name)) : nullptr;
    }
    // The assertion leaves this helper and not the test that called it: the failure is recorded
    // and the test goes on.
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        drainEvents();
    }
    // The confirmation's button of that text.
    void answer(const QString& text) {
        DialogOverlay* top = dialog();
        ASSERT_NE(top, nullptr);
        // The text has to match exactly, in the language shown. The loop ends with the click,
        // since an answer may close the dialog and take the remaining buttons with it.
        for (QPushButton* b : top->findChildren<QPushButton*>())
            if (b->text() == text) return click(b);
        FAIL() << "no button " << text.toStdString();
    }

    // Rows and cards are painted by a delegate and hold no widgets, so their buttons are found by
    // asking the delegate for its layout. This gives it the row's rectangle, in viewport
    // coordinates, and the direction, which decides the side things stand on.
    static QStyleOptionViewItem optionOf(QListView* view, int row) {
        QStyleOptionViewItem option;
        option.rect = view->visualRect(view->model()->index(row, 0));
        option.direction = view->layoutDirection();
        return option;
    }
    ProductsTab* products() const { return screen->products(); }
    // The names in the model's order, so a comparison with a list also checks the order of the
    // rows.
    QStringList productNames() const {
        QStringList names;
        for (int row = 0; row < products()->model().rowCount(); ++row)
            names << products()->model().records().at(row).name();
        return names;
    }
    // The layout is worked out anew at each call, because the row's rectangle moves with the
    // window's size and scrolling. The click goes to the viewport, whose coordinates the layout
    // uses. The row must exist in the model.
    void clickProductAction(int row, ProductRowDelegate::Action action) {
        QListView* table = products()->table();
        const ProductRowDelegate::Layout l =
            products()->rows()->layout(optionOf(table, row), products()->model().records().at(row));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          (action == ProductRowDelegate::Action::edit ? l.edit : l.remove).center());
        drainEvents();
    }
    // The texts of the buttons on an order's card.
    QStringList buttonsOf(int row) {
        // An empty result means that the card offers no move, as for a cancelled order.
        OrdersTab* tab = screen->orders();
        const OrderCardDelegate::Layout l =
            tab->cards()->layout(optionOf(tab->list(), row), tab->model().records().at(row));
        QStringList texts;
        for (const auto& b : l.buttons) texts << b.text;
        return texts;
    }
    void clickOrderButton(int row, const QString& text) {
        // Takes the same layout as buttonsOf and clicks the middle of the first button with that
        // text.
        OrdersTab* tab = screen->orders();
        const OrderCardDelegate::Layout l =
            tab->cards()->layout(optionOf(tab->list(), row), tab->model().records().at(row));
        for (const auto& b : l.buttons)
            if (b.text == text) {
                QTest::mouseClick(tab->list()->viewport(), Qt::LeftButton, {}, b.rect.center());
                drainEvents();
                // One click per call: the order may already have changed, so the remaining
                // rectangles may no longer be true.
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    // Chooses the file in the open file dialog, as typed into its name field.
    void pick(const QString& path) {
        // The open one: a dialog answered before may wait for its deletion.
        QFileDialog* picker = nullptr;
        for (QFileDialog* d : window.findChildren<QFileDialog*>())
            if (d->isVisible()) picker = d;
        ASSERT_NE(picker, nullptr);
        // The name field is reached by the object name Qt gives it in its own file dialog; the
        // system's native dialog has no such child.
        picker->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        // QFileDialog makes accept protected while QDialog has it public. It is virtual, so the
        // call through the base still runs the file dialog's own version, which checks the typed
        // name.
        static_cast<QDialog*>(picker)->accept();
        drainEvents();
        // The form reads the picked file off the UI thread and takes Save back once it has it.
        ASSERT_TRUE(waitUntil([&] {
            // Looked up again at each poll, and a missing button ends the wait too, so the helper
            // does not hang on a form that is gone.
            auto* save = inDialog<QPushButton>("saveProductButton");
            return !save || save->isEnabled();
        }));
    }
    // Makes a small but genuine picture in the test's folder and returns its full path. The check
    // is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    QString pngFile(const QString& name) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Declared before files, which takes its folder from it: members are built in this order and
    // destroyed in reverse, so the folder outlives the store that writes into it.
    QTemporaryDir dir;
    // The subfolder's name is used again where a test looks for a stored photo directly on disk.
    GatedStorage files{dir.filePath("files")};
    // Not owned here: the window owns the shell, and screen is a view inside it. Both are null
    // until openShop.
    DesktopShell* shell = nullptr;
    BoutiqueScreen* screen = nullptr;
};

// One product is followed through its whole life, each part starting from what the one before
// left: refused inputs, a save with a photo, an untouched edit, the photo's removal and the
// deletion.
TEST_F(BoutiqueScreenTest, TheOwnerAddsAProductWithAPhotoThenEditsAndDeletesIt) {
    openSalon({{"currency", "EUR"}});
    ASSERT_NE(openShop(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return find("noProducts") && find("noProducts")->isVisible(); }));

    click(find("addProductButton"));
    ASSERT_NE(inDialog<ProductFormDialog>("productFormDialog"), nullptr);
    QTest::keyClicks(inDialog<QLineEdit>("productNameField"), "Huile d'argan");
    QTest::keyClicks(inDialog<QLineEdit>("productPriceField"), "abc");
    click(inDialog("saveProductButton"));
    ASSERT_NE(inDialog<QLabel>("formError"), nullptr) << "an unreadable price keeps the form open";
    EXPECT_TRUE(inDialog<QLabel>("formError")->isVisible());
    inDialog<QLineEdit>("productPriceField")->clear();
    // Typed with a comma, as in French; it must be stored as the number 49.9 and shown as "49.90"
    // when the product is edited.
    QTest::keyClicks(inDialog<QLineEdit>("productPriceField"), "49,90");
    QTest::keyClicks(inDialog<QLineEdit>("productStockField"), "12");

    // A picked file is read and checked before it becomes a photo: one that is no picture is
    // refused with the reason, and the form stays as typed.
    QFile notes(dir.filePath("notes.png"));
    // The file is called .png but holds plain text, so the refusal has to come from its content
    // and not from its name.
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    // Closing writes out the buffered text, so the form reads the finished file.
    notes.close();
    click(inDialog("addPhotoButton"));
    pick(notes.fileName());
    const QString refusal = PickedImage::refusalText(PickedImage::Refusal::notAnImage);
    ASSERT_TRUE(waitUntil([&] { return inDialog<QLabel>("formError")->text() == refusal; }));
    EXPECT_TRUE(dialog()->findChildren<QWidget*>("newPhoto").isEmpty());
    EXPECT_TRUE(waitUntil([&] { return inDialog<QPushButton>("saveProductButton")->isEnabled(); }));

    click(inDialog("addPhotoButton"));
    // The same form is used again after the refusal: the name, price and stock typed before must
    // still be there for the save below.
    pick(pngFile("argan.png"));
    ASSERT_TRUE(waitUntil([&] { return dialog()->findChildren<QWidget*>("newPhoto").size() == 1; }));
    EXPECT_FALSE(inDialog<QLabel>("formError")->isVisible()) << "the refusal goes with the next photo";
    EXPECT_FALSE(dialog()->findChild<QWidget*>("newPhoto")->findChild<QLabel*>("photoPicture")->pixmap().isNull());

    click(inDialog("saveProductButton"));
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return productNames() == QStringList{"Huile d'argan"}; }));
    // A copy, not a reference into the model, because the id and image are needed after the record
    // has been edited.
    const ProductModel added = products()->model().records().at(0);
    EXPECT_EQ(added.price(), 49.9);
    EXPECT_EQ(added.stock(), 12);
    EXPECT_EQ(added.salonId(), "s1");
    ASSERT_EQ(added.images().size(), 1);
    // The stored image is a URL; its object path is kept to find the file on disk after the
    // removal.
    const QString photoPath = files.objectPathOf(added.images().first());
    EXPECT_TRUE(photoPath.startsWith("products/s1/")) << photoPath.toStdString();
    // The picked file was argan.png, so the stored name is made by the save and does not follow
    // the picked one.
    EXPECT_TRUE(photoPath.endsWith("_0.jpg"));
    // Counts the fields of the saved document: a field added to or dropped from what the form
    // writes has to be matched here.
    EXPECT_EQ(get("products/" + added.id()).size(), 14u);

    // Editing shows the price exactly; saving untouched writes nothing.
    clickProductAction(0, ProductRowDelegate::Action::edit);
    ASSERT_NE(inDialog("productFormDialog"), nullptr);
    EXPECT_EQ(inDialog<QLineEdit>("productPriceField")->text(), "49.90");
    // The whole document is compared, so even a changed timestamp would show up.
    const Map before = get("products/" + added.id());
    click(inDialog("saveProductButton"));
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(get("products/" + added.id()), before);

    // Removing the photo deletes it from the store once the save went through.
    clickProductAction(0, ProductRowDelegate::Action::edit);
    // A photo already stored is a "keptPhoto", while one just picked is a "newPhoto". Removing it
    // changes the form at once, but the document only with the save.
    click(dialog()->findChild<QWidget*>("keptPhoto")->findChild<QToolButton*>("removePhotoButton"));
    EXPECT_TRUE(dialog()->findChildren<QWidget*>("keptPhoto").isEmpty());
    click(inDialog("saveProductButton"));
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    // The field stays, as an empty array; it is not removed from the document.
    EXPECT_EQ(get("products/" + added.id()).at("images"), Value(Array{}));
    EXPECT_FALSE(QFile::exists(dir.filePath("files/" + photoPath))) << "the dropped photo is deleted";

    // Deleting asks first; only yes deletes.
    clickProductAction(0, ProductRowDelegate::Action::remove);
    answer("Annuler");
    EXPECT_EQ(productNames(), QStringList{"Huile d'argan"});
    clickProductAction(0, ProductRowDelegate::Action::remove);
    answer("Supprimer");
    ASSERT_TRUE(waitUntil([&] { return productNames().isEmpty(); }));
    EXPECT_TRUE(find("noProducts")->isVisible());
}

// Holds the upload to look at the form in the middle of its save, then makes the write fail to see
// the form come back to use.
TEST_F(BoutiqueScreenTest, CancelIsDisabledWhileTheProductIsSaved) {
    openSalon();
    openShop();
    click(find("addProductButton"));
    QTest::keyClicks(inDialog<QLineEdit>("productNameField"), "Savon noir");
    QTest::keyClicks(inDialog<QLineEdit>("productPriceField"), "40");
    click(inDialog("addPhotoButton"));
    pick(pngFile("savon.png"));
    // The store answers the upload only later: the save waits on it.
    files.held = true;
    // The pointers are taken before the save and used after it, which works because the dialog
    // must stay open all along.
    auto* form = inDialog<ProductFormDialog>("productFormDialog");
    QPushButton* cancel = inDialog<QPushButton>("cancelProductButton");
    QPushButton* save = inDialog<QPushButton>("saveProductButton");
    // Clicked directly and not through click(), which would run events first: the checks below see
    // the form as the click itself leaves it.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(form->isSaving());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    // A disabled button ignores the click; the events are then run so that a wrongly started
    // closing would have time to happen.
    QTest::mouseClick(cancel, Qt::LeftButton);
    drainEvents();
    EXPECT_NE(dialog(), nullptr) << "the dialog stays while its save runs";
    // Set while the upload is still waiting and the product list has long been read, so the
    // failure falls on the save's own write to products.
    backend().failNext("products", "permission-denied");
    files.held = false;
    // A failed write keeps the form, what was typed, and says why.
    ASSERT_TRUE(waitUntil([&] { return !form->isSaving(); }));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(inDialog<QLabel>("formError")->isVisible());
    EXPECT_EQ(inDialog<QLineEdit>("productNameField")->text(), "Savon noir");
    click(cancel);
    EXPECT_EQ(dialog(), nullptr);
}

// Follows the stock along with the status. Confirming takes 3 of p1 and 1 of p2, so 10 and 5
// become 7 and 4; delivery changes nothing; returning p1 alone gives 7 + 3 = 10 and leaves p2 at
// 4.
TEST_F(BoutiqueScreenTest, AnOrderMovesFromPendingToDeliveredWithTheStockFollowingThenComesBack) {
    openSalon();
    putProduct("p1", "Huile d'argan", 10);
    putProduct("p2", "Savon noir", 5);
    putOrder("o1", "pending");
    openShop();
    showTab(BoutiqueScreen::ordersTab);
    ASSERT_NE(screen->orders(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->orders()->model().rowCount() == 1; }));
    EXPECT_EQ(buttonsOf(0), (QStringList{"Annuler", "Confirmer"}));

    clickOrderButton(0, "Confirmer");
    ASSERT_TRUE(waitUntil([&] { return status("o1") == "confirmed"; }));
    EXPECT_EQ(stock("p1"), 7) << "the two lines of one product add up";
    EXPECT_EQ(stock("p2"), 4);
    // The store has the new status before the card does. Without this wait the next click could
    // meet the old buttons.
    ASSERT_TRUE(waitUntil([&] { return buttonsOf(0) == QStringList{"Marquer livrée"}; }));

    clickOrderButton(0, "Marquer livrée");
    ASSERT_TRUE(waitUntil([&] { return status("o1") == "delivered"; }));
    EXPECT_EQ(stock("p1"), 7);
    ASSERT_TRUE(waitUntil([&] { return buttonsOf(0) == QStringList{"Retourné"}; }));

    // The return gives back the ticked products only.
    clickOrderButton(0, "Retourné");
    auto* returning = inDialog<ReturnOrderDialog>("returnOrderDialog");
    ASSERT_NE(returning, nullptr);
    QList<QCheckBox*> lines = returning->findChildren<QCheckBox*>("returnLine");
    // One tick box per order line, so three, while the summary counts products and says two.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(inDialog<QLabel>("returnSummary")->text(), "2 produit(s) seront ré-attribué(s) au stock.");
    // The boxes follow the order of the items, so the second one is p2.
    click(lines[1]);  // the soap was not returned in good condition
    drainEvents();
    // A widget waiting for its deletion is still found by name, so those left over are removed
    // before the summary is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(inDialog<QLabel>("returnSummary")->text(), "1 produit(s) seront ré-attribué(s) au stock.");
    click(inDialog("confirmReturnButton"));
    // A returned order ends as "cancelled", the same status as one cancelled at the start;
    // returnedItemIds below is what tells the return.
    ASSERT_TRUE(waitUntil([&] { return status("o1") == "cancelled"; }));
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(stock("p1"), 10);
    EXPECT_EQ(stock("p2"), 4);
    // The id of p1 is there once, although the order has two lines of it.
    EXPECT_EQ(get("orders/o1").at("returnedItemIds"), Value(Array{"p1"}));
    ASSERT_TRUE(waitUntil([&] { return buttonsOf(0).isEmpty(); }));
}

// Both answers are tried on the same order: keeping it must leave the status as it was, and the
// button must then still work.
TEST_F(BoutiqueScreenTest, CancellingAPendingOrderAsksFirst) {
    openSalon();
    putProduct("p1", "Huile d'argan", 10);
    putOrder("o1", "pending");
    openShop();
    showTab(BoutiqueScreen::ordersTab);
    ASSERT_TRUE(waitUntil([&] { return screen->orders()->model().rowCount() == 1; }));
    clickOrderButton(0, "Annuler");
    ASSERT_NE(dialog(), nullptr);
    answer("Garder la commande");
    EXPECT_EQ(status("o1"), "pending");
    clickOrderButton(0, "Annuler");
    answer("Annuler la commande");
    ASSERT_TRUE(waitUntil([&] { return status("o1") == "cancelled"; }));
    EXPECT_EQ(stock("p1"), 10) << "a pending order held no stock";
}

TEST_F(BoutiqueScreenTest, ThePeriodShownIsTheOneInForceWhenTheTabIsMadeAgainAndTheSearchStartsEmpty) {
    openSalon();
    putOrder("recent", "pending", {{"clientName", "Amina"}});
    // Forty days old, so outside the two weeks shown at first, and with a phone number of its own
    // for the search.
    putOrder("old", "pending", {{"clientName", "Zineb"}, {"clientPhone", "+212 6 99 88 77 66"},
                                {"createdAt", firestore::Timestamp::fromDateTime(clock.now().addDays(-40))}});
    openShop();
    showTab(BoutiqueScreen::ordersTab);
    OrdersTab* tab = screen->orders();
    ASSERT_TRUE(waitUntil([&] { return tab->model().rowCount() == 1; }));
    EXPECT_EQ(tab->periodField()->currentText(), "2 dernières semaines");

    tab->periodField()->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. Index 3 is the entry "Toutes les commandes".
    emit tab->periodField()->activated(3);
    ASSERT_TRUE(waitUntil([&] { return tab->model().rowCount() == 2; }));
    // The number is stored as "+212 6 99 88 77 66" and searched as "06 99 88": spaces and the
    // leading zero must not matter. The other order, with 612345678, does not match.
    QTest::keyClicks(tab->searchField(), "06 99 88");
    EXPECT_EQ(tab->model().rowCount(), 1);
    EXPECT_EQ(tab->model().records().at(0).id(), "old");

    showTab(BoutiqueScreen::productsTab);
    showTab(BoutiqueScreen::ordersTab);
    // Fetched again because the tab may have been made anew, leaving the earlier pointer invalid.
    tab = screen->orders();
    // Two rows show both things at once: the period still takes in the old order, and the search
    // no longer filters.
    ASSERT_TRUE(waitUntil([&] { return tab->model().rowCount() == 2; }));
    EXPECT_EQ(tab->periodField()->currentText(), "Toutes les commandes");
    EXPECT_TRUE(tab->searchField()->text().isEmpty());
}

// A card of the orders tab in every language at the window's least and usual widths: the total
// and its fee note whole, each quantity apart from its name, and in Arabic the amounts, the
// quantities and the address in their own reading order.
TEST_F(BoutiqueScreenTest, AnOrderCardShowsItsTextsWholeAndInReadingOrderInEveryLanguage) {
    applyTheme(*qApp);  // the program's own fonts, whose widths are not whole pixels
    openSalon();
    // 525 and the default fee of 30 make the 555 looked for below.
    putOrder("o1", "pending", {{"clientAddress", "12 boulevard Zerktouni, Casablanca"}, {"totalPrice", 525.0}});
    openShop();
    showTab(BoutiqueScreen::ordersTab);
    OrdersTab* tab = screen->orders();
    ASSERT_TRUE(waitUntil([&] { return tab->model().rowCount() == 1; }));
    const OrderModel& order = tab->model().records().at(0);
    const QFont lineFont = AppFonts::text(13);
    for (const char* code : {"fr", "en", "ar", "es"}) {
        for (const QSize size : {QSize(1024, 700), QSize(1280, 800)}) {
            useLanguage(code);
            window.resize(size);
            drainEvents();
            const std::string at = std::string(code) + " at " + std::to_string(size.width());
            // Worked out again for each language and width, as both the texts and the card's
            // rectangle change.
            const OrderCardDelegate::Layout l = tab->cards()->layout(optionOf(tab->list(), 0), order);
            EXPECT_EQ(l.totalText, orderTotalText(order, "MAD")) << at;  // "Total: 555 MAD", not "555 M…"
            EXPECT_EQ(l.feeNoteText, orderFeeNote(order, "MAD")) << at;
            for (const OrderCardDelegate::Line& line : l.lines) {
                // The quantity may stand on either side of the name, depending on the direction.
                // The difference on the wrong side is negative, so the larger one is the gap: a
                // quantity from 10 to 30 and a name from 38 to 200 give 8 and -190, hence 8. If
                // they overlap, both are negative and the check fails.
                const int gap = std::max(line.name.left() - line.quantity.right(), line.quantity.left() - line.name.right());
                EXPECT_GE(gap, 4) << at << ": the quantity stands apart from " << line.nameText.toStdString();
            }
            if (QLatin1String(code) != QLatin1String("ar")) continue;
            EXPECT_TRUE(readsLeftToRight(l.totalText, "555 MAD", lineFont)) << l.totalText.toStdString();
            EXPECT_TRUE(readsLeftToRight(l.feeNoteText, "30 MAD", lineFont)) << l.feeNoteText.toStdString();
            EXPECT_TRUE(readsLeftToRight(l.deliveryText, "12 boulevard Zerktouni, Casablanca", lineFont))
                << l.deliveryText.toStdString();
            EXPECT_TRUE(readsLeftToRight(l.lines.at(0).quantityText, "2x", lineFont, Qt::RightToLeft));
        }
    }
    // The style sheet belongs to the whole application and would otherwise change the measures of
    // the tests that follow.
    qApp->setStyleSheet(QString());
}

// The orders lie one minute apart, the oldest 24 minutes back, so all of them fall within the
// first period shown. Those with an odd number are Amina's, 12 of 24.
TEST_F(BoutiqueScreenTest, AnOrderSearchShowsItsResultsFromTheFirstCard) {
    openSalon();
    // More orders than the tab shows, half of them Amina's.
    for (int i = 0; i < 24; ++i)
        putOrder(QStringLiteral("o%1").arg(i), "pending",
                 {{"clientName", QStringLiteral("%1 %2").arg(i % 2 ? "Amina" : "Zineb").arg(i)},
                  {"createdAt", firestore::Timestamp::fromDateTime(clock.now().addSecs(-60 * (i + 1)))}});
    openShop();
    showTab(BoutiqueScreen::ordersTab);
    OrdersTab* tab = screen->orders();
    ASSERT_TRUE(waitUntil([&] { return tab->model().rowCount() == 24; }));
    QScrollBar* bar = tab->list()->verticalScrollBar();
    for (const char* typed : {"a", "m", "i"}) {
        // Scrolled to the end before each letter, so that a position of 0 afterwards is the work
        // of the search. The assertion makes sure that there was something to scroll.
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0);
        QTest::keyClicks(tab->searchField(), typed);
        drainEvents();
        // Results that fit the tab would sit at 0 anyway and prove nothing.
        ASSERT_GT(bar->maximum(), 0) << "more cards than the tab shows";
        EXPECT_EQ(bar->value(), 0) << "after " << typed;
    }
    EXPECT_EQ(tab->model().rowCount(), 12);
}

// The failures are set before the shop opens, so that they meet the first read of each collection,
// when there is no earlier value to go on showing.
TEST_F(BoutiqueScreenTest, AFailedReadBeforeAnyValueShowsTheErrorView) {
    openSalon();
    backend().failNext("products", "permission-denied");
    backend().failNext("orders", "permission-denied");
    openShop();
    ASSERT_TRUE(waitUntil([&] {
        // Looked up at each poll, as the error view need not exist when the waiting starts.
        auto* error = products()->findChild<ErrorView*>();
        return error && error->isVisible();
    }));
    EXPECT_TRUE(products()->findChild<ErrorView*>()->message().startsWith("Erreur")) << products()->findChild<ErrorView*>()->message().toStdString();
    showTab(BoutiqueScreen::ordersTab);
    ASSERT_TRUE(waitUntil([&] {
        auto* error = screen->orders()->findChild<ErrorView*>();
        return error && error->isVisible();
    }));
}

}  // namespace
