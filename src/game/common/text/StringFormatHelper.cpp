#include "game/common/text/StringFormatHelper.h"

#include "engine/core/NumberFormat.h"

#include <algorithm>

namespace Vostrelin::StringFormatHelper {
namespace {

std::string WithDots(std::string text) {
    std::ranges::replace(text, ',', '.');
    return text;
}

} // namespace

std::string FormatBalance(uint64_t value) {
    return WithDots(Engine::FormatNumber(value, DotSeparator));
}
std::string FormatBalance(int64_t value) {
    return WithDots(Engine::FormatNumber(value, DotSeparator));
}
std::string FormatBalance(int32_t value) {
    return FormatBalance(static_cast<int64_t>(value));
}

} // namespace Vostrelin::StringFormatHelper
