#pragma once

#include "engine/async/Cancellation.h"
#include "engine/core/Enum.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vostrelin {

/// A member's display string. An enumeration gives them by declaring, beside it,
/// `std::optional<EnumValueAttribute> EnumValueOf(E member)`.
struct EnumValueAttribute {
    std::string_view Value;
};

namespace EnumExtensions {

/// The member's display string when it has one, else its name (or its number when it names no member).
template <class E>
std::string String(E enumValue) {
    if constexpr (requires { EnumValueOf(enumValue); })
        if (const std::optional<EnumValueAttribute> attribute = EnumValueOf(enumValue))
            return std::string(attribute->Value);
    return Engine::EnumName(enumValue);
}

} // namespace EnumExtensions

namespace CancellationTokenSourceExtensions {

/// Cancels a source that is there and not cancelled yet; one already cancelled is left alone.
inline void CancelAndDispose(Engine::CancellationSource* source) {
    if (source && !source->IsCancelled()) source->Cancel();
}

} // namespace CancellationTokenSourceExtensions

} // namespace Vostrelin
