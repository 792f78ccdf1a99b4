/*
 * Asks a geocoding server for the first place matching an address and turns the reply into a
 * position. The request is built by searchUrl, sent by locate and its response handed to read,
 * which takes both coordinates from the first place. A search without a usable position comes back
 * as a GeocodeResult kind, while a 200 reply of the wrong shape is thrown as a CloudError. Address
 * and timeout are set at construction, so a later change of the settings reaches only services
 * made after it.
 */
#include "app/core/services/geocoding_service.h"

#include "app/core/utils/amount_text.h"
#include "platform/async/cloud_error.h"
#include "platform/cloudapp/cloud_options.h"
#include "platform/cloudapp/settings_keys.h"
#include "platform/http/client.h"

#include <QSettings>
#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

const QString kDefaultAddress = QStringLiteral("https://nominatim.openstreetmap.org");

// The bound itself is allowed: 90 passes as a latitude, 90.1 does not. NaN needs the finite test,
// because its comparison with the bound is false and would let it through.
std::optional<double> within(double value, double bound) {
    if (!std::isfinite(value) || std::abs(value) > bound) return std::nullopt;
    return value;
}

// A member of the place: a text or a number.
std::optional<double> coordinateOf(const json& place, const char* key, double bound) {
    const auto it = place.find(key);
    if (it == place.end()) return std::nullopt;
    if (it->is_number()) return within(it->get<double>(), bound);
    if (it->is_string()) return GeocodingService::coordinate(QString::fromStdString(it->get<std::string>()), bound);
    return std::nullopt;
}

[[noreturn]] void malformed(const char* what) {
    throw async::CloudError(QStringLiteral("invalid-argument"), QString::fromLatin1(what));
}

}  // namespace

// The client is borrowed, not owned, and must outlive the requests made through it.
GeocodingService::GeocodingService(http::Client* client) : m_client(client ? client : &http::Client::instance()) {
    QSettings settings(cloudapp::CloudOptions::settingsFilePath(), QSettings::IniFormat);
    m_address = QUrl(settings.value(QLatin1String(cloudapp::settings::kGeocodingUrl), kDefaultAddress).toString().trimmed());
    bool ok = false;
    // Text that is not a number, zero and negative values all fall back to the default: "abc", "0"
    // and "-5" each give 15 seconds.
    const int seconds = settings.value(QLatin1String(cloudapp::settings::kGeocodingTimeoutSeconds), kDefaultTimeoutSeconds).toInt(&ok);
    m_timeout = std::chrono::seconds(ok && seconds > 0 ? seconds : kDefaultTimeoutSeconds);
}

GeocodingService::GeocodingService(http::Client* client, QUrl address, std::chrono::milliseconds timeout)
    : m_client(client ? client : &http::Client::instance()), m_address(std::move(address)), m_timeout(timeout) {}

QUrl GeocodingService::searchUrl(const QString& searchText) const {
    QUrl url = m_address;
    // A base path is kept and its closing slash dropped, so "/geo/" becomes "/geo/search" rather
    // than "/geo//search".
    QString path = url.path();
    if (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + QStringLiteral("/search"));
    // Encoded as one component: "&", "=", "+" and "," inside the address stay part of it.
    url.setQuery(QStringLiteral("format=json&limit=1&q=") + QString::fromLatin1(QUrl::toPercentEncoding(searchText)),
                 QUrl::StrictMode);
    return url;
}

QCoro::Task<GeocodeResult> GeocodingService::locate(QString searchText) const {
    // What the request needs is copied into locals and read is static, so nothing of the service
    // is touched after the wait.
    http::Client* client = m_client;
    const QUrl url = searchUrl(searchText);
    const http::Headers headers{{QByteArrayLiteral("User-Agent"), QByteArrayLiteral("CorvaneDesktop/1.0")}};
    const std::chrono::milliseconds timeout = m_timeout;
    QCoro::Task<http::Response> asking = client->get(url, headers, timeout);
    const http::Response response = co_await std::move(asking);
    co_return read(response);
}

GeocodeResult GeocodingService::read(const http::Response& response) {
    // Tested before the body is parsed, so an error page in HTML counts as no place instead of
    // failing as malformed.
    if (response.status != 200) return {};
    // With exceptions turned off, the parser reports bad input as a discarded value, which becomes
    // a CloudError below.
    const json places = json::parse(response.body.toStdString(), nullptr, false);
    if (places.is_discarded()) malformed("The geocoding answer is not JSON");
    if (!places.is_array()) malformed("The geocoding answer is not a list");
    if (places.empty()) return {};
    const json& first = places.front();
    if (!first.is_object()) malformed("The geocoding answer's place is not an object");
    const std::optional<double> latitude = coordinateOf(first, "lat", 90);
    const std::optional<double> longitude = coordinateOf(first, "lon", 180);
    // One coordinate alone is of no use: a latitude of 48.85 with a longitude of 200 gives
    // noCoordinates.
    if (!latitude || !longitude) return {GeocodeResult::Kind::noCoordinates, {}};
    return {GeocodeResult::Kind::found, {*latitude, *longitude}};
}

std::optional<double> GeocodingService::coordinate(const QString& text, double bound) {
    const std::optional<double> value = AmountText::parse(text);
    if (!value) return std::nullopt;
    return within(*value, bound);
}
