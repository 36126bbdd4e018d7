#pragma once

#include "game/economy/rewards/SkinCharacter.h"
#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class PopupService;
class SkinsDatabase;
class SkinsService;
struct SkinConfig;
class TamagochiController;

/// The lobby's way towards the pet's next skin: the pet's level against the level that brings the next skin of the
/// worn character, and a tap that lists them all.
class TamagochiNextPigFragment final : public Fragment {
public:
    /// The lowest pet level above `level` that brings one of `skins`; 0 when none does.
    static int NextUnlockLevel(const std::vector<const SkinConfig*>& skins, int level);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void OnDestroy() override;
    void Refresh();

    Ref<Button> _openButton;
    bool _opensPigsPopup = true;
    Ref<Text> _unlockLevelText;
    std::string _unlockLevelFormat = "<size=9>available at</size>\n<color=#FFCB21>LEVEL <size=12>{0}</size></color>";
    Ref<Image> _levelBarFill;
    std::vector<Ref<Image>> _levelBarFillLayers;
    Ref<Text> _levelBarText;
    std::vector<SkinCharacter> _hiddenForCharacters{SkinCharacter::Goat};

    Injected<PopupService> _popups{*this};
    Injected<TamagochiController> _pet{*this};
    Injected<SkinsDatabase> _database{*this};
    Injected<SkinsService> _skins{*this};
};

} // namespace Vostrelin
