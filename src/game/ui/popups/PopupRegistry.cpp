#include "game/ui/popups/PopupRegistry.h"

namespace Vostrelin {
namespace {

constexpr std::string_view Folder = "ui/popups";
constexpr std::string_view ControllerSuffix = "Controller";

} // namespace

std::string PopupRegistry::PathOf(Type controller) {
    std::string name = controller.Name();
    if (name.ends_with(ControllerSuffix)) name.resize(name.size() - ControllerSuffix.size());
    return fmt::format("{}/{}", Folder, name);
}

Template PopupRegistry::GetPrefab(Type controller) const {
    const std::string path = PathOf(controller);
    if (Content::Exists(path)) return Template(path);
    Log::Error("[PopupRegistry] No prefab for '{}'. Available: {}", controller.Name(),
               fmt::join(Content::List(Folder), ", "));
    throw std::out_of_range("No popup registered for '" + controller.Name() + "'");
}

} // namespace Vostrelin
