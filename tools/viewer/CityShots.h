#pragma once

#include "tools/viewer/Viewer.h"

namespace Tools {

/// A sheet of a city: its start from three sides, then the course as a flying pig's camera sees it, each with its
/// triangle count. With `--from`, one picture from that point in course coordinates (x, height, z), and what costs most
/// in it.
Engine::Bitmap DrawCity(const ViewRequest& request);

} // namespace Tools
