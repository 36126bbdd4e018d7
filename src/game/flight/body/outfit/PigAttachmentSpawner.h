#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PigController;

/// Puts props and accessories on the mounts of a pig. Without a mount or a template nothing is made.
namespace PigAttachmentSpawner {

/// The empty id names the skin itself, or the pig while it has none.
Ref<Node> ResolveHolder(const PigController& pig, std::string_view holderId);

Ref<Node> Spawn(const PigController& pig, const Template& source, std::string_view holderId, Vector3 localPosition,
                Vector3 localEulerAngles, Vector3 localScale);
Ref<Node> Spawn(Ref<Node> holder, const Template& source, Vector3 localPosition = VectorZero,
                Vector3 localEulerAngles = VectorZero, Vector3 localScale = VectorOne);

} // namespace PigAttachmentSpawner
} // namespace Vostrelin
