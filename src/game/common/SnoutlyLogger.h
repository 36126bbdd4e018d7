#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

/// Writes to the engine's log with the calling file's name in front: "[TutorialService] message".
namespace Vostrelin::SnoutlyLogger {

void Log(std::string_view message, std::source_location caller = std::source_location::current());
void LogWarning(std::string_view message, std::source_location caller = std::source_location::current());
void LogError(std::string_view message, std::source_location caller = std::source_location::current());
/// Without a tag.
void LogException(const std::exception& exception);

/// The file's name without its folders and its extension.
std::string_view TagOf(std::string_view path);

} // namespace Vostrelin::SnoutlyLogger
