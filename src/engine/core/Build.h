#pragma once

#include <filesystem>
#include <string_view>

/// Facts fixed when the programs were built.
namespace Engine::Build {

std::string_view Version();
std::filesystem::path SourceDir();

} // namespace Engine::Build
