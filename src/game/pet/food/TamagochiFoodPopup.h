#pragma once

#include "game/ui/popups/PopupController.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class FeatureUnlockService;
class FreeResourcesService;
class TamagochiFreeResourceFragment;
class TamagochiRubiesFoodFragment;

/// The two ways to more food, each shown while it is open.
class TamagochiFoodPopupView final : public PopupView {
public:
    void Setup(bool freeAvailable, bool rubiesAvailable);
    TamagochiFreeResourceFragment& Free() const { return *_free; }
    TamagochiRubiesFoodFragment& Rubies() const { return *_rubies; }

    void Describe(Fields& f) override;

private:
    Ref<TamagochiFreeResourceFragment> _free;
    Ref<TamagochiRubiesFoodFragment> _rubies;
    Ref<Node> _freeSlot;
    Ref<Node> _rubiesSlot;
};

/// Food for free, for a video or for rubies. It closes once food is had, or the shop is asked for.
class TamagochiFoodPopup final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;

    Injected<FeatureUnlockService> _features{*this};
    Injected<FreeResourcesService> _freeResources{*this};
};

} // namespace Vostrelin
