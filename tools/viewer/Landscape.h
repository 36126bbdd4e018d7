#pragma once

#include <string_view>

namespace Tools {

/// What the viewer calls the landscape.
inline constexpr std::string_view LandscapePath = "landscape";

/// Builds a wooded valley with a main camera, as heavy as a city may be: a fixed scene by which to judge the
/// renderer's look and speed.
void BuildLandscape();

} // namespace Tools
