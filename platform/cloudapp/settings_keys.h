#pragma once

// The keys of the settings file outside its group "cloud" (whose keys CloudOptions reads), in one
// table, so that start-up can name a key the program does not know (CloudOptions::load).
namespace cloudapp::settings {

inline constexpr char kWebSite[] = "app/webSite";
inline constexpr char kWhatsappChatUrl[] = "app/whatsappChatUrl";
inline constexpr char kSupportWhatsappNumber[] = "app/supportWhatsappNumber";
inline constexpr char kGeocodingUrl[] = "app/geocodingUrl";
inline constexpr char kGeocodingTimeoutSeconds[] = "app/geocodingTimeoutSeconds";

inline constexpr const char* kAppKeys[] = {kWebSite, kWhatsappChatUrl, kSupportWhatsappNumber, kGeocodingUrl,
                                           kGeocodingTimeoutSeconds};

}  // namespace cloudapp::settings
