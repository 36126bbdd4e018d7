/*
 * Mirrors the running boosters as widgets. `Construct` first builds those already running, then
 * follows the service's two events. The map, keyed by type, holds at most one widget per booster
 * and decides whether an event has anything to do.
 */
#include "game/chests/BuffWidgetPanel.h"

#include "game/chests/BuffService.h"
#include "game/chests/BuffWidget.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffWidgetPanel);

void BuffWidgetPanel::Construct() {
    for (const BuffModel* model : _buffService->ActiveBuffs())
        Create(model->Type());
    _buffService->OnBuffActivated.Subscribe(this, &BuffWidgetPanel::Create);
    _buffService->OnBuffDeactivated.Subscribe(this, &BuffWidgetPanel::Remove);
}

void BuffWidgetPanel::Create(BuffType type) {
    // An extension keeps the widget, which follows the booster's time.
    if (_activeWidgets.contains(type)) return;
    const BuffEntry* entry = _buffService->Config().GetEntry(type);
    BuffModel* model = _buffService->GetModel(type);
    // Without an entry or a model there is nothing to draw or follow, so the booster runs without
    // a widget.
    if (!entry || !model) return;
    if (!entry->WidgetPrefab) return Log::Warning("[BuffWidgetPanel] No widget template for {}", EnumName(type));
    const Ref<BuffWidget> widget = Instantiate<BuffWidget>(entry->WidgetPrefab, GetNode());
    widget->SetIcon(entry->Icon);
    _activeWidgets.emplace(type, widget);
    widget->Bind(*model);
}

void BuffWidgetPanel::Remove(BuffType type) {
    // `extract` yields an empty handle when the booster never got a widget, so its end is then
    // ignored.
    if (const auto entry = _activeWidgets.extract(type)) entry.mapped()->GetNode().Destroy();
}

} // namespace Vostrelin
