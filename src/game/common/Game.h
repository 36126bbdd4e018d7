#pragma once

// What nearly every game file needs: objects, events, flows, fields, components and services.

#include "engine/async/Waits.h"
#include "engine/content/Content.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/scene/Container.h"

namespace Vostrelin {
using namespace Engine;
}
