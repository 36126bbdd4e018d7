#pragma once

#include "game/common/Currency.h"
#include "game/common/Game.h"
#include "game/economy/CurrencySource.h"

#include <map>

namespace Vostrelin {

class AudioService;
class CurrencyAnimationService;
class CurrencyDisplay;
class CurrencyService;
struct CurrencyDisplayConfig;

/// The options of one visualized credit, written `{.SpawnWorldPosition = button.Position(), .FakeBalance = before}`.
struct VisualizationPayload {
    Vector3 SpawnWorldPosition{0};
    /// When set, the icons start this far from the middle of the screen instead.
    std::optional<Vector3> ScreenCenterOffset{};
    float CountDuration = 0.6f;
    Template CustomParticlesPrefab{};
    Ref<Node> CustomParent{};
    /// When set, the count starts here and nothing is credited: the caller has done that.
    std::optional<double> FakeBalance{};
    std::optional<int> ExactParticleCount{};
    std::optional<float> ParticleLifetime{};
};

/// Credits currency visibly: icons fly to the newest counter of that currency, and its counters then count up.
class CurrencyDisplayService {
public:
    CurrencyDisplayService(CurrencyService& currency, CurrencyAnimationService& animation,
                           CurrencyDisplayConfig& config, AudioService* audio);

    /// Credits at once, and ends when the last icon has landed.
    Task<> AddCurrencyVisualized(Currency currency, double amount, VisualizationPayload payload = {},
                                 std::string source = CurrencySource::Unknown);

    void Register(CurrencyDisplay& display);
    void Unregister(CurrencyDisplay& display);
    bool IsRegistered(const CurrencyDisplay& display) const;
    /// The newest counter of the currency, or null when there is none or it has been destroyed.
    CurrencyDisplay* TryGetDisplay(Currency currency) const;

    /// While a currency is animating, its counters do not jump to the balance.
    bool IsAnimating(Currency currency) const { return _inFlight.contains(currency); }
    void BeginAnimation(Currency currency) { ++_inFlight[currency]; }
    void EndAnimation(Currency currency);
    void PlayCollectSfx(Currency currency) const;

private:
    using Stack = std::vector<Ref<CurrencyDisplay>>;

    /// A copy, without destroyed counters.
    Stack DisplaysOf(Currency currency) const;
    CurrencyDisplay* TryGetFlightTarget(Currency currency) const;
    void AnimateCountOnAllDisplays(Currency currency, double from, double to, float duration);

    CurrencyService& _currency;
    CurrencyAnimationService& _animation;
    CurrencyDisplayConfig& _config;
    AudioService* _audio;
    OrderedMap<Currency, Stack> _stacks;
    std::map<Currency, int> _inFlight;
};

} // namespace Vostrelin
