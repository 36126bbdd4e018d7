/*
 * Finds the node that a holder id stands for and hangs a new instance of a template there. The
 * overload that takes a pig only resolves the holder, then hands over to the one that takes a
 * node.
 */
#include "game/flight/body/outfit/PigAttachmentSpawner.h"

#include "game/flight/PigController.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin::PigAttachmentSpawner {

Ref<Node> ResolveHolder(const PigController& pig, std::string_view holderId) {
    // Once there is a skin its answer is final, even when null: the pig does not step in.
    if (pig.SkinRefs()) return pig.SkinRefs()->GetPropHolderById(holderId);
    return holderId.empty() ? &pig.GetNode() : nullptr;
}

Ref<Node> Spawn(const PigController& pig, const Template& source, std::string_view holderId, Vector3 localPosition,
                Vector3 localEulerAngles, Vector3 localScale) {
    return Spawn(ResolveHolder(pig, holderId), source, localPosition, localEulerAngles, localScale);
}

Ref<Node> Spawn(Ref<Node> holder, const Template& source, Vector3 localPosition, Vector3 localEulerAngles,
                Vector3 localScale) {
    if (!holder || !source) return {};
    const Ref<Node> instance = Instantiate(source, holder);
    instance->SetLocalPosition(localPosition);
    instance->SetLocalEulerAngles(localEulerAngles);
    instance->SetLocalScale(localScale);
    return instance;
}

} // namespace Vostrelin::PigAttachmentSpawner
