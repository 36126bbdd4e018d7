#pragma once

#include <cstdlib>
#include <filesystem>

namespace App {

/// The user's folder for the data of programs, where each of ours keeps a folder of its own by default.
inline std::filesystem::path UserDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return data;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share";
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
