#pragma once

#include <string>
#include <string_view>

/// The one source of remote-config texts.
namespace Vostrelin::FallbackRemoteConfigProvider {

/// The key's document from the frozen settings (before the freeze, the service's latest answer), else from the
/// fallback, else "{}". Documents are never merged.
std::string GetJson(std::string_view key);
/// The game's own document of the key, or "{}": what stands in for a session's document that cannot be read.
std::string BuiltInJson(std::string_view key);
/// Where the session's documents come from, such as "RemoteConfigCache.json".
std::string SourceName();

} // namespace Vostrelin::FallbackRemoteConfigProvider
