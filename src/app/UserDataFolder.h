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

} // namespace App
