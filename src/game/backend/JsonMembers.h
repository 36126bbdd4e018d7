#pragma once

#include "game/common/Game.h"

#include <limits>

/// Reads a server's answer without trusting its shape: what is absent or of another type is nothing.
namespace Vostrelin::JsonMembers {

/// Null when absent.
const Json& Get(const Json& object, const char* name);
std::optional<std::string> Text(const Json& object, const char* name);
std::optional<int64_t> Integer(const Json& object, const char* name);
/// Null for a text that is no JSON.
Json TryParse(std::string_view text);

/// Whether a JSON number lies within T's range, so that reading it as T neither wraps round nor overflows: 1e300
/// or 2^32 for an int does not.
template <class T>
bool Fits(const Json& number) {
    constexpr auto low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (number.is_number_unsigned())
        return number.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (number.is_number_integer()) {
        const int64_t value = number.get<int64_t>();
        return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
    }
    const double value = number.get<double>();
    return value >= low && value < high;
}

} // namespace Vostrelin::JsonMembers
