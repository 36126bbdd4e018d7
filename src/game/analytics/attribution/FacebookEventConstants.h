/*
 * Gives the strings sent to the social network one home, so that the code that logs events and the
 * code that names ad formats spell them alike. They are grouped into event names, parameter keys
 * and fixed parameter values; inline constexpr lets the source files that include them share one
 * definition.
 */
#pragma once

/// The names of the social network's app events, their parameters and their fixed values.
namespace Vostrelin::FacebookEventConstants {

namespace Events {
inline constexpr char ActivatedApp[] = "fb_mobile_activate_app";
inline constexpr char CompletedRegistration[] = "fb_mobile_complete_registration";
inline constexpr char AchievedLevel[] = "fb_mobile_level_achieved";
inline constexpr char Purchased[] = "fb_mobile_purchase";
inline constexpr char AdImpression[] = "AdImpression";
// The milestone's number completes a prefix: city 5 gives "city_completed_5", and 20 flights give
// "flights_20".
inline constexpr char CityCompletedPrefix[] = "city_completed_";
inline constexpr char FlightsPrefix[] = "flights_";
} // namespace Events

namespace ParameterKeys {
inline constexpr char RegistrationMethod[] = "fb_registration_method";
inline constexpr char Level[] = "fb_level";
inline constexpr char ContentId[] = "fb_content_id";
inline constexpr char ContentType[] = "fb_content_type";
inline constexpr char Currency[] = "fb_currency";
inline constexpr char AdFormat[] = "ad_format";
inline constexpr char AdSource[] = "ad_source";
inline constexpr char AdUnitId[] = "ad_unit_id";
inline constexpr char Placement[] = "placement";
inline constexpr char TotalFlights[] = "total_flights";
} // namespace ParameterKeys

namespace ParameterValues {
inline constexpr char RegistrationMethodAnonymous[] = "anonymous";
inline constexpr char ContentTypeIap[] = "iap";
inline constexpr char AdFormatInterstitial[] = "interstitial";
inline constexpr char AdFormatRewarded[] = "rewarded";
inline constexpr char AdFormatBanner[] = "banner";
// Used for ad revenue, and for a purchase that comes without a currency code.
inline constexpr char DefaultCurrencyUsd[] = "USD";
} // namespace ParameterValues

} // namespace Vostrelin::FacebookEventConstants
