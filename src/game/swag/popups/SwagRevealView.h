#pragma once

#include "game/economy/rewards/SwagTypes.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class Image;
class ParticleSystem;
class Text;
} // namespace Engine

namespace Vostrelin {

class CurrencyDisplayService;
class CurrencyService;
class SwagBoxGlowVolume;
class SwagBoxRevealVfx;
class SwagBoxService;
class SwagItemStage;
class SwagLegendaryDrummer;
class SwagPopupItemEffectVisual;
struct SwagBoxItemConfig;
struct SwagSetConfig;

/// One thing that a popup presents: an item, or a set with its rarest part as the item.
struct SwagReward {
    /// `duplicateRubies` is what the owned part of it sells for: a copy's price, or, for a set that brings something
    /// new, the price of the parts that were owned.
    SwagReward(const SwagBoxItemConfig* item, bool isNew, Color rarityColor, int duplicateRubies,
               const SwagSetConfig* set = nullptr, std::vector<std::string> outfit = {})
        : Item(item), IsNew(isNew), RarityColor(rarityColor), DuplicateRubies(isNew ? 0 : duplicateRubies),
          OwnedPartsRubies(isNew && set ? duplicateRubies : 0), Set(set), Outfit(std::move(outfit)) {}

    const SwagBoxItemConfig* Item;
    bool IsNew;
    Color RarityColor;
    int DuplicateRubies;  ///< a copy: shown turning into rubies as it is claimed
    int OwnedPartsRubies; ///< a new set's parts that were owned: shown paid while the set stays
    const SwagSetConfig* Set;
    std::vector<std::string> Outfit;
};

/// What the box popup and the single item's popup share: the item in its light, its texts, and the claim.
/// Neither has a close control, since a duplicate pays only when it is claimed.
class SwagRevealView : public PopupView {
public:
    void Describe(Fields& f) override;

protected:
    /// The group takes taps only once it is fully shown.
    static Task<> FadeGroup(Ref<CanvasGroup> group, bool visible, float duration, CancellationToken ct,
                            float delay = 0);
    static void Pulse(Node& target, float peak = 1.05f, float halfPeriod = 0.6f);

    void OnCreate() override;
    virtual Task<> ClaimAsync(CancellationToken ct) = 0;

    /// A box that opens gives the chest burst its anchor and the glow its volume.
    void Present(const SwagReward& reward, Ref<SwagItemStage> stage, Color chestColor, Ref<Node> chestAnchor = {},
                 Ref<SwagBoxGlowVolume> interiorVolume = {});
    /// The light, the sound and the badge.
    void PlayReveal(CancellationToken ct);
    void PlayRarityBackground();
    void PlayItemBurst();
    Task<> OfferClaimAsync(CancellationToken ct);
    Task<> ShrinkItemAsync(CancellationToken ct);
    /// Fades the popup's own ruby counter in, for rubies about to fly to it.
    void ShowRubiesCounter(CancellationToken ct);
    /// Shows rubies that their roll credited already, with `after` more of them still to show: the count ends that
    /// far short of the balance.
    Task<> ShowCreditedRubiesAsync(int rubies, int after);
    Task<> FadeAwayAsync(CancellationToken ct);

    Ref<CanvasGroup> _mainCanvasGroup;
    Ref<CanvasGroup> _rewardGroup;
    Ref<CanvasGroup> _badgeGroup;
    Ref<CanvasGroup> _claimButtonGroup;
    Ref<CanvasGroup> _currencyDisplayRubiesCanvasGroup;
    Ref<Text> _claimButtonText;
    Ref<SwagBoxRevealVfx> _revealVfx;
    Ref<SwagLegendaryDrummer> _legendaryDrummer;
    Ref<SwagItemStage> _stage;
    Ref<Node> _newBadge;
    Ref<Node> _duplicateBadge;
    /// The badge pulses from the view's creation on, also while it is hidden.
    float _badgePulseScale = 1.08f;
    float _badgePulseDuration = 0.8f;
    float _buttonFadeDuration = 0.2f;
    float _buttonFadeOutDelay = 0.35f;
    float _revealFadeDuration = 0.3f;
    float _fadeOutDuration = 0.2f;
    float _itemSwapDuration = 0.3f;
    /// The pulse of the claim caption, and in the box popup of the open caption too.
    float _buttonPulseScale = 1.05f;
    float _buttonPulseDuration = 0.6f;

private:
    struct RarityGlow {
        Color color = Color::White;
        float scale = 1;
        std::string revealSound;

        void Describe(Fields& f);
    };

    void HandleClaimClicked();
    void ShowEffect(const SwagReward& reward);

    Ref<Button> _claimButton;
    Ref<Text> _nameText;
    Ref<Text> _rarityText;
    std::vector<Ref<Graphic>> _rarityDividers;
    Ref<SwagPopupItemEffectVisual> _effectBlock;
    Ref<ParticleSystem> _openParticles;
    Ref<ParticleSystem> _rarityBackground; ///< motes behind the item, in its rarity's colour
    OrderedMap<SwagRarity, RarityGlow> _rarityGlows{{SwagRarity::Common, {Color::White, 1, ""}},
                                                    {SwagRarity::Rare, {{0.161f, 0.345f, 0.757f, 1}, 1.15f, ""}},
                                                    {SwagRarity::Legendary, {{0.898f, 0.545f, 0.275f, 1}, 1.4f, ""}},
                                                    {SwagRarity::Modifier, {{0.24f, 0.72f, 0.27f, 1}, 1.4f, ""}}};

    Injected<SwagBoxService> _swag{*this};
    Injected<CurrencyDisplayService> _displayService{*this};
    Injected<CurrencyService> _currency{*this};
    std::string _revealSound;
    bool _claimOffered = false;
};

} // namespace Vostrelin
