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
    /// A sub-category that names its own items; the document's are then not used.
    virtual std::optional<std::vector<ShopItemPtr>> GenerateItems() { return std::nullopt; }
    Node& ItemsRoot() { return _itemsRoot ? *_itemsRoot : GetNode(); }
    void Describe(Fields& f) override { f.Optional("_itemsRoot", _itemsRoot); }

protected:
    /// Warns and gives null when the info is of another class.
    template <class TInfo>
    const TInfo* Expect(const std::shared_ptr<NewShopSubCategoryInfo>& info) const {
        const NewShopSubCategoryInfo* given = info.get();
        const auto* typed = dynamic_cast<const TInfo*>(given);
        if (!typed)
            Log::Warning("[NewShop] SubCategory {} expected {} but received {}. Using defaults.",
                         TypeName(typeid(*this)), TypeName<TInfo>(), given ? TypeName(typeid(*given)) : "nothing");
        return typed;
    }

private:
    Ref<Node> _itemsRoot;
};

/// A grid of cards, small or thin.
class NewShopGridSubCategory final : public NewShopSubCategoryBase {
public:
    void Setup(const std::shared_ptr<NewShopSubCategoryInfo>& info) override;
    void Describe(Fields& f) override;

private:
    Ref<GridLayoutGroup> _gridLayout;
};

/// A column of long cards.
class NewShopLongElementsGroupSubCategory final : public NewShopSubCategoryBase {
public:
    void Setup(const std::shared_ptr<NewShopSubCategoryInfo>& info) override;
    void Describe(Fields& f) override;

private:
    Ref<LinearLayoutGroup> _layoutGroup;
};

/// One card for each shop entry of the free resources.
class ShopFreeResourcesSubCategory final : public NewShopSubCategoryBase {
public:
    void Setup(const std::shared_ptr<NewShopSubCategoryInfo>& info) override;
    std::optional<std::vector<ShopItemPtr>> GenerateItems() override;
    IconData ResolveIcon(const std::string& uniqueId) const;
    void Describe(Fields& f) override;

private:
    Ref<GridLayoutGroup> _gridLayout;
    Injected<FreeResourcesService> _free{*this};
};

} // namespace Vostrelin
