// Pictures the owner picks: read and checked off the UI thread before anything is stored, by their
// content, their weight and what kind of file they are; never blocking on a file that is none.

#include "app/core/services/picked_image.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Refusal = PickedImage::Refusal;
using testing_support::runTask;

namespace {

class PickedImageTest : public testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString imageFile(const QString& name, const char* format, QSize size = {40, 30}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }
    QString textFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A file of that size that takes no room on the disk.
    QString sparseFile(const QString& name, qint64 size) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    }
    QString link(const QString& name, const QString& target) {
        EXPECT_TRUE(QFile::link(target, path(name)));
        return path(name);
    }
    QString fifo(const QString& name) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
        return path(name);
    }
    // A picture that belongs to another user: given away when this runs as root, else a system
    // file, which is root's.
    QString someoneElsesFile() {
        if (::geteuid() != 0) return QStringLiteral("/etc/hostname");
        const QString file = imageFile("theirs.png", "PNG");
        EXPECT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        return file;
    }

    // Loads the file as the screens do, on the thread pool; a reading that blocks fails the test
    // after a few seconds instead of hanging it (a FIFO's reader is then let go by a writer).
    PickedImage::Reading load(const QString& file) {
        QCoro::Task<PickedImage::Reading> loading = PickedImage::load(file);
        if (!QTest::qWaitFor([&] { return loading.isReady(); }, 5000)) {
            const int writer = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << "reading " << file.toStdString() << " blocked";
        }
        return runTask(std::move(loading));
    }

    QTemporaryDir m_dir;
};

TEST_F(PickedImageTest, APictureIsKeptByItsBytesWithTheTypeTheyTell) {
    const struct {
        QString file;
        const char* type;
        QSize preview;
    } cases[] = {
        {imageFile("photo.png", "PNG"), "image/png", {40, 30}},
        {imageFile("photo.jpg", "JPEG"), "image/jpeg", {40, 30}},
        {imageFile("photo.webp", "WEBP"), "image/webp", {40, 30}},
        {imageFile("renamed.jpg", "PNG"), "image/png", {40, 30}},  // the bytes tell, not the name
        {imageFile("no-suffix", "PNG"), "image/png", {40, 30}},
        {imageFile("wide.png", "PNG", {2000, 1000}), "image/png", {320, 160}},
        {link("link.png", imageFile("mine.png", "PNG")), "image/png", {40, 30}},  // a link to a file of mine
    };
    for (const auto& c : cases) {
        const PickedImage::Reading reading = load(c.file);
        ASSERT_TRUE(std::holds_alternative<PickedImage>(reading)) << c.file.toStdString();
        const PickedImage& image = std::get<PickedImage>(reading);
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(image.bytes, file.readAll()) << "stored as picked: " << c.file.toStdString();
        EXPECT_EQ(image.contentType, c.type) << c.file.toStdString();
        ASSERT_NE(image.preview, nullptr);
        EXPECT_EQ(image.preview->size(), c.preview) << c.file.toStdString();
    }
}

TEST_F(PickedImageTest, EverythingElseIsRefusedWithoutBlockingAndSaysWhy) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.png"));
    const struct {
        const char* name;
        QString file;
        Refusal refusal;
    } cases[] = {
        {"huge", sparseFile("huge.png", 3'000'000'000), Refusal::tooLarge},
        {"one byte over", sparseFile("over.png", PickedImage::kMaxBytes + 1), Refusal::tooLarge},
        {"at the limit, not a picture", sparseFile("limit.png", PickedImage::kMaxBytes), Refusal::notAnImage},
        {"text named png", textFile("notes.png", "not a picture"), Refusal::notAnImage},
        {"a picture of another format", imageFile("bitmap.png", "BMP"), Refusal::notAnImage},
        {"link to someone else's file", link("theirs-link.png", someoneElsesFile()), Refusal::foreignLink},
        {"link to a device", link("zero.png", "/dev/zero"), Refusal::notAFile},
        {"folder", path("folder.png"), Refusal::notAFile},
        {"fifo", fifo("pipe.png"), Refusal::notAFile},
        {"link to a fifo", link("pipe-link.png", fifo("pipe2.png")), Refusal::notAFile},
        {"missing", path("gone.png"), Refusal::unreadable},
        {"dangling link", link("dangling.png", path("nowhere.png")), Refusal::unreadable},
    };
    for (const auto& c : cases) {
        const PickedImage::Reading reading = load(c.file);
        ASSERT_TRUE(std::holds_alternative<Refusal>(reading)) << c.name;
        EXPECT_EQ(std::get<Refusal>(reading), c.refusal) << c.name;
    }
    EXPECT_TRUE(PickedImage::refusalText(Refusal::tooLarge).contains("10")) << "the refusal names the limit";
}

}  // namespace
