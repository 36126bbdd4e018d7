#include "game/chests/BuffWidgetPanel.h"

#include "game/chests/BuffService.h"
#include "game/chests/BuffWidget.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffWidgetPanel);

void BuffWidgetPanel::Construct() {
    for (const auto& [type, remaining] : _buffService->ActiveBuffs())
        Create(type);
    _buffService->OnBuffActivated.Subscribe(this, &BuffWidgetPanel::Create);
    _buffService->OnTimeChanged.Subscribe(this, &BuffWidgetPanel::Show);
    _buffService->OnBuffDeactivated.Subscribe(this, &BuffWidgetPanel::Remove);
}

void BuffWidgetPanel::Create(BuffType type) {
    // An extension keeps the widget, which follows the booster's time.
    if (_activeWidgets.contains(type)) return;
    const BuffEntry* entry = _buffService->Config().GetEntry(type);
    if (!entry) return;
    if (!entry->WidgetPrefab) return Log::Warning("[BuffWidgetPanel] No widget template for {}", EnumName(type));
    const Ref<BuffWidget> widget = Instantiate<BuffWidget>(entry->WidgetPrefab, GetNode());
    widget->SetIcon(entry->Icon);
    _activeWidgets.emplace(type, widget);
    const auto running = _buffService->ActiveBuffs().find(type);
    widget->SetTime(running == _buffService->ActiveBuffs().end() ? TimeSpan::Zero() : running->second);
}

void BuffWidgetPanel::Show(BuffType type, TimeSpan remaining) {
    if (const auto found = _activeWidgets.find(type); found != _activeWidgets.end()) found->second->SetTime(remaining);
}

void BuffWidgetPanel::Remove(BuffType type) {
    if (const auto entry = _activeWidgets.extract(type)) entry.mapped()->GetNode().Destroy();
}

} // namespace Vostrelin
