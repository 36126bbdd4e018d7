/*
 * Returns the version and source folder that macros set at compile time.
 */
#include "engine/core/Build.h"

namespace Engine::Build {

std::string_view Version() {
    return SNOUTLY_VERSION;
}

std::filesystem::path SourceDir() {
    return SNOUTLY_SOURCE_DIR;
}

} // namespace Engine::Build
