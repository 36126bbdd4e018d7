/*
 * Passes messages to the engine's log, tagged with the caller's file name, which the defaulted
 * `source_location` argument captures at the call.
 */
#include "game/common/SnoutlyLogger.h"

#include "engine/core/Log.h"

namespace Vostrelin::SnoutlyLogger {

void Log(std::string_view message, std::source_location caller) {
    Engine::Log::Info("[{}] {}", TagOf(caller.file_name()), message);
}

void LogWarning(std::string_view message, std::source_location caller) {
    Engine::Log::Warning("[{}] {}", TagOf(caller.file_name()), message);
}

void LogError(std::string_view message, std::source_location caller) {
    Engine::Log::Error("[{}] {}", TagOf(caller.file_name()), message);
}

void LogException(const std::exception& exception) {
    Engine::Log::Exception(exception);
}

std::string_view TagOf(std::string_view path) {
    // With no separator, `npos + 1` wraps to 0 and the whole path is kept; "a/Foo.cpp" gives
    // "Foo".
    const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

} // namespace Vostrelin::SnoutlyLogger
