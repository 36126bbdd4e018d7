#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "game/devtools/flight/FlightBots.h"
#include "game/devtools/flight/FlightRecorder.h"
#include "game/devtools/sections/Sections.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"

#include <filesystem>

namespace Vostrelin {
namespace {

Node* CurrentPigNode(CheatUtility* cheats) {
    const Ref<PigController> pig = cheats && cheats->Level() ? cheats->Level()->CurrentPig() : Ref<PigController>();
    return pig ? &pig->GetNode() : nullptr;
}

template <class T>
bool Has(CheatUtility* cheats) {
    const Node* pig = CurrentPigNode(cheats);
    return pig && pig->Get<T>();
}

template <class T>
void Toggle(CheatUtility* cheats, bool on) {
    Node* pig = CurrentPigNode(cheats);
    if (!pig) return;
    if (T* present = pig->Get<T>(); present && !on) {
        present->Destroy();
    } else if (!present && on) {
        cheats->Services().Inject(pig->Add<T>());
    }
}

std::vector<std::string> Recordings() {
    std::vector<std::string> names;
    const std::filesystem::path folder = FlightRecorder::Folder();
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::ranges::sort(names);
    return names;
}

/// The file of entry `index` of the list a picker has just shown, so a file added or removed since then moves nothing.
std::filesystem::path PathOf(const std::vector<std::string>& shown, int index) {
    if (index < 0 || index >= std::ssize(shown)) return {};
    return FlightRecorder::Folder() / (shown[static_cast<std::size_t>(index)] + ".json");
}

} // namespace

DebugSection& BotFlightsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Bot Flights");
    section.AddToggle(
        "Record Flights", [cheats] { return Has<FlightRecorder>(cheats); },
        [cheats](bool on) { Toggle<FlightRecorder>(cheats, on); });
    section.AddToggle(
        "Ghosts On Launch", [cheats] { return Has<FlightGhosts>(cheats); },
        [cheats](bool on) { Toggle<FlightGhosts>(cheats, on); });
    section.AddToggle(
        "AI Bots On Launch", [cheats] { return Has<FlightBots>(cheats); },
        [cheats](bool on) { Toggle<FlightBots>(cheats, on); });
    auto recordings = std::make_shared<std::vector<std::string>>();
    const auto list = [recordings] { return *recordings = Recordings(); };
    section.AddListPicker("Copy To Clipboard", list, [recordings](int index) {
        const std::filesystem::path path = PathOf(*recordings, index);
        if (path.empty()) return;
        const std::optional<std::string> text = Files::Read(path);
        if (!text) {
            Log::Warning("[FlightRecorder] Could not read {}", path.string());
            return;
        }
        Application::Current().SetClipboard(*text);
        Log::Info("[FlightRecorder] Copied {}", path.string());
    });
    section.AddListPicker("Delete Recording", list, [recordings](int index) {
        const std::filesystem::path path = PathOf(*recordings, index);
        if (path.empty()) return;
        std::error_code failure;
        const bool removed = std::filesystem::remove(path, failure);
        std::error_code ignored; // the editor's companion file is there only sometimes
        std::filesystem::remove(path.string() + ".meta", ignored);
        if (!removed) {
            Log::Warning("[FlightRecorder] Could not delete {}: {}", path.string(),
                         failure ? failure.message() : "it is gone");
            return;
        }
        Log::Info("[FlightRecorder] Deleted {}", path.string());
    });
    section.AddInfo(FlightRecorder::Folder().string());
    return section;
}

} // namespace Vostrelin
