#include "engine/core/Enum.h"
#include "engine/platform/Application.h"
#include "game/chests/BuffConfig.h"
#include "game/chests/BuffService.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/upgrades/UpgradeController.h"

namespace Vostrelin {

DebugSection& UpgradesDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Upgrades");
    section.AddButton("Reset All Upgrades (Level 0)", [cheats] {
        if (Ready(cheats)) cheats->Upgrades()->SetAllUpgradeLevels(0);
    });
    for (const int level : {5, 10, 20, 50, 100, 200}) {
        section.AddButton(fmt::format("Set All Upgrades to {}", level), [cheats, level] {
            if (Ready(cheats)) cheats->Upgrades()->SetAllUpgradeLevels(level);
        });
    }
    return section;
}

DebugSection& BuffsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Buffs");
    for (const BuffType type : EnumValues<BuffType>()) {
        section.AddButton(fmt::format("Activate {}", EnumName(type)), [cheats, type] {
            if (Ready(cheats)) cheats->Buffs()->ActivateBuff(type);
        });
    }
    section.AddButton("Clear All Buffs", [cheats] {
        if (Ready(cheats)) cheats->Buffs()->ClearAllBuffs();
    });
    section.AddButton("Reset Chest Timer", [cheats] {
        if (Ready(cheats)) cheats->Buffs()->ResetCooldown();
    });
    return section;
}

DebugSection& UnitsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility*) {
    using MeasurementUnits::Mode;
    DebugSection& section = menu.AddSection("Units");
    section.AddDynamicInfo([] {
        return fmt::format("mode {} | system language {} | shown: {}, {}", EnumName(MeasurementUnits::Override()),
                           Application::Locale(), MeasurementUnits::DistanceShort(), MeasurementUnits::Speed());
    });
    section.AddButton("Auto (English system language = ft, mph)", [] { MeasurementUnits::SetOverride(Mode::Auto); });
    section.AddButton("Metric (m, km/h)", [] { MeasurementUnits::SetOverride(Mode::Metric); });
    section.AddButton("Imperial (ft, mph)", [] { MeasurementUnits::SetOverride(Mode::Imperial); });
    return section;
}

} // namespace Vostrelin
