/*
 * Keeps the program's pause, focus, quit and failure state, and reaches the desktop and the
 * machine's facts through SDL and the system. Pausing and focusing raise their events only on a
 * change, while failing merely records a reason and asks to quit, which the host acts on after the
 * frame. Clipboard text and opened links are also kept in memory, so a run that is not interactive
 * can still read them back.
 */
#include "engine/platform/Application.h"

#include "engine/core/Build.h"

#include <SDL.h>

#include <cctype>
#include <fstream>

namespace Engine {
namespace {

/// Scripts and tests must not touch the desktop's clipboard or start its browser.
bool OwnsDesktop() {
    return Runtime::Current().Options().interactive;
}

} // namespace

void Application::Fail(std::string why) {
    if (_failure.empty()) _failure = std::move(why);
    Quit();
}

void Application::Fail(const std::exception& error) {
    const auto* refused = dynamic_cast<const std::system_error*>(&error);
    Fail(refused && IsFullDisk(refused->code()) ? FullDiskText(Runtime::Current().Options().dataDir)
                                                : std::string(error.what()));
}

bool Application::IsFullDisk(const std::error_code& code) {
    // The number counts only together with its category: another category may use the same value
    // for something unrelated.
    const int value = code.value();
    return (code.category() == std::generic_category() || code.category() == std::system_category()) &&
           (value == ENOSPC || value == EFBIG || value == EDQUOT);
}

std::string Application::FullDiskText(const std::filesystem::path& dataDir) {
    return fmt::format("The disk is full: the game cannot write its data in {}. Nothing was lost, and your progress is "
                       "as it was. Free some space, and start the game again.",
                       dataDir.string());
}

void Application::SetPaused(bool paused) {
    // The new state is stored before the event is raised, so a listener that asks IsPaused() sees
    // it.
    if (std::exchange(_paused, paused) != paused) OnPause.Raise(paused);
}

void Application::SetFocused(bool focused) {
    if (std::exchange(_focused, focused) != focused) OnFocus.Raise(focused);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = framesPerSecond > 0 ? std::min(framesPerSecond, Runtime::MaxFrameRate) : Runtime::MaxFrameRate;
}

std::string Application::Clipboard() const {
    if (!OwnsDesktop()) return _clipboard;
    // SDL allocates this text, so it goes back through SDL_free once the result has been copied.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void Application::SetClipboard(std::string text) {
    _clipboard = std::move(text);
    if (OwnsDesktop()) SDL_SetClipboardText(_clipboard.c_str());
}

void Application::OpenUrl(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://") && !url.starts_with("mailto:"))
        return Log::Warning("[Application] Refused to open '{}': not a web or mail link.", url);
    // Noted before the desktop is asked, so a link stays listed even when opening it fails.
    _openedUrls.push_back(url);
    if (OwnsDesktop() && SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("[Application] Could not open '{}': {}", url, SDL_GetError());
}

std::string Application::Version() {
    return std::string(Build::Version());
}

int Application::SystemMemoryMb() {
    return SDL_GetSystemRAM();
}

std::string Application::DeviceModel() {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    std::getline(file, model);
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
    while (!model.empty() && std::isspace(static_cast<unsigned char>(model.back())))
        model.pop_back();
    return model.empty() ? std::string(SDL_GetPlatform()) : model;
}

std::string Application::Locale() {
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locale(SDL_GetPreferredLocales(), &SDL_free);
    if (!locale || !locale->language || std::string_view(locale->language) == "C") return "en_US";
    // Only the first preferred locale is used: "de" with "AT" gives "de_AT", and "de" alone stays
    // "de".
    return locale->country ? fmt::format("{}_{}", locale->language, locale->country) : locale->language;
}

bool Application::MayQuitNow() const {
    // True when nothing was registered; the first unfinished condition ends the check.
    return std::ranges::all_of(_quitDelays, [](const auto& finished) { return finished(); });
}

} // namespace Engine
