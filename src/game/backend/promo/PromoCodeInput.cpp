/*
 * Cleans typed promo codes and recognises the shape of a coupon.
 */
#include "game/backend/promo/PromoCodeInput.h"

#include "engine/core/Strings.h"

#include <regex>

namespace Vostrelin::PromoCodeInput {

using namespace Engine;

std::string Clean(std::string_view raw) {
    // Decoded first, so filtering and cutting work on whole characters and cannot split one in the
    // middle of its bytes.
    std::u32string code = Strings::Decode(raw);
    std::erase_if(code, [](char32_t c) { return !IsCodeChar(c); });
    return Strings::Encode(code.substr(0, MaxLength));
}

bool IsCodeChar(char32_t c) {
    return !Strings::IsWhiteSpace(c) && !Strings::IsControl(c) && !Strings::IsFormat(c);
}

bool LooksLikeCoupon(const std::string& code) {
    static const std::regex couponShape(CouponShape, std::regex::icase);
    return std::regex_search(code, couponShape);
}

} // namespace Vostrelin::PromoCodeInput
