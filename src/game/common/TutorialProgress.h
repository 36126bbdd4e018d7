#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// What the layers below the tutorial ask of it: which lessons are on and which are done. The tutorial's service
/// answers.
class TutorialProgress {
public:
    virtual ~TutorialProgress() = default;

    virtual bool IsEnabled(std::string_view tutorialId) const = 0;
    virtual bool IsCompleted(std::string_view tutorialId) const = 0;
    /// Whether a city's first visit opens with its intro.
    virtual bool IsCatSceneEnabled() const = 0;
};

} // namespace Vostrelin
