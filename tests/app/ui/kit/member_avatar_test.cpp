/*
 * Checks the round avatar by the initials it reports and by the pixels it paints. Without a photo
 * address it shows initials on a coloured circle; with one it shows the photo, or the bare circle
 * when the photo cannot be read. Photos come from an embedded store in a temporary folder, and
 * since they load asynchronously the tests wait before they look.
 */
#include "app/ui/kit/member_avatar.h"
#include "app/ui/kit/remote_image.h"
#include "platform/storage/embedded_storage.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using testing_support::drainEvents;
using testing_support::runTask;

namespace {

// The embedded store in a folder, installed as the program's own while it lives.
struct InstalledStore {
    explicit InstalledStore(const QString& folder) : files(folder) { storage::Storage::setInstance(&files); }
    // Runs before the member is destroyed, so the program is never left pointing at a dead store.
    ~InstalledStore() { storage::Storage::setInstance(nullptr); }
    storage::EmbeddedStorage files;
};

struct InitialsCase {
    const char* name;
    const char* initials;
};

TEST(MemberAvatarTest, InitialsOfNames) {
    // The first letters of the first two words, in capitals: "  ab   cd ef " gives "AC" and leaves
    // out the third word. Tabs and line ends separate words too, and a name with no letters gives
    // "?".
    const InitialsCase cases[] = {
        {"  ab   cd ef ", "AC"},
        {"xyz", "X"},
        {"", "?"},
        {"    ", "?"},
        {"\xC3\xA9lise martin", "\xC3\x89M"},  // élise martin -> ÉM
        {"sara\t\nbenali", "SB"},
        {"\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9 \xD8\xA8\xD9\x86", "\xD8\xB3\xD8\xA8"},  // Arabic letters have no case
    };
    for (const InitialsCase& c : cases) {
        MemberAvatar avatar(QString::fromUtf8(c.name), QString(), 20);
        EXPECT_EQ(avatar.shownInitials(), QString::fromUtf8(c.initials)) << c.name;
    }
}

// What the avatar itself paints, on a transparent ground.
QImage painted(MemberAvatar& avatar) {
    QImage image(avatar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves out the widget's background, so pixels
    // outside the circle stay transparent.
    avatar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor centreColour(MemberAvatar& avatar) {
    const QImage image = painted(avatar);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QColor edgeColour(MemberAvatar& avatar) {
    const QImage image = painted(avatar);
    // Three pixels below the top, inside the circle but above the initials, so this reads the fill
    // and not a letter.
    return image.pixelColor(image.width() / 2, 3);
}

TEST(MemberAvatarTest, CircleOfTheRadiusFilledWithTheDefaultOrGivenColour) {
    MemberAvatar plain(QStringLiteral("Nadia"), QString(), 18);
    // The size is twice the radius: 18 gives 36.
    EXPECT_EQ(plain.size(), QSize(36, 36));
    EXPECT_EQ(edgeColour(plain), QColor(0xE4, 0xEF, 0xE0));
    const QImage image = painted(plain);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // outside the circle

    MemberAvatar coloured(QStringLiteral("Nadia"), QString(), 20, QColor(0xDB, 0xEA, 0xFE));
    EXPECT_EQ(coloured.size(), QSize(40, 40));
    EXPECT_EQ(edgeColour(coloured), QColor(0xDB, 0xEA, 0xFE));
}

TEST(MemberAvatarTest, PhotoReplacesTheInitialsAndAFailedPhotoLeavesThePlainCircle) {
    QTemporaryDir dir;
    InstalledStore store(dir.path());
    storage::EmbeddedStorage& files = store.files;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path));
    // The PNG is stored under a .jpg name, and the photo is still expected to load.
    const QString url = runTask(files.putFile(path, QStringLiteral("user_profiles/u1.jpg")));

    MemberAvatar photo(QStringLiteral("Nadia Amrani"), url, 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return photo.hasPhoto(); }, 5000));
    EXPECT_EQ(photo.shownInitials(), QString());
    EXPECT_EQ(centreColour(photo), QColor(Qt::red));

    // An address in the store with no file behind it, so the read fails.
    const QString none = files.urlOf(QStringLiteral("user_profiles/none.jpg"));
    MemberAvatar broken(QStringLiteral("Nadia Amrani"), none, 20);
    bool settled = false;  // the avatar's read of the address is shared with this one
    QObject waiter;
    // Gives the test a signal for the end of a failed read, which the avatar itself does not
    // announce through hasPhoto().
    loadRemoteImage(none, &waiter, [&](const QImage&) { settled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, 5000));
    // Lets the avatar's own handling of the result finish before its state is checked.
    drainEvents();
    EXPECT_FALSE(broken.hasPhoto());
    // Empty and not "NA": initials belong to an avatar without an address, as the last case below
    // shows.
    EXPECT_EQ(broken.shownInitials(), QString());
    EXPECT_EQ(centreColour(broken), QColor(0xE4, 0xEF, 0xE0));  // no initials drawn

    MemberAvatar initials(QStringLiteral("Nadia Amrani"), QString(), 20);
    EXPECT_EQ(initials.shownInitials(), QStringLiteral("NA"));
    EXPECT_FALSE(initials.hasPhoto());
}

}  // namespace
