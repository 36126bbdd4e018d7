/*
 * Shows a few interface widgets with sample data. On each show the controller has its view fill
 * the player card and scatter the stars once; after that the view answers its button and links by
 * itself. OnCreate must run before Scatter, since it ties the burst to the stars' node.
 */
#include "game/devtools/popups/UiKitPopup.h"

#include "engine/ui/controls/Button.h"
#include "game/ui/locator/WidgetLocator.h"
#include "game/ui/locator/Widgets.h"
#include "game/ui/widgets/StarsRandomPositionInCircle.h"
#include "game/ui/widgets/TextLinkHandler.h"

namespace Vostrelin {

REGISTER_COMPONENT(UiKitPopup);
REGISTER_COMPONENT(UiKitPopupView);

void UiKitPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_card", _card);
    f("_stars", _stars);
    f("_burst", _burst);
    f("_scatterButton", _scatterButton);
    f("_links", _links);
    f("_linkLabel", _linkLabel);
}

void UiKitPopupView::OnCreate() {
    PopupView::OnCreate();
    _burst.Initialize(_stars->GetNode());
    _scatterButton->clicked.Subscribe(this, &UiKitPopupView::Scatter);
    _links->OnClickedOnLinkEvent.Subscribe(this, &UiKitPopupView::OnLink);
}

void UiKitPopupView::FillCard() {
    WidgetsModelsContainer models;
    models.AddSimple<AvatarWidget>(Sprite("🐷"));
    models.AddSimple<NicknameWidget>(std::string("Sir Oinksalot"));
    models.AddSimple<LevelWidget>(std::string("12"));
    models.AddSimple<ReputationWidget>(std::vector<std::string>{"1 250", "feet"});
    // The title takes two models of different types, a style here and its text in the next line.
    models.AddSimple<TitleWidget>(TitleWidget::Style{._material = {.outline = 0.12f}, ._color = Palette::Gold});
    models.AddSimple<TitleWidget>(std::string("CHAMPION"));
    models.AddSimple<PlayerLabelWidget>(true);
    _card->SetWidgetsModels(models);
}

void UiKitPopupView::Scatter() {
    _stars->PlaceRandomStars();
    // Played after the stars have their new places. Nobody awaits it, so the node's destroy token
    // is what ends it when the view goes away.
    _burst.PlayAnimation(GetNode().DestroyToken()).Forget();
}

void UiKitPopupView::OnLink(const std::string& id) {
    _lastLink = id;
    _linkLabel->SetText("Tapped: " + id);
    Log::Info("[UiKitPopup] Link tapped: {}", id);
}

Task<> UiKitPopup::OnShow(CancellationToken) {
    UiKitPopupView& view = GetView<UiKitPopupView>();
    view.FillCard();
    view.Scatter();
    return {};
}

} // namespace Vostrelin
