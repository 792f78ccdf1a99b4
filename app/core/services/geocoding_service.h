#pragma once

#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace http {
class Client;
struct Response;
}  // namespace http

// A place's position, in degrees.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPosition&) const = default;
};

// What a search for an address found.
struct GeocodeResult {
    enum class Kind {
        found,          // position holds the first place's coordinates
        noPlace,        // no place (an empty list, or an answer other than 200)
        noCoordinates,  // the first place has no readable latitude or longitude
    };
    Kind kind = Kind::noPlace;
    GeoPosition position;
    bool operator==(const GeocodeResult&) const = default;
};

// The position of an address, from the public geocoding search (GET "/search" of the address
// in the setting "app/geocodingUrl", https://nominatim.openstreetmap.org by default), waiting at
// most the setting "app/geocodingTimeoutSeconds" (15 by default).
class GeocodingService {
public:
    static constexpr int kDefaultTimeoutSeconds = 15;

    // Over the application's HTTP client and the settings, unless given.
    explicit GeocodingService(http::Client* client = nullptr);
    GeocodingService(http::Client* client, QUrl address, std::chrono::milliseconds timeout);

    // The first place the search gives for the text. A failed request ("unavailable",
    // "deadline-exceeded") and a 200 answer that is not a JSON list, or whose first place is not
    // an object, fail with the cause.
    QCoro::Task<GeocodeResult> locate(QString searchText) const;

    // The request for a text: "/search?format=json&limit=1&q=" and the text as one encoded
    // component.
    QUrl searchUrl(const QString& searchText) const;
    // The answer read as above (throws the same failures).
    static GeocodeResult read(const http::Response& response);
    // A coordinate as the answer gives it, a text or a number, within its bounds (90 for a
    // latitude, 180 for a longitude); none for anything else ("nan", "inf", letters, beyond the
    // bounds). A comma is read as the decimal separator.
    static std::optional<double> coordinate(const QString& text, double bound);

    const QUrl& address() const { return m_address; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

private:
    http::Client* m_client;
    QUrl m_address;
    std::chrono::milliseconds m_timeout;
};
