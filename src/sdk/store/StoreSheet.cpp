#include "sdk/store/StoreSheet.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/scene/Node.h"

namespace Sdk {

using namespace Engine;

namespace {

/// The back key is the sheet's while it is up, as a phone's store sheet keeps it: it cancels the sheet, or does
/// nothing once the store is at work, and never reaches the game's popups and screens behind the sheet.
struct StoreSheetBackKey final : System {
    Ref<StoreSheet> sheet;

    void Run(Phase phase) override {
        if (phase != Phase::Input || !sheet || !Input::BackPressed()) return;
        Input::TakeBack();
        sheet->AnswerBack();
    }
};

} // namespace

REGISTER_COMPONENT(StoreSheet);

void StoreSheet::Describe(Fields& f) {
    f("_title", _title);
    f("_price", _price);
    f("_buyButton", _buyButton);
    f("_cancelButton", _cancelButton);
    f("_busy", _busy);
}

void StoreSheet::Begin(const StoreProduct& product) {
    _title->SetText(product.title);
    _price->SetText(product.priceLabel);
    _busy->SetActive(false);
    _buyButton->clicked.Subscribe(this, [this] { Choose(Choice::Buy); });
    _cancelButton->clicked.Subscribe(this, [this] { Choose(Choice::Cancel); });
    GetSystem<StoreSheetBackKey>().sheet = Ref<StoreSheet>(this);
}

void StoreSheet::AnswerBack() {
    Choose(Choice::Cancel);
}

void StoreSheet::Choose(Choice choice) {
    if (_choice == Choice::None) _choice = choice;
}

void StoreSheet::ShowBusy() {
    _buyButton->SetInteractable(false);
    _cancelButton->SetInteractable(false);
    _busy->SetActive(true);
}

} // namespace Sdk
