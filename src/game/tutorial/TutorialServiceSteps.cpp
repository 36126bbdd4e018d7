/*
 * Keeps the list of live tutorial buttons and plays a tutorial's steps on them. RunStepsAsync
 * shows the overlay and runs ExecuteStepAsync for each step in order; that one waits for the
 * step's button, lets PresentStepAsync wait for the player's answer, hides the step and then runs
 * its afterStep behaviour. A false result travels back up and aborts the tutorial, while a step
 * passed over for its missing button counts as true. Buttons have to be registered under their id
 * before a step can find them.
 */
#include "game/tutorial/TutorialButton.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/TutorialSetup.h"

namespace Vostrelin {
namespace {

constexpr int DefaultWaitFrames = 120;

} // namespace

void TutorialService::Register(TutorialButton& button) {
    // Prevents a second entry when a button registers twice, and sweeps out destroyed ones on the
    // way.
    Unregister(button);
    _buttons.emplace_back(button);
}

void TutorialService::Unregister(TutorialButton& button) {
    std::erase_if(_buttons, [&](const Ref<TutorialButton>& each) { return !each || each.Get() == &button; });
}

// With several buttons under one id, the earliest registered wins; with `usableOnly`, the earliest
// usable one.
Ref<TutorialButton> TutorialService::FindButton(std::string_view buttonId, bool usableOnly) const {
    const auto found = std::ranges::find_if(_buttons, [&](const Ref<TutorialButton>& button) {
        return button && button->ButtonId() == buttonId && (!usableOnly || button->IsUsable());
    });
    return found == _buttons.end() ? nullptr : *found;
}

Task<> TutorialService::WaitForButtonRegistrationAsync(std::string buttonId, int timeoutFrames, CancellationToken ct) {
    for (int frame = 0; frame < timeoutFrames; ++frame) {
        // Looks before it waits, so a button that is already there costs no frame.
        if (FindButton(buttonId)) co_return;
        co_await NextFrame(ct);
    }
    Log::Warning("[TutorialService] Button '{}' did not register within {} frames.", buttonId, timeoutFrames);
}

Task<Ref<TutorialButton>> TutorialService::WaitForButtonAsync(std::string buttonId, int maxFrames, CancellationToken ct,
                                                              bool activeOnly) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Waits before it looks, so even a button that is already registered is returned a frame
        // later at the soonest.
        co_await NextFrame(ct);
        if (const Ref<TutorialButton> button = FindButton(buttonId, activeOnly)) co_return button;
    }
    if (activeOnly) co_return nullptr;

    std::vector<std::string> ids;
    for (const Ref<TutorialButton>& button : _buttons)
        ids.push_back(button ? button->ButtonId() : "<destroyed>");
    Log::Warning("[TutorialService] Button '{}' not found after {} frames — tutorial aborted. Registered: [{}]",
                 buttonId, maxFrames, fmt::join(ids, ","));
    co_return nullptr;
}

TutorialService::Buttons TutorialService::CollectAlternativeButtons(std::string_view tutorialId,
                                                                    const TutorialStepConfig& step) const {
    if (step.alternativeButtonIds.empty()) return {};
    if (!AreAlternativeButtonsEnabled(tutorialId)) {
        Log::Info("[TutorialService] Alternative buttons are off in remote config for '{}' — step keeps its single "
                  "target.",
                  tutorialId);
        return {};
    }
    Buttons usable;
    for (const std::string& id : step.alternativeButtonIds) {
        if (id.empty()) continue;
        // The second, stricter lookup follows so that the log can tell a button that is not
        // registered from one that cannot be used now. Either is left out without aborting the
        // step.
        if (!FindButton(id))
            Log::Info("[TutorialService] Alternative button '{}' is not registered — step runs without it.", id);
        else if (const Ref<TutorialButton> button = FindButton(id, true))
            usable.push_back(button);
        else
            Log::Info("[TutorialService] Alternative button '{}' is hidden or non-interactable — step runs without it.",
                      id);
    }
    return usable;
}

Task<bool> TutorialService::RunStepsAsync(const TutorialConfig* config, CancellationToken ct) {
    co_await _setup.Screen().ShowAsync(ct);
    int index = 0;
    // Steps run strictly one after another, and the first false ends the loop. A config without
    // steps counts as completed.
    for (const TutorialStepConfig& step : config->steps)
        if (!co_await ExecuteStepAsync(config->tutorialId, step, index++, ct)) co_return false;
    co_return true;
}

Task<bool> TutorialService::ExecuteStepAsync(std::string tutorialId, TutorialStepConfig step, int index,
                                             CancellationToken ct) {
    const std::string label = fmt::format("#{}", index) + (step.buttonId.empty() ? "" : " '" + step.buttonId + "'");
    Log::Info("[TutorialService] Step started: {}", label);

    Ref<TutorialButton> button;
    if (!step.buttonId.empty()) {
        // An override of 30 waits up to 30 frames; 0 or less falls back to 120.
        const int maxFrames = step.waitFramesOverride > 0 ? step.waitFramesOverride : DefaultWaitFrames;
        // Passing skipIfMissing as `activeOnly` makes a hidden button count as missing. Without it
        // a hidden one is found too.
        button = co_await WaitForButtonAsync(step.buttonId, maxFrames, ct, step.skipIfMissing);
        if (!button && step.skipIfMissing)
            Log::Info("[TutorialService] Step skipped, its button is not shown: {}", label);
        if (!button) co_return step.skipIfMissing;
    }

    const std::optional<StepEnd> end =
        co_await PresentStepAsync(step, button, CollectAlternativeButtons(tutorialId, step), ct);
    // A press may already have asked for a popup, which waits at the gate for the behaviour below.
    co_await _setup.Screen().HideStepAsync(ct);
    if (!end) {
        Log::Warning("[TutorialService] Button '{}' became inactive mid-step — tutorial aborted.", step.buttonId);
        co_return false;
    }
    // Awaited, so the next step starts after this behaviour has finished. It is told whether the
    // step ended by a skip or a press.
    if (step.afterStep)
        co_await step.afterStep->ExecuteAsync(
            {*_popups, *_screens, *this, _setup.Screen(), _gate, _services, *end == StepEnd::Skipped}, ct);
    Log::Info("[TutorialService] Step finished: {}", label);
    co_return true;
}

/// Empty when the main button has gone. `lit` holds the alternatives.
Task<std::optional<TutorialService::StepEnd>> TutorialService::PresentStepAsync(TutorialStepConfig step,
                                                                                Ref<TutorialButton> button, Buttons lit,
                                                                                CancellationToken ct) {
    std::optional<Vector2> handPosition;
    // Must come before the main button joins `lit`; after that the list would no longer tell
    // whether there are alternatives.
    if (!lit.empty() && step.overrideHandPositionWithAlternatives) handPosition = step.handPositionWithAlternatives;
    // The main button is lifted first and put back first.
    if (button) lit.insert(lit.begin(), button);

    TutorialScreen& screen = _setup.Screen();
    // Shared by the handlers below. The first press or skip settles it, and later ones change
    // nothing.
    const CompletionSource<StepEnd> answer;
    screen.StepSkipped.Subscribe(this, [answer] { answer.TrySetResult(StepEnd::Skipped); });
    for (const Ref<TutorialButton>& each : lit) {
        each->Pressed.Subscribe(this, [answer] { answer.TrySetResult(StepEnd::Pressed); });
        each->SetOverlay(true);
    }
    // Runs on every way out, cancellation included, so no handler or lifted button outlives the
    // step. A button destroyed meanwhile is passed over.
    const ScopeExit restore([&] {
        screen.StepSkipped.Unsubscribe(this);
        for (const Ref<TutorialButton>& each : lit) {
            if (!each) continue;
            each->Pressed.Unsubscribe(this);
            each->SetOverlay(false);
        }
    });

    // The handlers are already subscribed, so a press while the step is still being shown counts.
    co_await screen.ApplyStepAsync(step, button ? Ref<Node>(button->HandTarget()) : nullptr, ct, handPosition);
    // A step without a button id is never lost and waits for a press on an alternative or a skip.
    // Alternatives that vanish do not end a step.
    const auto buttonLost = [&] { return !step.buttonId.empty() && !(button && button->GetNode().IsActive()); };
    while (!answer.IsDone() && !buttonLost())
        co_await NextFrame(ct);
    // The answer is asked first, so a press that also hides its own button still counts as a
    // press.
    if (!answer.IsDone()) co_return std::nullopt;
    co_return answer.GetTask().Result();
}

} // namespace Vostrelin
