#pragma once

#include "game/ui/popups/PopupController.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class FragmentService;
class FreeResourcesService;
class TamagochiFreeResourceFragment;
class TamagochiRubiesFoodFragment;

/// The two ways to more food, each shown while it is open. Food for rubies is a fragment of its slot.
class TamagochiFoodPopupView final : public PopupView {
public:
    void Setup(bool freeAvailable, bool rubiesAvailable);
    TamagochiFreeResourceFragment& Free() const { return *_free; }

    void Describe(Fields& f) override;

private:
    Ref<TamagochiFreeResourceFragment> _free;
    Ref<Node> _freeSlot;
    Ref<Node> _rubiesSlot;
};

/// Food for free, for a video or for rubies. It closes once food is had, or the shop is asked for.
class TamagochiFoodPopup final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;

    Ref<TamagochiRubiesFoodFragment> Rubies() const;

    Injected<FragmentService> _fragments{*this};
    Injected<FreeResourcesService> _freeResources{*this};
};

} // namespace Vostrelin
