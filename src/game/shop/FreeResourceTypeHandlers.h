#pragma once

#include "game/shop/FreeResourcesService.h"

namespace Vostrelin {

class FragmentService;

/// The shop's free resources, whose badge stands in the lobby while one of them is open.
class ShopFreeResourceTypeHandler final : public IFreeResourceTypeHandler {
public:
    ShopFreeResourceTypeHandler(RvConfigHolder& rvConfig, FragmentService& fragments)
        : _rvConfig(rvConfig), _fragments(fragments) {}

    FreeResourceType Type() const override { return FreeResourceType::Shop; }
    std::vector<std::string> GetUniqueIds() const override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    RvConfigHolder& _rvConfig;
    FragmentService& _fragments;
};

/// The pet's food. Its widget is the pet screen's, so this only tells whether the kind is open.
class TamagochiFoodFreeResourceTypeHandler final : public IFreeResourceTypeHandler {
public:
    static constexpr char UniqueId[] = "TamagochiFood";

    FreeResourceType Type() const override { return FreeResourceType::Tamagochi; }
    std::vector<std::string> GetUniqueIds() const override { return {UniqueId}; }
};

} // namespace Vostrelin
