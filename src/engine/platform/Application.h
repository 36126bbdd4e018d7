#pragma once

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Engine {

/// The program as the operating system sees it: focus, pause, quitting, clipboard, links and device facts.
class Application final : public System {
public:
    static Application& Current() { return GetSystem<Application>(); }

    /// Raised with true when the window is minimised or closed, and with false when it comes back.
    Event<bool> OnPause;
    Event<bool> OnFocus;
    /// Raised once before an orderly shutdown, after `OnPause`.
    Event<> OnQuitting;

    bool IsPaused() const { return _paused; }
    bool HasFocus() const { return _focused; }
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    /// Whether frames go on while the window is out of focus; on by default.
    bool RunsInBackground() const { return _runInBackground; }
    void SetRunInBackground(bool run) { _runInBackground = run; }
    /// Whether the host runs frames now: not while paused, nor out of focus unless the game runs in the background.
    bool RunsFrames() const { return !_paused && (_focused || _runInBackground); }

    /// Asks the host to end the game after this frame.
    void Quit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }
    /// Ends the game after this frame for a fault that leaves no way on, such as broken content; the host tells the
    /// player `why`. The first reason stands.
    void Fail(std::string why);
    /// The same for a fault thrown: its message, or, when the disk is full, what the player can do about it, since the
    /// file that the disk refused is no business of theirs.
    void Fail(const std::exception& error);
    /// The disk has no room left for what was written to it.
    static bool IsFullDisk(const std::error_code& code);
    /// What a player is told when a full disk ends the start: nothing was lost, and what to do.
    static std::string FullDiskText(const std::filesystem::path& dataDir);
    /// Empty unless the game has failed.
    const std::string& Failure() const { return _failure; }
    /// Work that an orderly end waits for, such as a last write to a server: after `OnQuitting`, the host runs frames
    /// until every condition holds, for a few seconds at most.
    void DelayQuitUntil(std::function<bool()> finished) { _quitDelays.push_back(std::move(finished)); }
    bool MayQuitNow() const;

    /// Never above `Runtime::MaxFrameRate`; 0 or less means that cap.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond);

    std::string Clipboard() const;
    void SetClipboard(std::string text);

    /// Hands an http, https or mailto link to the desktop, without a shell. Others are refused with a warning.
    void OpenUrl(const std::string& url);
    /// The links opened so far.
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

    static std::string Version();
    static int SystemMemoryMb();
    /// The maker's name for the machine, or the name of the platform where it gives none.
    static std::string DeviceModel();
    /// The user's locale, such as "en_US".
    static std::string Locale();

private:
    bool _paused = false;
    bool _focused = true;
    bool _runInBackground = true;
    bool _quitRequested = false;
    std::string _failure;
    int _targetFrameRate = Runtime::MaxFrameRate;
    std::string _clipboard;
    std::vector<std::string> _openedUrls;
    std::vector<std::function<bool()>> _quitDelays;
};

} // namespace Engine
