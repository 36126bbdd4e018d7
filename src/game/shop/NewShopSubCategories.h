#pragma once

#include "game/shop/NewShopConfig.h"

namespace Engine {
class GridLayoutGroup;
class LinearLayoutGroup;
class Text;
} // namespace Engine

namespace Vostrelin {

class FreeResourcesService;

/// A category's frame: its title, and where its sub-categories go.
class NewShopCategoryRoot final : public Component {
public:
    void Setup(const std::string& name);
    Node& SubCategoryRoot() { return _subCategoryRoot ? *_subCategoryRoot : GetNode(); }
    void Describe(Fields& f) override;

private:
    Ref<Text> _titleLabel;
    Ref<Node> _subCategoryRoot;
};

/// A layout of items within a category.
class NewShopSubCategoryBase : public Component {
public:
    virtual void Setup(const std::shared_ptr<NewShopSubCategoryInfo>& info) = 0;
    Node& ItemsRoot() { return _itemsRoot ? *_itemsRoot : GetNode(); }
    void Describe(Fields& f) override { f.Optional("_itemsRoot", _itemsRoot); }

private:
    Ref<Node> _itemsRoot;
};

/// A sub-category that names its own items; the document's are then not used.
class INewShopSelfPopulatingSubCategory {
public:
    virtual ~INewShopSelfPopulatingSubCategory() = default;
    virtual std::vector<ShopItemPtr> GenerateItems() = 0;
};

/// A sub-category that reads one class of info, and falls back on its defaults, with a warning, when given another.
template <class TInfo>
class NewShopSubCategory : public NewShopSubCategoryBase {
public:
    void Setup(const std::shared_ptr<NewShopSubCategoryInfo>& info) final {
        if (auto typed = std::dynamic_pointer_cast<TInfo>(info)) return Setup(typed);
        const NewShopSubCategoryInfo* given = info.get();
        Log::Warning("[NewShop] SubCategory {} expected {} but received {}. Using defaults.", TypeName(typeid(*this)),
                     TypeName<TInfo>(), given ? TypeName(typeid(*given)) : "nothing");
        SetupDefaults();
    }

protected:
    virtual void Setup(const std::shared_ptr<TInfo>& info) = 0;
    virtual void SetupDefaults() {}
};

/// A grid of small cards.
class NewShopGridSubCategory final : public NewShopSubCategory<NewShopGridSubCategoryInfo> {
public:
    using NewShopSubCategory::Setup;
    void Describe(Fields& f) override;

private:
    void Setup(const std::shared_ptr<NewShopGridSubCategoryInfo>& info) override;

    Ref<GridLayoutGroup> _gridLayout;
};

/// A grid of thin cards.
class NewShopThinElementsGripSubCategory final : public NewShopSubCategory<NewShopThinElementsGridSubcategoryInfo> {
public:
    using NewShopSubCategory::Setup;
    void Describe(Fields& f) override;

private:
    void Setup(const std::shared_ptr<NewShopThinElementsGridSubcategoryInfo>& info) override;

    Ref<GridLayoutGroup> _gridLayout;
};

/// A column of long cards.
class NewShopLongElementsGroupSubCategory final : public NewShopSubCategory<NewShopLongElementsSubCategoryInfo> {
public:
    using NewShopSubCategory::Setup;
    void Describe(Fields& f) override;

private:
    void Setup(const std::shared_ptr<NewShopLongElementsSubCategoryInfo>& info) override;

    Ref<LinearLayoutGroup> _layoutGroup;
};

/// One card for each shop entry of the free resources.
class ShopFreeResourcesSubCategory final : public NewShopSubCategory<ShopFreeResourcesSubCategoryInfo>,
                                           public INewShopSelfPopulatingSubCategory {
public:
    using NewShopSubCategory::Setup;
    std::vector<ShopItemPtr> GenerateItems() override;
    IconData ResolveIcon(const std::string& uniqueId) const;
    void Describe(Fields& f) override;

private:
    void Setup(const std::shared_ptr<ShopFreeResourcesSubCategoryInfo>& info) override;

    Ref<GridLayoutGroup> _gridLayout;
    Injected<FreeResourcesService> _free{*this};
};

} // namespace Vostrelin
