#pragma once

#include <string>
#include <string_view>

/// Makes a code of whatever was typed or pasted.
namespace Vostrelin::PromoCodeInput {

inline constexpr size_t MaxLength = 12;
inline constexpr int MaxRawLength = 32;
/// The shape of a one-time coupon, matched ignoring case; any other code is a public one.
inline constexpr char CouponShape[] = "^[a-z0-9]{3}-?[a-z0-9]{4}-?[a-z0-9]{3}$";

/// Drops white space and invisible characters, and cuts to `MaxLength`.
std::string Clean(std::string_view raw);
/// Neither white space, nor a control character, nor an invisible one such as a zero-width space or a direction mark.
bool IsCodeChar(char32_t c);
bool LooksLikeCoupon(const std::string& code);

} // namespace Vostrelin::PromoCodeInput
