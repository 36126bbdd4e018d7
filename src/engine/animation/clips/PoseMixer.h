#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/content/Content.h"

namespace Engine {

class Node;

/// Blends clips and writes the result to the nodes under a root. It remembers the rest value of every property that it
/// has ever bound, and returns to it whatever share the clips leave.
class PoseMixer {
public:
    PoseMixer();
    ~PoseMixer();

    /// Finds the clip's nodes and notes their rest values, once for each clip.
    void Bind(Node& root, const Asset<AnimationClip>& clip);
    /// The weights of one pose add up to at most 1.
    void Add(Node& root, const Asset<AnimationClip>& clip, float seconds, float weight);
    /// Writes what has been added and starts the next pose.
    void Apply();

    /// Lists the rest values, so that the clone of a rig in mid-stride does not take that stride for its rest.
    void Describe(Fields& f) { f("restPose", _restPose); }

private:
    struct Slot;
    struct BoundClip {
        Asset<AnimationClip> clip;
        std::vector<std::optional<std::size_t>> slots; ///< One for each track.
    };

    const BoundClip& Bound(Node& root, const Asset<AnimationClip>& clip);
    std::optional<std::size_t> SlotFor(Node& root, const ClipTrack& track);

    std::vector<Slot> _slots;
    std::vector<BoundClip> _clips;
    OrderedMap<std::string, Vector4> _restPose;
};

} // namespace Engine
