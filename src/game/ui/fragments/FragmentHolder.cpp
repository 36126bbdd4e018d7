/*
 * Matches fragment kinds to the roots of a screen and announces the holder to the fragment service
 * as it comes and goes.
 */
#include "game/ui/fragments/FragmentHolder.h"

#include "game/common/Collections.h"
#include "game/ui/fragments/Fragment.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

REGISTER_COMPONENT(FragmentRoot);
REGISTER_COMPONENT(FragmentHolder);

void FragmentRoot::Describe(Fields& f) {
    f.Optional("_root", _root);
    f("_supportedFragments", _supportedFragments);
}

bool FragmentRoot::SupportsFragment(FragmentId id) const {
    return Contains(_supportedFragments, id);
}

void FragmentRoot::BindFragment(Fragment& fragment) const {
    fragment.GetNode().SetParent(Root(), Keep::LocalPose);
}

void FragmentHolder::Describe(Fields& f) {
    f("_roots", _roots);
}

Ref<FragmentRoot> FragmentHolder::FindRootForFragment(FragmentId id) const {
    // The first root in list order that supports the kind wins.
    for (const Ref<FragmentRoot>& root : _roots)
        if (root->SupportsFragment(id)) return root;
    return {};
}

void FragmentHolder::Construct() {
    // Covers a holder enabled before its service was injected. If OnEnable has already registered
    // it, the service ignores this second call.
    _fragmentService->RegisterHolder(*this);
}

void FragmentHolder::OnEnable() {
    if (_fragmentService) _fragmentService->RegisterHolder(*this, true);
}

void FragmentHolder::OnDisable() {
    if (_fragmentService) _fragmentService->UnregisterHolder(*this);
}

} // namespace Vostrelin
