#include "game/common/text/NicknameValidator.h"

#include "engine/core/Runtime.h"
#include "engine/core/Strings.h"
#include "game/common/text/TextFilter.h"

namespace Vostrelin {
namespace {

/// The one attempt that a game makes to load the filter.
struct LoadedFilter : System {
    LoadedFilter() {
        const std::string path = fmt::format("config/{}", NicknameValidator::FilterResource);
        if (Content::Exists(path)) {
            filter = Content::Load<TextFilter>(path);
        } else {
            Log::Error("[Nickname] Resources/NicknameFilter is missing: nicknames are not checked for swearing");
        }
    }

    std::shared_ptr<const TextFilter> filter;
};

} // namespace

const TextFilter* NicknameValidator::Filter() {
    return GetSystem<LoadedFilter>().filter.get();
}

bool NicknameValidator::IsAllowed(std::string_view nickname) {
    const std::string trimmed = Strings::Trim(nickname);
    return !trimmed.empty() && (!Filter() || Filter()->Apply(trimmed) == trimmed);
}

} // namespace Vostrelin
