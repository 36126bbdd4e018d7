#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PopupService;
class ScreenService;
class TutorialScreen;
class TutorialService;
struct TutorialGate;

struct TutorialStepContext {
    PopupService& PopupsService;
    ScreenService& ScreensService;
    TutorialService& tutorial;
    TutorialScreen& screen;
    TutorialGate& gate;
    /// For the behaviours that reach a feature's service.
    Container& Resolver;
    /// The step ended by its skip button, so the effect of its own button is not coming.
    bool skipped = false;
};

/// Bridges the time in which a step's button takes effect: lets a popup through, or waits for a screen.
/// AfterStepBehaviours.cpp has the kinds that a step can name by `"type"`.
class IAfterStepBehaviour {
public:
    virtual ~IAfterStepBehaviour() = default;
    virtual Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const = 0;
    virtual void Describe(Fields&) {}
};

} // namespace Vostrelin
