#pragma once

#include "engine/animation/clips/ClipTrack.h"

namespace Engine {

/// A named moment of a clip.
struct ClipEvent {
    float time = 0; ///< Seconds into the clip.
    std::string name;
    int intParameter = 0;
};

/// Keyframed motion of the nodes under an Animator or a ClipPlayer; the format is in docs/content.md.
/// Hold one as `Asset<AnimationClip>`.
struct AnimationClip {
    std::string name; ///< The last part of its document's path.
    float length = 1; ///< Seconds; always above 0.
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events; ///< In order of time.

    void Read(const Reader& reader);
};

} // namespace Engine
