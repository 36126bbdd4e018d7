/*
 * Builds the "Bot Flights" section: toggles that put flight helpers on the current pig or take
 * them off, a button that drops a ragdoll beside it, and pickers that copy or delete recorded
 * flights. The toggles keep no state of their own; whether the component is on the pig is the
 * answer they read back. The pickers work by index into _recordings, which Recordings fills from
 * the folder and PathOf turns back into a path, so the list has to be read before an index means
 * anything.
 */
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/scene/Template.h"
#include "game/devtools/flight/FlightBots.h"
#include "game/devtools/flight/FlightRecorder.h"
#include "game/devtools/sections/Sections.h"
#include "game/flight/PigController.h"
#include "game/flight/body/PigRagdollBuilder.h"
#include "game/flight/pig/PigDestroyableDetection.h"
#include "game/levels/LevelController.h"

#include <filesystem>

namespace Vostrelin {
namespace {

// Gives null when there is no level or no pig. The result is a raw pointer that doesn't keep the
// pig alive, so callers fetch it anew for each use and don't store it.
Node* CurrentPigNode(CheatUtility* cheats) {
    const Ref<PigController> pig = cheats && cheats->Level() ? cheats->Level()->CurrentPig() : Ref<PigController>();
    return pig ? &pig->GetNode() : nullptr;
}

template <class T>
bool Has(CheatUtility* cheats) {
    const Node* pig = CurrentPigNode(cheats);
    return pig && pig->Get<T>();
}

// Acts only when the wanted state differs from the present one, so switching on twice doesn't add
// a second component.
template <class T>
void Toggle(CheatUtility* cheats, bool on) {
    Node* pig = CurrentPigNode(cheats);
    if (!pig) return;
    if (T* present = pig->Get<T>(); present && !on) {
        // At once, so that what it does as it goes is done before the toggle reads it back.
        present->DestroyImmediate();
    } else if (!present && on) {
        // A component added by hand has not been given its services yet, so they are injected
        // right after Add.
        cheats->Services().Inject(pig->Add<T>());
    }
}

constexpr char RagdollPigTemplate[] = "actors/dev/ragdoll_pig";
constexpr float RagdollPigSeconds = 8;
// Measured in the pig's own space: TransformPoint turns it into a world position, so the spot
// beside the pig turns with it.
const Vector3 RagdollPigOffset{1.6f, 1.2f, 0};

/// A pig model beside the pig, its limp body built anew on its skeleton, let fall.
void DropBuiltRagdollPig(CheatUtility* cheats) {
    const Node* pig = CurrentPigNode(cheats);
    if (!pig) return Log::Info("[DEV] There is no pig to drop a ragdoll beside.");
    const Ref<Node> dropped =
        Instantiate(Template(RagdollPigTemplate), pig->TransformPoint(RagdollPigOffset), pig->Rotation());
    PigRagdollBuilder& builder = dropped->Require<PigRagdollBuilder>();
    // A model whose body can't be built is removed at once and not left standing in the level.
    if (!builder.BuildRagdoll()) return dropped->Destroy();
    // Nobody waits for the activation. It is tied to the model's destroy token, so it can end with
    // the model when the timed Destroy below takes effect.
    builder.ActivateRagdoll(dropped->DestroyToken()).Forget();
    dropped->Destroy(RagdollPigSeconds);
}

} // namespace

// Reads the folder afresh on each call, and a missing folder gives an empty list. Names are kept
// without their extension, so "run1.json" becomes "run1", while "run1.json.meta" ends in ".meta"
// and is left out.
const std::vector<std::string>& BotFlightsDevPanelBuilder::Recordings() {
    _recordings.clear();
    const std::filesystem::path folder = FlightRecorder::Folder();
    if (!std::filesystem::is_directory(folder)) return _recordings;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") _recordings.push_back(entry.path().stem().string());
    // The order in which a directory is walked is unspecified; sorting gives the pickers a stable
    // one.
    std::ranges::sort(_recordings);
    return _recordings;
}

std::filesystem::path BotFlightsDevPanelBuilder::PathOf(int index) const {
    // An index outside the last list read gives an empty path, which the callers take as nothing
    // to do.
    if (index < 0 || index >= std::ssize(_recordings)) return {};
    return FlightRecorder::Folder() / (_recordings[static_cast<std::size_t>(index)] + ".json");
}

void BotFlightsDevPanelBuilder::CopyRecording(int index) {
    const std::filesystem::path path = PathOf(index);
    if (path.empty()) return;
    const std::optional<std::string> text = Files::Read(path);
    if (!text) {
        Log::Warning("[FlightRecorder] Could not read {}", path.string());
        return;
    }
    Application::Current().SetClipboard(*text);
    Log::Info("[FlightRecorder] Copied {}", path.string());
}

void BotFlightsDevPanelBuilder::DeleteRecording(int index) {
    const std::filesystem::path path = PathOf(index);
    if (path.empty()) return;
    // With an error code, remove doesn't throw. A file that doesn't exist returns false and sets
    // no error, which is how the warning below comes to say "it is gone".
    std::error_code failure;
    const bool removed = std::filesystem::remove(path, failure);
    std::error_code ignored; // the editor's companion file is there only sometimes
    const bool companionRemoved = std::filesystem::remove(path.string() + ".meta", ignored);
    if (!removed && !companionRemoved) {
        Log::Warning("[FlightRecorder] Could not delete {}: {}", path.string(),
                     failure ? failure.message() : "it is gone");
        return;
    }
    Log::Info("[FlightRecorder] Deleted {}", path.string());
}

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
    section.AddToggle(
        "Look Ahead For Houses",
        [cheats] {
            const Node* pig = CurrentPigNode(cheats);
            const PigDestroyableDetection* probe = pig ? pig->Get<PigDestroyableDetection>() : nullptr;
            return probe && probe->IsActive();
        },
        [cheats](bool on) {
            Node* pig = CurrentPigNode(cheats);
            PigDestroyableDetection* probe = pig ? pig->Get<PigDestroyableDetection>() : nullptr;
            // The probe is only started or stopped, not added, so on a pig without one this toggle
            // has no effect.
            if (!probe) return;
            if (on)
                probe->StartDetection();
            else
                probe->StopDetection();
        });
    section.AddButton("Drop A Built Ragdoll Pig", [cheats] { DropBuiltRagdollPig(cheats); });
    // The lambda returns a copy of the list, while the field keeps the same order for PathOf to
    // look the picked index up in.
    const auto list = [this] { return Recordings(); };
    section.AddListPicker("Copy To Clipboard", list, [this](int index) { CopyRecording(index); });
    section.AddListPicker("Delete Recording", list, [this](int index) { DeleteRecording(index); });
    section.AddInfo(FlightRecorder::Folder().string());
    return section;
}

} // namespace Vostrelin
