#pragma once

#include "game/common/Game.h"

#include <variant>

namespace Vostrelin {

/// A parameter as the analytics SDK takes it. Booleans, 64-bit integers and doubles keep their kind; smaller numbers
/// and enums travel as text. An absent value leaves its key out, even that of a default parameter.
struct AnalyticsValue {
    AnalyticsValue() = default;
    AnalyticsValue(std::string text) : value(std::move(text)) {}
    AnalyticsValue(std::string_view text) : value(std::string(text)) {}
    AnalyticsValue(const char* text) : value(std::string(text)) {}
    AnalyticsValue(bool flag) : value(flag) {}
    AnalyticsValue(int64_t number) : value(number) {}
    AnalyticsValue(double number) : value(number) {}
    AnalyticsValue(int number) : value(std::to_string(number)) {}
    AnalyticsValue(float number);

    template <class E>
        requires std::is_enum_v<E>
    AnalyticsValue(E member) : value(EnumName(member)) {}

    template <class T>
    AnalyticsValue(const std::optional<T>& maybe) : AnalyticsValue(maybe ? AnalyticsValue(*maybe) : AnalyticsValue()) {}

    std::variant<std::monostate, std::string, bool, int64_t, double> value;
};

using AnalyticsParams = OrderedMap<std::string, AnalyticsValue>;

} // namespace Vostrelin
