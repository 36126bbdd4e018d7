#pragma once

#include "engine/ui/Sprite.h"
#include "game/economy/rewards/IReward.h"
#include "game/ui/icons/IconData.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class IconService;

/// Changes to a reward's look. What is absent is left to the layer below.
struct RewardVisualizationOverrides {
    std::optional<float> Scale{}; ///< of the icon
    std::optional<Color> TextColor{};
    std::optional<int> Order{}; ///< higher stands first
    std::optional<float> MaxWidth{};
    std::optional<Sprite> Icon{};
    std::optional<IconTier> Tier{};

    /// Takes whatever `other` has.
    void MergeWithReplacement(const RewardVisualizationOverrides& other);
    void Describe(Fields& f);
};

/// By identifier: a currency's name. Other kinds of reward have none.
using OverridesByIdentifier = std::map<std::string, RewardVisualizationOverrides>;

/// The options of one call, written `{.Tier = IconTier::Pile, .Overrides = {{"Rubies", {.Order = 5}}}}`.
struct RewardsVisualizationSettings {
    IconTier Tier = IconTier::Single;
    RewardVisualizationOverrides GlobalOverrides{};
    OverridesByIdentifier Overrides{};
    std::function<std::string(const IReward&, double amount)> AmountFormatter{};
};

/// One reward's icon and, when its template has a text for it, its amount. Without an icon it stays inactive.
class VisualizedReward final : public Component {
public:
    void Configure(RewardPtr reward, const Sprite& icon, const RewardVisualizationOverrides& overrides);
    void OverrideText(std::string text);

    const RewardPtr& Reward() const { return _reward; }
    int Order() const { return _order; }
    Image& Icon() const { return *_icon; }
    Text& AmountText() const { return *_amountText; }

    void Describe(Fields& f) override;

private:
    Ref<Image> _icon;
    Ref<Text> _amountText;
    RewardPtr _reward;
    int _order = 0;
};

/// Shows a list of rewards as a row of icons with amounts (`ui/rewards/row`). Formulas are not worked out.
class RewardVisualizer final : public Component {
public:
    void Setup(const RewardList& rewards, const RewardsVisualizationSettings& settings = {});
    void Clear();
    /// In the order shown.
    const std::vector<Ref<VisualizedReward>>& Rewards() const { return _rewards; }

    void Describe(Fields& f) override;

private:
    void OnDestroy() override { Clear(); }
    void Spawn(const RewardPtr& reward, const RewardsVisualizationSettings& settings);

    Ref<Node> _root;
    Template _rewardPrefab;
    std::map<std::string, Template> _rewardVisualsOverrides; ///< by identifier
    // From the lowest layer up: these defaults, the call's global overrides, the template's own, the call's own.
    OverridesByIdentifier _defaultOverrides;
    OverridesByIdentifier _visualizationOverrides;
    Injected<IconService> _iconService{*this};
    std::vector<Ref<VisualizedReward>> _rewards;
};

} // namespace Vostrelin
