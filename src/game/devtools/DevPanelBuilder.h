#pragma once

#include "game/common/Game.h"

#include <memory>
#include <vector>

namespace Engine {
class DebugMenu;
class DebugSection;
} // namespace Engine

namespace Vostrelin {

class CheatUtility;

/// One section of the developer panel. Rows look their services up when they run; a row that needs the services
/// does nothing while `CheatUtility::IsReady` is false.
class IDevPanelBuilder {
public:
    virtual ~IDevPanelBuilder() = default;
    /// Adds the section, fills it and returns it.
    virtual DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) = 0;
};

/// The sections of the developer panel, in their order, built afresh at every opening so that they show the services
/// as they are then. A builder lives as long as this list, so what it keeps survives a rebuild.
class DevPanelBuilder {
public:
    explicit DevPanelBuilder(CheatUtility* cheats);
    ~DevPanelBuilder();

    /// Removes the sections of the previous build, by whichever list, shows the panel and adds them all again.
    void Build();

private:
    CheatUtility* _cheats;
    std::vector<std::unique_ptr<IDevPanelBuilder>> _devCanvasBuilders;
};

} // namespace Vostrelin
