#pragma once

#include "engine/core/Enum.h"
#include "engine/core/NumberFormat.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// One argument of `Format`, borrowed for the length of the call.
class FormatArgument {
public:
    template <class T>
    explicit FormatArgument(const T& value) : _value(&value), _write(&Write<T>) {}

    std::string ToString(std::string_view format) const { return _write(_value, format); }

private:
    template <class T>
    static std::string Write(const void* erased, std::string_view format) {
        const T& value = *static_cast<const T*>(erased);
        if constexpr (std::same_as<T, bool>)
            return value ? "True" : "False";
        else if constexpr (std::is_enum_v<T>)
            return EnumName(value);
        else if constexpr (std::is_arithmetic_v<T> && !std::same_as<T, char>)
            return FormatNumber(value, format);
        else if constexpr (requires { value.ToString(format); })
            return value.ToString(format);
        else
            return fmt::format("{}", value);
    }

    const void* _value;
    std::string (*_write)(const void*, std::string_view);
};

std::string FormatArguments(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

/// Fills a pattern that may come from content: `Format("{0}h {1:D2}m, x{2:0.##}", hours, minutes, multiplier)`.
/// Numbers take the formats of `FormatNumber`, dates and spans those of their `ToString`; "{{" is a brace.
/// A placeholder that names no argument stays as it is written.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
    return FormatArguments(pattern, {FormatArgument(arguments)...});
}

} // namespace Engine
