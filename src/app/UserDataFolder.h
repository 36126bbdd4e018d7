#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace App {

/// The user's folder for the data of programs, where each of ours keeps a folder of its own by default. A setting
/// that is not a whole path counts as none, and without a home in the environment the account's own is taken, so
/// that the folder never depends on the directory a program was started in.
inline std::filesystem::path UserDataFolder() {
    const auto whole = [](const char* path) { return path && std::filesystem::path(path).is_absolute(); };
    if (const char* data = std::getenv("XDG_DATA_HOME"); whole(data)) return data;
    const char* home = std::getenv("HOME");
    if (!whole(home))
        if (const passwd* account = getpwuid(getuid())) home = account->pw_dir;
    return std::filesystem::path(whole(home) ? home : "/tmp") / ".local/share";
}

/// Where the game keeps a player's progress when no --data-dir is given.
inline std::filesystem::path GameDataFolder() {
    return UserDataFolder() / "snoutly";
}

/// Where the server keeps what players send when no --data-dir is given: beside the game's folder, whatever the
/// folder the server was started in.
inline std::filesystem::path ServerDataFolder() {
    return UserDataFolder() / "snoutly-server";
}

} // namespace App
