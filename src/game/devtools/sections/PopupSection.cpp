#include "game/devtools/popups/TestPopups.h"
#include "game/devtools/popups/TestShopPopup.h"
#include "game/devtools/popups/UiKitPopup.h"
#include "game/devtools/sections/Sections.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

Task<> LogResultAsync(ResultPopupHandle<bool> handle, std::string prefix) {
    const bool result = co_await handle.Result();
    Log::Info("[PopupTest] {}{}", prefix, result ? "OK" : "Cancel");
}

} // namespace

DebugSection& PopupDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Popups");
    const auto popups = [cheats] { return Ready(cheats) ? cheats->Popups() : nullptr; };
    section.AddButton("Schedule Test1", [popups] {
        if (PopupService* service = popups()) service->ShowScheduled<TestPopup1>();
    });
    section.AddButton("Open Test1 Modal", [popups] {
        if (PopupService* service = popups()) service->ShowModal<TestPopup1>();
    });
    section.AddButton("Schedule Test2", [popups] {
        if (PopupService* service = popups()) service->ShowScheduled<TestPopup2>();
    });
    section.AddButton("Open Test2 Modal", [popups] {
        if (PopupService* service = popups()) service->ShowModal<TestPopup2>();
    });
    section.AddButton("Schedule Test3 (Ok/Cancel)", [popups] {
        if (PopupService* service = popups())
            LogResultAsync(service->ShowScheduled<TestPopup3>(), "Scheduled TestPopup3 result: ").Forget();
    });
    section.AddButton("Open Test3 Modal (Ok/Cancel)", [popups] {
        if (PopupService* service = popups())
            LogResultAsync(service->ShowModal<TestPopup3>(), "Modal TestPopup3 result: ").Forget();
    });
    section.AddButton("Schedule Shop", [popups] {
        if (PopupService* service = popups()) service->ShowScheduled<ShopPopup>();
    });
    section.AddButton("Open UI Kit", [popups] {
        if (PopupService* service = popups()) service->ShowModal<UiKitPopup>();
    });
    return section;
}

} // namespace Vostrelin
