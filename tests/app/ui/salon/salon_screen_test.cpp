// The salon page through the shell, on the embedded store and file store: the information and
// its dialog, the opening hours and their dialog, the images and the logo, and the way to card
// payments.

#include "app/ui/section_world.h"
#include "app/core/services/picked_image.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/salon/hours_dialog.h"
#include "app/ui/salon/salon_image_tile.h"
#include "app/ui/salon/salon_screen.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "platform/storage/embedded_storage.h"

#include "support/value_printer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace dashboard_testing;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// Lists only two days plus a key that is no day, so the tests can check both how missing days are
// shown and that a save carries the extra key through.
const Map kHours{{"lundi", Map{{"isOpen", true}, {"open", "09:15"}, {"close", "18:00"}}},
                 {"mardi", Map{{"isOpen", true}, {"open", "10:00"}, {"close", "19:00"}}},
                 {"note", "hors jours"}};

// A time range as the page shows it: kept left to right inside any page.
QString range(const char* text) { return QChar(0x200E) + QString::fromLatin1(text); }

// Puts a file store in a temporary directory behind the salon page. GoogleTest builds a new
// fixture for each test, so every test starts with an empty store directory.
class SalonScreenTest : public SectionWorld<SalonScreen> {
protected:
    SalonScreenTest() {
        storage::Storage::setInstance(&files);
    }
    // The order matters: takeCentralWidget hands over ownership, so the page is deleted and its
    // remaining events run while the file store is still installed. The global pointer is cleared
    // before the member it points to is destroyed.
    ~SalonScreenTest() override {
        delete window.takeCentralWidget();
        drainEvents();
        storage::Storage::setInstance(nullptr);
    }

    SalonScreen* openSalonPage(Map salon = {}) {
        openSalon(std::move(salon));
        return openSection(ShellSection::salon);
    }
    // Gathers the text of every label sharing one object name, in the order findChildren returns
    // them, so comparing with a list also checks the order of the rows.
    QStringList texts(const char* name) const {
        QStringList out;
        for (QLabel* label : screen->findChildren<QLabel*>(QLatin1String(name))) out << label->text();
        return out;
    }
    // Writes a real 40 by 30 picture, with the format taken from the .png suffix. Each call
    // overwrites the same path.
    QString imageFile() {
        const QString path = dir.filePath("photo.png");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path);
        return path;
    }
    // Answers the open file dialog with a file.
    void pick(const QString& path) {
        // The dialog may open only after further events, hence the wait. A failed ASSERT here
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(waitUntil([&] { return window.findChild<QFileDialog*>() != nullptr; }));
        QFileDialog* d = window.findChild<QFileDialog*>();
        // Typed as the owner would: the dialog's own list fills in later.
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(path);
        // QFileDialog declares accept() protected while QDialog has it public. The cast makes the
        // call compile, and as the method is virtual the file dialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
        drainEvents();
    }
    // Reads the document back from the store, so the tests compare what was saved and not what the
    // page shows.
    Map storedSalon() { return get("salons/s1"); }

    // Declared before the store, which takes its path from it. Members are destroyed in reverse,
    // so the directory is removed last.
    QTemporaryDir dir;
    storage::EmbeddedStorage files{dir.filePath("store")};
};

TEST_F(SalonScreenTest, ShowsTheSalonWithItsHoursImagesAndRating) {
    // The rating is stored as the integer 4 and must still appear with one decimal, as "4.0".
    openSalonPage({{"address", "12 rue Atlas"}, {"city", "Rabat"}, {"category", "Coiffure"}, {"rating", 4},
                   {"reviewCount", 12}, {"workingHours", kHours}});
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return text("salonName") == "Salon Nour"; }));
    EXPECT_EQ(text("salonAddress"), "12 rue Atlas");
    EXPECT_EQ(text("salonCity"), "Rabat");
    EXPECT_EQ(text("salonRating"), "4.0 (12 avis)");
    EXPECT_EQ(texts("hourDay"), (QStringList{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"}));
    // The five days absent from kHours read as closed, and its "note" key adds no row.
    EXPECT_EQ(texts("hourValue"), (QStringList{range("09:15 - 18:00"), range("10:00 - 19:00"), "Fermé", "Fermé", "Fermé", "Fermé", "Fermé"}));
    EXPECT_EQ(find<QWidget>("imagesCard")->findChild<QLabel*>("cardTitle")->text(), "Images (0)");
    EXPECT_EQ(text("noImages"), "Aucune image.");

    click(find("configurePaymentsButton"));
    EXPECT_EQ(shell->selectedSection(), 14) << "the payments section at once";
}

TEST_F(SalonScreenTest, TheOwnerEditsTheInformationAndAFailureKeepsTheDialog) {
    // The spaces around the address and the loyalty settings are there to be preserved: a save
    // that trimmed or dropped what the owner did not touch would fail the comparisons below.
    openSalonPage({{"address", " 12 rue Atlas "}, {"loyaltyConfig", Map{{"cashbackPercent", 9}}}});
    const Map before = storedSalon();
    click(find("editSalonButton"));
    ASSERT_NE(inDialog<QLineEdit>("salonAddressField"), nullptr);
    EXPECT_EQ(inDialog<QLineEdit>("salonAddressField")->text(), " 12 rue Atlas ") << "shown exactly as stored";
    click(inDialog("saveSalonButton"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(storedSalon(), before) << "an untouched save changes nothing";

    click(find("editSalonButton"));
    type(inDialog<QLineEdit>("salonNameField"), "  Nour & Co ");
    type(inDialog<QLineEdit>("salonCityField"), "Casablanca");
    // Arranged before the click so that it meets the first save. The second click, with the same
    // input still in the fields, goes through.
    backend().failNext("salons/s1", "unavailable");
    click(inDialog("saveSalonButton"));
    ASSERT_NE(dialog(), nullptr) << "a failed save keeps the dialog";
    EXPECT_EQ(inDialog<QLineEdit>("salonNameField")->text(), "  Nour & Co ");
    EXPECT_TRUE(inDialog<QLabel>("formError")->text().contains("unavailable"));
    EXPECT_TRUE(inDialog<QPushButton>("saveSalonButton")->isEnabled());

    click(inDialog("saveSalonButton"));
    EXPECT_EQ(dialog(), nullptr);
    // Only the two edited fields may differ. The typed name loses its outer spaces, while the
    // untouched address keeps the ones it was stored with.
    Map expected = before;
    expected["name"] = "Nour & Co";
    expected["city"] = "Casablanca";
    EXPECT_EQ(storedSalon(), expected);
    EXPECT_TRUE(waitUntil([&] { return text("salonName") == "Nour & Co"; }));
}

TEST_F(SalonScreenTest, TheOwnerEditsTheHoursKeepingAnUnlistedTime) {
    openSalonPage({{"workingHours", kHours}});
    click(find("editHoursButton"));
    // Checks for a missing dialog first, so that the assertion below reports it instead of the
    // test crashing on a null pointer.
    auto* hours = dialog() ? dialog()->findChild<HoursDialog*>() : nullptr;
    ASSERT_NE(hours, nullptr);
    QWidget* monday = hours->findChild<QWidget*>("hoursRow-lundi");
    EXPECT_EQ(monday->findChild<QComboBox*>("openTime")->currentText(), "09:15") << "shown as stored";
    EXPECT_EQ(monday->findChild<QComboBox*>("openTime")->count(), 37);

    // Sunday opens, first closing before it opens: refused, naming the day.
    QWidget* sunday = hours->findChild<QWidget*>("hoursRow-dimanche");
    click(sunday->findChild<ToggleSwitch*>("daySwitch"));
    // Acts as a user's choice: setCurrentText does not emit textActivated, which Qt keeps for
    // choices made by the user, so the signal is sent by hand. The visibility check also proves
    // that switching the day on revealed its boxes.
    const auto choose = [&](const char* box, const QString& time) {
        QComboBox* combo = sunday->findChild<QComboBox*>(box);
        ASSERT_TRUE(combo->isVisible());
        combo->setCurrentText(time);
        emit combo->textActivated(time);
    };
    choose("openTime", "18:00");
    choose("closeTime", "09:00");
    // Tuesday closes.
    click(hours->findChild<QWidget*>("hoursRow-mardi")->findChild<ToggleSwitch*>("daySwitch"));
    EXPECT_TRUE(hours->findChild<QWidget*>("hoursRow-mardi")->findChild<QLabel*>("dayClosed")->isVisible());
    // Taken after the edits but before the save. The store is compared with it once the save has
    // been refused.
    const Map before = storedSalon();
    click(inDialog("saveHoursButton"));
    ASSERT_NE(dialog(), nullptr) << "the dialog stays with what was chosen";
    EXPECT_TRUE(inDialog<QLabel>("formError")->isVisible());
    EXPECT_EQ(inDialog<QLabel>("formError")->text(),
              "Dimanche : l'heure de fermeture doit être après l'heure d'ouverture.");
    EXPECT_EQ(storedSalon(), before) << "nothing is written";
    EXPECT_EQ(sunday->findChild<QComboBox*>("closeTime")->currentText(), "09:00");

    // Only the closing time is corrected. The opening time of 18:00 chosen earlier must have
    // survived the refusal, giving 18:00 to 23:00.
    choose("closeTime", "23:00");
    click(inDialog("saveHoursButton"));
    EXPECT_EQ(dialog(), nullptr);
    // Starts from the stored map, so Monday's 09:15 and the "note" key must come through
    // unchanged, and the untouched days from Wednesday to Saturday must not be added. Tuesday is
    // marked closed but keeps its 10:00 and 19:00.
    Map week = kHours;
    week["mardi"] = Map{{"isOpen", false}, {"open", "10:00"}, {"close", "19:00"}};
    week["dimanche"] = Map{{"isOpen", true}, {"open", "18:00"}, {"close", "23:00"}};
    EXPECT_EQ(storedSalon().at("workingHours"), Value(week));
    // The rows run from Monday to Sunday, so the last value is Sunday's.
    EXPECT_TRUE(waitUntil([&] { return texts("hourValue").last() == range("18:00 - 23:00"); }));
}

TEST_F(SalonScreenTest, TheOwnerAddsAndRemovesAnImage) {
    openSalonPage();
    click(find("addImageButton"));
    pick(imageFile());
    // The salon starts without this key, so its presence is tested before its value is read.
    ASSERT_TRUE(waitUntil([&] { return storedSalon().count("images") && storedSalon().at("images").toArray().size() == 1; }));
    // Kept because the document no longer holds the address once the image is removed, and the
    // check on the deleted file needs it.
    const QString url = storedSalon().at("images").toArray().front().toString();
    EXPECT_TRUE(files.objectPathOf(url).startsWith("salon_images/s1/"));
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<SalonImageTile*>() != nullptr; }));
    EXPECT_EQ(find<QWidget>("imagesCard")->findChild<QLabel*>("cardTitle")->text(), "Images (1)");
    EXPECT_TRUE(find<QToolButton>("addImageButton")->isEnabled());

    click(screen->findChild<SalonImageTile*>()->removeButton());
    ASSERT_NE(dialog(), nullptr) << "asks first";
    click(inDialog("confirmAcceptButton"));
    // The key stays in the document with an empty array.
    ASSERT_TRUE(waitUntil([&] { return storedSalon().at("images").toArray().empty(); }));
    EXPECT_FALSE(QFile::exists(dir.filePath("store/" + files.objectPathOf(url)))) << "its file went after the save";
    EXPECT_TRUE(waitUntil([&] { return text("noImages") == "Aucune image."; }));
}

// A picked file is read and checked before anything is stored: one that is no picture, whatever
// its name, is refused with the reason, and the buttons come back.
TEST_F(SalonScreenTest, APickedFileThatIsNoPictureIsRefusedWithTheReason) {
    openSalonPage();
    // The name ends in .png but the content is plain text, so a check of the suffix alone would
    // let it through.
    QFile notes(dir.filePath("notes.png"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    const Map before = storedSalon();

    click(find("addImageButton"));
    pick(notes.fileName());
    const QString refusal = PickedImage::refusalText(PickedImage::Refusal::notAnImage);
    // The message is looked up again on each try, since it may not exist when the wait begins.
    ASSERT_TRUE(waitUntil([&] {
        auto* message = window.findChild<FloatingMessage*>();
        return message && message->text() == refusal;
    }));
    EXPECT_TRUE(waitUntil([&] { return find<QToolButton>("addImageButton")->isEnabled(); }));
    EXPECT_EQ(storedSalon(), before);
    // The directory is new for this test, so the folder's absence shows that no image was stored
    // at any point.
    EXPECT_FALSE(QDir(dir.filePath("store/salon_images")).exists()) << "nothing uploaded";
}

TEST_F(SalonScreenTest, ANewLogoTakesThePlaceOfTheOldOne) {
    openSalonPage();
    EXPECT_EQ(text("noLogo"), "Aucun logo.");
    click(find("changeLogoButton"));
    pick(imageFile());
    ASSERT_TRUE(waitUntil([&] { return storedSalon().count("logoUrl") && storedSalon().at("logoUrl").isString(); }));
    // The logo shares the salon's image folder and is told apart by the start of its file name.
    EXPECT_TRUE(files.objectPathOf(storedSalon().at("logoUrl").toString()).startsWith("salon_images/s1/logo_"));
    EXPECT_TRUE(waitUntil([&] { return find("salonLogo") != nullptr; }));
}

TEST_F(SalonScreenTest, WithoutASalonSaysSo) {
    // Does by hand what openSalonPage does elsewhere, because that helper would set up a salon
    // first. The window owns the shell from here, and the fixture's destructor deletes it.
    signIn();
    window.setCentralWidget(shell = new DesktopShell(container));
    drainEvents();
    QTest::mouseClick(shell->sidebar()->item(3), Qt::LeftButton);
    // Assigned here because text() looks inside the current screen. The cast gives null if section
    // 3 holds another kind of view.
    screen = qobject_cast<SalonScreen*>(shell->sectionView(3));
    ASSERT_TRUE(waitUntil([&] { return text("salonEmptyTitle") == QString::fromUtf8("Salon non configuré"); }));
}

}  // namespace
