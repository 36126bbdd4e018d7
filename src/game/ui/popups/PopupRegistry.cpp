/*
 * Turns a controller's class name into a template path and checks that content exists there. No
 * table is kept, so a new popup needs only a template with the matching name.
 */
#include "game/ui/popups/PopupRegistry.h"

namespace Vostrelin {
namespace {

constexpr std::string_view Folder = "ui/popups";
constexpr std::string_view ControllerSuffix = "Controller";

} // namespace

std::string PopupRegistry::PathOf(Type controller) {
    std::string name = controller.Name();
    // "ErrorPopupController" becomes "ui/popups/ErrorPopup"; a name without the suffix is used
    // whole.
    if (name.ends_with(ControllerSuffix)) name.resize(name.size() - ControllerSuffix.size());
    return fmt::format("{}/{}", Folder, name);
}

Template PopupRegistry::GetPrefab(Type controller) const {
    const std::string path = PathOf(controller);
    if (Content::Exists(path)) return Template(path);
    // Each template is registered for the controller whose name it takes: "ui/popups/LoadingPopup" for
    // `LoadingPopupController`.
    std::vector<std::string> available;
    // Turns each path back into a controller name, so the log can be compared directly with the
    // one asked for. For a path without a slash, `rfind` gives `npos`, and adding 1 wraps to 0,
    // which keeps the whole string.
    for (const std::string& path : Content::List(Folder))
        available.push_back(fmt::format("{}{}", path.substr(path.rfind('/') + 1), ControllerSuffix));
    Log::Error("[PopupRegistry] No prefab for '{}'. Available: {}", controller.Name(), fmt::join(available, ", "));
    throw std::out_of_range("No popup registered for '" + controller.Name() + "'");
}

} // namespace Vostrelin
