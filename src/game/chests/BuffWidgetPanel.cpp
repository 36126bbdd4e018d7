#include "game/chests/BuffWidgetPanel.h"

#include "game/chests/BuffService.h"
#include "game/chests/BuffWidget.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffWidgetPanel);

void BuffWidgetPanel::Construct() {
    for (const auto& [type, remaining] : _buffService->ActiveBuffs())
        Show(type, remaining);
    _buffService->OnTimeChanged.Subscribe(this, &BuffWidgetPanel::Show);
    _buffService->OnBuffDeactivated.Subscribe(this, &BuffWidgetPanel::Remove);
}

void BuffWidgetPanel::Show(BuffType type, TimeSpan remaining) {
    Ref<BuffWidget>& widget = _activeWidgets[type];
    if (!widget) {
        const BuffEntry* entry = _buffService->Config().GetEntry(type);
        if (!entry) return;
        widget = Instantiate<BuffWidget>(entry->WidgetPrefab, GetNode());
        widget->SetIcon(entry->Icon);
    }
    widget->SetTime(remaining);
}

void BuffWidgetPanel::Remove(BuffType type) {
    if (const auto entry = _activeWidgets.extract(type)) entry.mapped()->GetNode().Destroy();
}

} // namespace Vostrelin
