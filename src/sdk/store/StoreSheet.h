#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "sdk/store/IStore.h"

namespace Sdk {

/// The store's own sheet over the game: the product, its price, Buy and Cancel.
class StoreSheet final : public Engine::Component {
public:
    enum class Choice { None, Buy, Cancel };

    void Begin(const StoreProduct& product);
    Choice Chosen() const { return _choice; }
    /// While the store makes up its mind.
    void ShowBusy();
    /// The back key: Cancel, unless Buy came first.
    void AnswerBack();

    void Describe(Engine::Fields& f) override;

private:
    void Choose(Choice choice);

    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _price;
    Engine::Ref<Engine::Button> _buyButton;
    Engine::Ref<Engine::Button> _cancelButton;
    Engine::Ref<Engine::Node> _busy;
    Choice _choice = Choice::None;
};

} // namespace Sdk
