#pragma once

#include <string>
#include <string_view>

/// The one source of remote-config texts.
namespace Vostrelin::FallbackRemoteConfigProvider {

/// The key's document from the frozen settings (before the freeze, the service's latest answer), else from the
/// fallback, else "{}". Documents are never merged.
std::string GetJson(std::string_view key);

} // namespace Vostrelin::FallbackRemoteConfigProvider
