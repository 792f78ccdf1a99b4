/*
 * Checks which links reach the desktop. The fixture registers a recorder as handler for web and
 * other schemes, so a link that openUrl lets through lands in a list instead of starting a
 * program. The last test leaves the fixture out, so no handler answers and the call has to report
 * failure.
 */
#include "app/ui/kit/url_opener.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the browser: records what the desktop was asked to open.
class Opened : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class UrlOpenerTest : public testing::Test {
protected:
    Opened opened;
    void SetUp() override {
        for (const char* scheme : {"https", "http", "file", "whatsapp", "javascript"})
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
    }
    // Handlers are registered for the whole process, so they must go before the recorder they
    // point to is destroyed.
    void TearDown() override {
        for (const char* scheme : {"https", "http", "file", "whatsapp", "javascript"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
};

TEST_F(UrlOpenerTest, OpensWebLinks) {
    const QUrl whatsapp("https://wa.me/212600000000?text=Bonjour%2C%20aide");
    EXPECT_TRUE(openUrl(whatsapp));
    EXPECT_TRUE(openUrl(QUrl("http://corvane.example/download.html")));
    EXPECT_EQ(opened.urls, (QList<QUrl>{whatsapp, QUrl("http://corvane.example/download.html")}));
}

TEST_F(UrlOpenerTest, RefusesEverythingElseWithoutOpeningIt) {
    for (const char* url : {"file:///etc/passwd", "whatsapp://send?phone=212600000000", "javascript:alert(1)",
                            "https://", "", "not a url"})
        EXPECT_FALSE(openUrl(QUrl(url))) << url;
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(UrlOpener, ReportsALinkNothingCouldOpen) {
    // Offscreen there is no browser, which is the case of a desktop without one.
    EXPECT_FALSE(openUrl(QUrl("https://corvane.example/download.html")));
}

}  // namespace

#include "url_opener_test.moc"
