// The address search against a geocoding stand-in on the loopback address: the request sent, the
// places read, the answers that find nothing, the malformed ones and the time-out.

#include "app/core/services/geocoding_service.h"

#include "platform/async/cloud_error.h"
#include "platform/async/fake_clock.h"
#include "platform/http/client.h"
#include "support/loopback_server.h"
#include "support/run_task.h"
#include "support/value_printer.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace std::chrono_literals;
using Kind = GeocodeResult::Kind;

namespace {

// Each search here runs to its end against a loopback HTTP server, and the test compares the place
// found or the error code raised. A test first gives the server a handler, then calls the blocking
// helper for results or the one for failures, which installs a handler of its own. The time-out
// test instead keeps the search pending and moves a fake clock by hand. Member order matters: the
// clock precedes the object that installs it, and the server precedes the service built from its
// address. The settings test stands outside the fixture and reads its values from a temporary
// file.
class GeocodingServiceTest : public ::testing::Test {
protected:
    GeocodeResult locate(const QString& text) { return runTask(service.locate(text)); }
    // The failure's code, or empty when the search did not fail.
    QString failure(const QByteArray& body, int status = 200) {
        // Captured by copy because the server keeps the handler after this call has returned, when
        // `status` and `body` are gone.
        server.setHandler([=](const HttpRequest&) { return HttpReply::json(status, body); });
        try {
            locate("Rabat, Maroc");
        } catch (const async::CloudError& e) {
            return e.code();
        }
        return {};
    }

    async::FakeClock clock;
    async::ScopedClock scopedClock{clock};
    LoopbackServer server;
    GeocodingService service{nullptr, QUrl(server.origin()), 15s};
};

TEST_F(GeocodingServiceTest, AsksForTheFirstPlaceOfTheAddress) {
    server.setHandler([](const HttpRequest&) {
        return HttpReply::json(200, R"([{"lat":"33.5883","lon":"-7.6326","display_name":"Casablanca"}])");
    });
    const GeocodeResult result = locate("12 rue Atlas, 20250, Casablanca, Maroc & Co");
    EXPECT_EQ(result, (GeocodeResult{Kind::found, {33.5883, -7.6326}}));
    // Stops the test here if nothing arrived, since `front()` needs a non-empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequest& sent = server.requests().front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path(), "/search");
    // An unencoded `&` would end `q` after "Maroc " and begin another parameter; as `%26` it stays
    // part of the address.
    EXPECT_EQ(sent.target, "/search?format=json&limit=1&q=12%20rue%20Atlas%2C%2020250%2C%20Casablanca%2C%20Maroc%20%26%20Co")
        << "the text is one encoded component";
    EXPECT_EQ(sent.header("User-Agent"), "CorvaneDesktop/1.0");
}

TEST_F(GeocodingServiceTest, ReadsThePlacesAnswer) {
    // The limits are inclusive: -90 and 180 are found, while 90.5 and -180.01 count as no
    // coordinates. A decimal comma is accepted, so "33,5" gives 33.5. The 404 row carries a
    // readable place and still yields `noPlace`.
    const struct {
        int status;
        const char* body;
        GeocodeResult result;
    } cases[] = {
        {200, R"([{"lat":33.5,"lon":-7.25}])", {Kind::found, {33.5, -7.25}}},  // numbers, not texts
        {200, R"([{"lat":"33,5","lon":"-7,25"}])", {Kind::found, {33.5, -7.25}}},
        {200, R"([{"lat":"-90","lon":"180"}])", {Kind::found, {-90, 180}}},
        {200, R"([{"lat":"1","lon":"2"},{"lat":"3","lon":"4"}])", {Kind::found, {1, 2}}},
        {200, "[]", {Kind::noPlace, {}}},
        {404, R"([{"lat":"1","lon":"2"}])", {Kind::noPlace, {}}},
        {500, "oops", {Kind::noPlace, {}}},
        {200, R"([{"lat":"33.5"}])", {Kind::noCoordinates, {}}},
        {200, R"([{"lat":"nan","lon":"2"}])", {Kind::noCoordinates, {}}},
        {200, R"([{"lat":"1","lon":"inf"}])", {Kind::noCoordinates, {}}},
        {200, R"([{"lat":"90.5","lon":"2"}])", {Kind::noCoordinates, {}}},
        {200, R"([{"lat":"1","lon":"-180.01"}])", {Kind::noCoordinates, {}}},
        {200, R"([{"lat":"north","lon":"2"}])", {Kind::noCoordinates, {}}},
        {200, R"([{"lat":null,"lon":"2"}])", {Kind::noCoordinates, {}}},
        {200, R"([{"lat":["1"],"lon":"2"}])", {Kind::noCoordinates, {}}},
    };
    for (const auto& c : cases) {
        // Capturing by reference is enough, as the search finishes within the same pass and the
        // next pass replaces the handler.
        server.setHandler([&](const HttpRequest&) { return HttpReply::json(c.status, c.body); });
        EXPECT_EQ(locate("Rabat, Maroc"), c.result) << c.status << " " << c.body;
    }
}

TEST_F(GeocodingServiceTest, AMalformedAnswerFails) {
    // An empty array means no place, but an empty body, a bare object or an array whose first
    // element is not an object is an error.
    for (const char* body : {"not json", R"({"lat":"1","lon":"2"})", R"(["Rabat"])", "[[1,2]]", ""})
        EXPECT_EQ(failure(body), "invalid-argument") << body;
    EXPECT_EQ(failure("not json", 404), "") << "only a 200 answer is read";
}

TEST_F(GeocodingServiceTest, NoAnswerWithinTheTimeOutFails) {
    server.setHandler([](const HttpRequest&) { return std::nullopt; });
    // Has three states: no value while the search runs, an empty string once it succeeds, and the
    // error code once it fails.
    std::optional<QString> code;
    // The service is a by-value parameter, so the coroutine keeps its own copy while suspended;
    // `out` refers to the caller's variable, which has to outlive the run.
    auto run = [](GeocodingService service, std::optional<QString>& out) -> QCoro::Task<> {
        try {
            QCoro::Task<GeocodeResult> locating = service.locate(QStringLiteral("Rabat, Maroc"));
            co_await std::move(locating);
            out = QString();
        } catch (const async::CloudError& e) {
            out = e.code();
        }
    };
    // Started without `runTask`, which would block until the end and leave no chance to move the
    // clock.
    QCoro::Task<> running = run(service, code);
    QElapsedTimer waited;
    // Measures real time, because the fake clock stands still until the test advances it.
    waited.start();
    while (server.requests().isEmpty() && waited.elapsed() < 2000) drainEvents(1);
    ASSERT_EQ(server.requests().size(), 1);
    // 14999 ms is one short of the fixture's 15 s, so the next single millisecond reaches the
    // limit exactly.
    clock.advance(14999ms);
    drainEvents();
    EXPECT_FALSE(code) << "still waiting";
    clock.advance(1ms);
    waited.restart();
    while (!code && waited.elapsed() < 2000) drainEvents(1);
    EXPECT_EQ(code, "deadline-exceeded");
}

TEST_F(GeocodingServiceTest, AnUnreachableServiceFails) {
    // The service already holds the server's address, so the search goes to a port where nothing
    // listens any more and the handler set by `failure` is not reached.
    server.close();
    EXPECT_EQ(failure("[]"), "unavailable");
}

TEST(GeocodingSettings, TheAddressAndTheTimeOutAreSettings) {
    QTemporaryDir dir;
    const QString file = dir.filePath("corvane-desktop.ini");
    // Set before the first service is built; the file does not exist yet, so that service shows
    // the defaults.
    qputenv("CORVANE_SETTINGS", file.toUtf8());
    const GeocodingService byDefault;
    EXPECT_EQ(byDefault.address(), QUrl("https://nominatim.openstreetmap.org"));
    EXPECT_EQ(byDefault.timeout(), 15s);
    EXPECT_EQ(byDefault.searchUrl("Rabat").toString(QUrl::FullyEncoded),
              "https://nominatim.openstreetmap.org/search?format=json&limit=1&q=Rabat");
    {
        // The inner scope matters: `QSettings` writes pending changes when destroyed, which must
        // happen before the next service reads the file.
        QSettings settings(file, QSettings::IniFormat);
        // The surrounding spaces are dropped, the `/osm` path is kept, and its final slash does
        // not double before `search`.
        settings.setValue("app/geocodingUrl", " https://geo.example/osm/ ");
        settings.setValue("app/geocodingTimeoutSeconds", 4);
    }
    const GeocodingService configured;
    EXPECT_EQ(configured.searchUrl("a b").toString(QUrl::FullyEncoded),
              "https://geo.example/osm/search?format=json&limit=1&q=a%20b");
    EXPECT_EQ(configured.timeout(), 4s);
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue("app/geocodingTimeoutSeconds", "soon");
    }
    EXPECT_EQ(GeocodingService().timeout(), 15s) << "an unreadable time-out keeps the default";
    // Keeps later tests in this process from being pointed at the temporary file.
    qunsetenv("CORVANE_SETTINGS");
}

}  // namespace
