#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct PropsDatabase;
class SkinReferences;
class SwagBoxService;

/// For artists: dresses every skin rig with every wing, helmet, shoe, swag item, prop and sled it is given, at the
/// mounts the rig declares, so that a wrong or missing mount shows at a glance. What it mounts is known by its name.
class SkinMountPointsBoard final : public Component {
public:
    static constexpr std::string_view Prefix = "[MOUNT]";
    static constexpr int MaxGrowLevel = 4;

    void Fill();
    void Clear();
    void GrowUp() { SetGrowLevel(_growLevel + 1); }
    void GrowDown() { SetGrowLevel(_growLevel - 1); }
    void SetGrowLevel(int level);
    int GrowLevel() const { return _growLevel; }

    void Describe(Fields& f) override;

private:
    std::vector<SkinReferences*> Skins() const;
    static void ClearSkin(SkinReferences& skin);
    void FillSkin(SkinReferences& skin);
    /// One mounted object a holder: none when the holder has one already.
    Ref<Node> Place(Ref<Node> holder, const Template& source, const std::string& label, bool keepPose);

    std::vector<Ref<SkinReferences>> _skins;
    std::vector<Template> _wings;
    std::vector<Template> _helmets;
    std::vector<Template> _shoes;
    Template _sled;
    std::vector<std::string> _swag;
    bool _props = true;
    int _growLevel = 0;

    Injected<SwagBoxService> _swagService{*this};
    Injected<PropsDatabase> _propsDatabase{*this};
};

} // namespace Vostrelin
