#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The end that an animation skips to; `Stop` names neither.
enum class AnimationState { Forward, Backward, Stop };

/// An animation that a view's template chooses: `{"type": "ScaleAnimation", "_duration": 0.3, ...}`.
///
/// Hold it as `std::shared_ptr<IAnimation>`: a play often outlives the view, and then keeps the animation in memory.
class IAnimation : public Object {
public:
    /// Once, before any play, with the holder's node.
    virtual void Initialize(Node& target) = 0;
    /// Plays from the present state towards the shown end. Cancelling stops a tween where it is and ends the play
    /// normally; a timed wait, or a token that is cancelled already, ends it cancelled.
    virtual Task<> Forward(CancellationToken token) = 0;
    virtual Task<> Stop() = 0;
    virtual Task<> Backward(CancellationToken token) = 0;
    virtual void Skip(AnimationState state) = 0;

    virtual void Describe(Fields&) {}
};

} // namespace Vostrelin

/// A field may also name a document that describes the animation, such as "animations/popup".
template <>
struct Engine::Codec<std::shared_ptr<Vostrelin::IAnimation>>
    : Detail::PointerCodec<std::shared_ptr<Vostrelin::IAnimation>> {
    static void Read(const Reader& reader, std::shared_ptr<Vostrelin::IAnimation>& animation) {
        PointerCodec::Read(reader.IsString() ? reader.With(*Content::Document(reader.AsString())) : reader, animation);
    }
};
