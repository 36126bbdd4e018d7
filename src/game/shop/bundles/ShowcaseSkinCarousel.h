#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class PropsService;
class SkinReferences;
class SkinsDatabase;
class SkinsService;
class TamagochiController;
struct SkinConfig;

/// The centre of the showcase: one skin at a time on a mount, framed for it, dressed, with wings and a nitro effect,
/// and buttons to step through the list. In shop mode it lists the bundles on sale that the player lacks, each
/// dressed as its bundle would dress it; in picker mode the default skin and the owned bundles' skins of the other
/// character, each as the player wears it.
class ShowcaseSkinCarousel final : public Component {
public:
    /// The child of a skin model that marks where its own boost effect sits.
    static constexpr std::string_view ShippedNitroName = "FireBoost";

    struct Attachment {
        Template prefab;
        /// A node anywhere in the model.
        std::string parentName;
        Vector3 localPosition = VectorZero;
        Vector3 localEulerAngles = VectorZero;
        Vector3 localScale = VectorOne;

        void Describe(Fields& f);
    };
    struct Framing {
        std::string skinId;
        Vector3 localPosition = VectorZero;
        Vector3 localEulerAngles = VectorZero;
        Vector3 localScale = VectorOne;
        /// Played at once; empty plays nothing.
        std::string animatorState = "IdleFlyWalk";
        /// Paths under the model's root.
        std::vector<std::string> hiddenChildren;
        Template nitroPrefab;
        std::vector<Attachment> attachments;

        void Describe(Fields& f);
    };

    // Set by the buy state before `Rebuild`.
    bool OwnedOnly = false;
    std::function<const SkinConfig*(const SkinConfig&)> WornSkinOf;
    std::function<void(const SkinConfig&, SkinReferences&)> DressWorn;
    std::function<void(const SkinConfig&, SkinReferences&, const std::vector<std::string>&)> DressSwag;
    std::function<bool(const std::string&)> IsBundleOwned;
    int ShopStartIndex = 0;

    /// Reads the saved game again, lists the skins and shows the first.
    void Rebuild();
    void Next() { Step(+1); }
    void Prev() { Step(-1); }

    /// None when the list is empty.
    const SkinConfig* CurrentSkin() const;
    const std::vector<const SkinConfig*>& Skins() const { return _skins; }
    Ref<SkinReferences> CurrentSkinRefs() const { return _currentSkinRefs; }
    Ref<Node> CurrentNitro() const { return _currentNitro; }
    Ref<Node> CurrentModel() const { return _instance; }

    /// With the listed skin, not the one displayed for it in picker mode, once it is built and dressed.
    Event<const SkinConfig&, SkinReferences*> OnSkinShown;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnDestroy() override;

    std::vector<const SkinConfig*> BuildSkins(const std::vector<std::string>& unlockedSkinIds) const;
    std::vector<const SkinConfig*> PreviewSkins() const;
    void Fill(const std::vector<const SkinConfig*>& skins, const std::string& startSkinId);
    void Step(int delta);
    void Show();
    const Framing& FramingFor(const std::string& skinId) const;
    void HideExtras(const Framing& framing) const;
    void AttachWings() const;
    void AttachNitro(const Framing& framing);
    void Attach(const Framing& framing) const;
    void Dress(const SkinConfig& skin, const SkinConfig& displayed) const;

    Ref<Node> _mount;
    Ref<Button> _prevButton;
    Ref<Button> _nextButton;
    std::vector<Framing> _framings;
    Template _wingsPrefab;
    /// Shown when no bundle's skin qualifies.
    std::vector<std::string> _previewSkins;

    Injected<SkinsService> _skinsService{*this};
    Injected<SkinsDatabase> _skinsDatabase{*this};
    Injected<PropsService> _props{*this};
    Injected<TamagochiController> _pet{*this};

    std::vector<const SkinConfig*> _skins;
    int _index = 0;
    Ref<Node> _instance;
    Ref<SkinReferences> _currentSkinRefs;
    Ref<Node> _currentNitro;
    int _tamagochiLevel = 0;
    Framing _defaultFraming;
};

} // namespace Vostrelin
