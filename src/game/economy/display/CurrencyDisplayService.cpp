/*
 * Carries a visualized credit from start to end: it marks the currency as animating, credits it,
 * flies icons to a counter and counts the numbers up. Counters sit in one stack per currency, with
 * the newest at the back. `_inFlight` counts overlapping flights, and registered counters hold
 * their number while their currency has an entry. Whichever ends last, the flight or the count-up,
 * refreshes the counter from the real balance. A caller that uses BeginAnimation itself must pair
 * it with EndAnimation.
 */
#include "game/economy/display/CurrencyDisplayService.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/common/Collections.h"
#include "game/device/audio/AudioService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyAnimationService.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayConfig.h"

namespace Vostrelin {

namespace {

// With an offset, the target's root canvas supplies the centre; if it has none, the offset counts
// from the origin.
Vector3 SpawnPoint(const VisualizationPayload& payload, const Node& target) {
    if (!payload.ScreenCenterOffset) return payload.SpawnWorldPosition;
    const Canvas* canvas = target.Require<UiRect>().RootCanvas();
    const Vector2 centre = canvas ? canvas->GetNode().Require<UiRect>().ScreenCenter() : Vector2(0);
    return Vector3(centre, 0) + *payload.ScreenCenterOffset;
}

AnimationPayload FlightOf(const VisualizationPayload& payload, double amount, const Node& target) {
    // The clamp comes before the cast because a double outside the range of int has no defined
    // conversion. An amount of 0.4 gives 1 icon, 7.9 gives 7, and a huge one stops at INT32_MAX.
    // An explicit count in the payload takes precedence.
    const auto oneForEach = static_cast<int>(std::min<double>(std::max(1.0, amount), INT32_MAX));
    return {.SpawnWorldPosition = SpawnPoint(payload, target),
            .CustomParent = payload.CustomParent,
            .CustomParticlesPrefab = payload.CustomParticlesPrefab,
            .ExactParticleCount = payload.ExactParticleCount.value_or(oneForEach),
            .Lifetime = payload.ParticleLifetime};
}

} // namespace

CurrencyDisplayService::CurrencyDisplayService(CurrencyService& currency, CurrencyAnimationService& animation,
                                               CurrencyDisplayConfig& config, AudioService* audio)
    : _currency(currency), _animation(animation), _config(config), _audio(audio) {}

Task<> CurrencyDisplayService::AddCurrencyVisualized(Currency currency, double amount, VisualizationPayload payload,
                                                     std::string source) {
    // Before the credit, so that no counter jumps to the new balance.
    BeginAnimation(currency);
    // Runs on every way out, including the early return without a target and an exception, so the
    // currency cannot stay marked as animating.
    const ScopeExit end([this, currency] { EndAnimation(currency); });

    // With a FakeBalance of 100 and an amount of 50 the count runs from 100 to 150 and nothing is
    // added. Otherwise the end is read back after the credit, so it is what the service really
    // holds.
    const double from = payload.FakeBalance.value_or(_currency.GetBalance(currency));
    if (!payload.FakeBalance) _currency.Add(currency, amount, false, source);
    const double to = payload.FakeBalance ? from + amount : _currency.GetBalance(currency);

    const CurrencyDisplay* target = TryGetFlightTarget(currency);
    if (!target) co_return;

    // At the first landing, or at the last when the first was never told: once either way.
    const auto counted = std::make_shared<bool>(false);
    // Both callbacks receive their own copy of this lambda, so the flag is shared through a
    // pointer; a bool captured by value would let each copy count up once.
    const auto countUp = [this, currency, from, to, duration = payload.CountDuration, counted] {
        if (std::exchange(*counted, true)) return;
        PlayCollectSfx(currency);
        AnimateCountOnAllDisplays(currency, from, to, duration);
    };
    if (_animation.HasParticles() && target->UseParticle()) {
        Node& icon = target->View().IconTransform();
        co_await _animation.AnimateCurrencyFlight(currency, icon, FlightOf(payload, amount, icon), countUp, countUp);
    } else {
        countUp();
        // With no icons to wait for, this keeps the currency marked as animating for the length of
        // the count.
        co_await Delay(payload.CountDuration);
    }
}

void CurrencyDisplayService::Register(CurrencyDisplay& display) {
    Stack& stack = _stacks[display.GetCurrency()];
    // A counter that was never active is destroyed without a word.
    std::erase_if(stack, [](const auto& entry) { return !entry; });
    if (AddDistinct(stack, Ref(display)))
        Log::Info("[CurrencyDisplayService] Registered display for {} (stack size: {})",
                  EnumName(display.GetCurrency()), stack.size());
}

void CurrencyDisplayService::Unregister(CurrencyDisplay& display) {
    const Currency currency = display.GetCurrency();
    Stack* stack = _stacks.Find(currency);
    if (!stack || !RemoveFirst(*stack, Ref(display))) return;
    Log::Info("[CurrencyDisplayService] Unregistered display for {} (stack size: {})", EnumName(currency),
              stack->size());
    if (stack->empty()) _stacks.erase(currency);
}

bool CurrencyDisplayService::IsRegistered(const CurrencyDisplay& display) const {
    return std::ranges::any_of(DisplaysOf(display.GetCurrency()),
                               [&](const auto& entry) { return &*entry == &display; });
}

CurrencyDisplay* CurrencyDisplayService::TryGetDisplay(Currency currency) const {
    // A counter destroyed before it was ever shown stays on top, unannounced: it takes no flights.
    const Stack* stack = _stacks.Find(currency);
    return stack && !stack->empty() && stack->back() ? &*stack->back() : nullptr;
}

void CurrencyDisplayService::EndAnimation(Currency currency) {
    const auto flights = _inFlight.find(currency);
    // Two overlapping flights take the count from 2 to 1, which returns here, and then to 0. The
    // entry must then be erased, because IsAnimating tests for the key and not for its value. An
    // end without a begin is ignored.
    if (flights == _inFlight.end() || --flights->second > 0) return;
    _inFlight.erase(flights);
    // A counter still counting is left alone, since a refresh would make its number jump; its
    // OnComplete refreshes it later.
    for (const auto& display : DisplaysOf(currency))
        if (!Tweens::IsTweening(*display)) display->Refresh();
}

void CurrencyDisplayService::PlayCollectSfx(Currency currency) const {
    // A missing or empty entry falls back to the default sound.
    const std::string* own = _config.collectSfx.Find(currency);
    if (_audio) _audio->PlaySfx(own && !own->empty() ? *own : _config.defaultCollectSfx, _config.collectVolume);
}

CurrencyDisplayService::Stack CurrencyDisplayService::DisplaysOf(Currency currency) const {
    Stack displays;
    if (const Stack* stack = _stacks.Find(currency))
        std::ranges::copy_if(*stack, std::back_inserter(displays),
                             [](const auto& entry) { return static_cast<bool>(entry); });
    return displays;
}

// The fallback is the first currency in the map whose top counter is alive. Icons may land there,
// but its number stays as it is, because the count-up goes by the credited currency.
CurrencyDisplay* CurrencyDisplayService::TryGetFlightTarget(Currency currency) const {
    if (CurrencyDisplay* own = TryGetDisplay(currency)) return own;
    for (const auto& [other, stack] : _stacks)
        if (CurrencyDisplay* fallback = TryGetDisplay(other)) return fallback;
    Log::Warning("[CurrencyDisplayService] No display registered for {} and no fallback found. Currency added without "
                 "visualization.",
                 EnumName(currency));
    return nullptr;
}

void CurrencyDisplayService::AnimateCountOnAllDisplays(Currency currency, double from, double to, float duration) {
    for (const Ref<CurrencyDisplay>& display : DisplaysOf(currency)) {
        // A newer count replaces the running one, so two tweens never write to the same number.
        Tweens::Kill(*display);
        Tweens::Value(from, to, duration, [display](double shown) { display->View().SetBalance(shown); })
            .SetEase(Ease::OutCubic)
            .SetTarget(*display)
            .OnComplete([this, currency, display] {
                // If the icons land between 0.5 s and 0.8 s and the count takes 0.6 s, the flight
                // ends first and this refreshes at 1.1 s. If the count ends first, EndAnimation
                // does it. The currency is compared because SetCurrency may have moved the counter
                // on in the meantime.
                if (!IsAnimating(currency) && display->GetCurrency() == currency) display->Refresh();
            });
    }
}

} // namespace Vostrelin
