#include "engine/render/Environment.h"

#include "engine/render/Rendering.h"

namespace Engine {

REGISTER_COMPONENT(Environment);

void Environment::OnEnable() {
    _replaced = std::exchange(Rendering::Settings().atmosphere, _atmosphere);
}

void Environment::OnDisable() {
    Rendering::Settings().atmosphere = _replaced;
}

} // namespace Engine
