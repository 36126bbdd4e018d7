#include "game/devtools/DevPanelBuilder.h"

#include "game/devtools/sections/Sections.h"

namespace Vostrelin {
namespace {

/// The sections that the last build added, whichever list made them: one game shares one panel.
struct DevPanelSections final : System {
    std::vector<const DebugSection*> registered;
};

template <class... Builders>
void Append(std::vector<std::unique_ptr<IDevPanelBuilder>>& list) {
    (list.push_back(std::make_unique<Builders>()), ...);
}

} // namespace

DevPanelBuilder::DevPanelBuilder(CheatUtility* cheats) : _cheats(cheats) {
    auto& list = _devCanvasBuilders;
    Append<UIDevPanelBuilder, CameraDevPanelBuilder, SaveDevPanelBuilder, MoneyDevPanelBuilder, SkinsDevPanelBuilder,
           BundlesDevPanelBuilder>(list);
    Append<PromoCodesDevPanelBuilder, PopupDevPanelBuilder, ProgressDevPanelBuilder, FlightRewardsDevPanelBuilder>(
        list);
    Append<DailyTasksDevPanelBuilder, PiggyDevPanel, TamagotchiDevPanelBuilder>(list);
    Append<AdDevPanelBuilder, OfflineDevPanelBuilder, AdPersonalizationDevPanelBuilder, FacebookDevPanelBuilder,
           TikTokDevPanelBuilder, TimeDevPanelBuilder, UpgradesDevPanelBuilder, TestConfigsDevPanelBuilder,
           BuffsDevPanelBuilder, TutorialDevPanelBuilder, SwagDevPanelBuilder, GigaMogDevPanelBuilder,
           SigmaBoxDevPanelBuilder, ShopDevPanelBuilder, CrashDevPanelBuilder, MultiplierDevPanelBuilder,
           RenderDevPanelBuilder, RateUsDevPanelBuilder, CloudSaveDevPanelBuilder, SoftUpdateDevPanelBuilder,
           UnitsDevPanelBuilder>(list);
    Append<LeaguesDevPanelBuilder, WeeklyLeaguesDevPanelBuilder>(list);
    Append<MultiplayerDevPanelBuilder>(list);
    Append<LeaderboardDevPanelBuilder>(list);
    Append<BotFlightsDevPanelBuilder>(list);
    // Sections added later go after the established ones, so that those keep their places.
    Append<SkanDevPanelBuilder>(list);
    Append<YardsDevPanelBuilder>(list);
}

DevPanelBuilder::~DevPanelBuilder() = default;

void DevPanelBuilder::Build() {
    DebugMenu& menu = GetSystem<DebugMenu>();
    auto& registered = GetSystem<DevPanelSections>().registered;
    for (const DebugSection* section : registered)
        menu.RemoveSection(*section);
    registered.clear();
    menu.SetToggleInput({.key = Key::F1, .middleMouse = true, .threeFingerTap = true});
    menu.SetControllerNavigation(true);
    menu.Show();
    for (const auto& builder : _devCanvasBuilders) {
        const std::size_t before = menu.Sections().size();
        try {
            registered.push_back(&builder->Build(menu, _cheats));
        } catch (...) {
            // A builder that fails after adding its section never hands it back, so the next build could not remove
            // it and would show it twice: it goes now. The sections before it stay until the next build.
            while (menu.Sections().size() > before)
                menu.RemoveSection(*menu.Sections().back());
            throw;
        }
    }
}

} // namespace Vostrelin
