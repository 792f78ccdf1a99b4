/*
 * Checks the picker that asks for an image file and answers with a path, or with nothing when it
 * is closed. Each test starts the task, finds the dialog as a child of the window, acts on it,
 * then runs the task to its answer.
 */
#include "app/ui/kit/image_file_dialog.h"
#include "support/run_task.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using testing_support::runTask;

namespace {

class ImageFileDialogTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Held by pointer so that a test can destroy the window while the picker waits.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    void SetUp() override { window->show(); }

    // Creates the file on disk because the dialog accepts existing files only. The content is no
    // image, which shows that the picker answers without reading it.
    QString file(const QString& name) {
        QFile f(dir.path() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
        return f.fileName();
    }
    // Called without running events first, so pickImageFile() has to show its dialog before it
    // first suspends. The checks here do not stop the test, hence the callers' own ASSERT_TRUE.
    QFileDialog* openDialog() {
        QFileDialog* d = window->findChild<QFileDialog*>();
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
};

TEST_F(ImageFileDialogTest, OffersOneExistingImageFile) {
    auto task = pickImageFile(window.get());
    QFileDialog* d = openDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(d->nameFilters(), QStringList{"Images (*.png *.jpg *.jpeg *.webp)"});
    EXPECT_FALSE(task.isReady());
    d->reject();
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST_F(ImageFileDialogTest, ChosenFileIsTheAnswer) {
    for (const char* name : {"photo.png", "photo.jpg", "PHOTO.JPEG", "photo.webp"}) {
        const QString path = file(name);
        auto task = pickImageFile(window.get());
        QFileDialog* d = openDialog();
        ASSERT_TRUE(d);
        d->selectFile(path);
        // accept() is protected in QFileDialog and public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
        EXPECT_EQ(runTask(std::move(task)), std::optional<QString>(path)) << name;
        // Delivers the deferred deletion, so the next turn's search cannot find this dialog again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->findChild<QFileDialog*>(), nullptr) << "dialog left behind";
    }
}

// The name says nothing of what a file holds: whatever is chosen goes to the reader that checks it
// by its content, which says why it refuses one.
TEST_F(ImageFileDialogTest, ATypedNameOutsideTheListIsAnsweredForItsContentToBeChecked) {
    const QString picture = file("photo-without-suffix");
    auto task = pickImageFile(window.get());
    QFileDialog* d = openDialog();
    ASSERT_TRUE(d);
    d->selectFile(picture);
    static_cast<QDialog*>(d)->accept();
    EXPECT_EQ(runTask(std::move(task)), std::optional<QString>(picture));
}

TEST_F(ImageFileDialogTest, ClosingTheWindowEndsTheWait) {
    auto task = pickImageFile(window.get());
    ASSERT_TRUE(openDialog());
    // Deletes the dialog along with its parent while the task is suspended; the task must still
    // end, with no path.
    window.reset();
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

}  // namespace
