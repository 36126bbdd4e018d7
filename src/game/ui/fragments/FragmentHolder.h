#pragma once

#include "game/ui/fragments/FragmentsConfig.h"

namespace Vostrelin {

class Fragment;
class FragmentService;

/// A slot of a screen: fragments of the listed kinds become children of its root, its own node unless it names another.
class FragmentRoot : public Component {
public:
    Node& Root() const { return _root ? *_root : GetNode(); }
    const std::vector<FragmentId>& SupportedFragments() const { return _supportedFragments; }
    bool SupportsFragment(FragmentId id) const;
    void BindFragment(Fragment& fragment) const;
    void Describe(Fields& f) override;

private:
    Ref<Node> _root;
    std::vector<FragmentId> _supportedFragments;
};

/// Offers a screen's slots to the fragment service for as long as it is enabled.
class FragmentHolder : public Component {
public:
    const std::vector<Ref<FragmentRoot>>& Roots() const { return _roots; }
    Ref<FragmentRoot> FindRootForFragment(FragmentId id) const;
    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Ref<FragmentRoot>> _roots;
    Injected<FragmentService> _fragmentService{*this};
};

} // namespace Vostrelin
