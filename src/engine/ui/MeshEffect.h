#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

/// Alters the mesh of the graphic on its node each time that mesh is rebuilt.
class MeshEffect : public UiComponent {
public:
    virtual void ModifyMesh(UiMesh& mesh) = 0;

protected:
    void MarkMeshDirty() const;

    void OnEnable() override { MarkMeshDirty(); }
    void OnDisable() override { MarkMeshDirty(); }
};

} // namespace Engine
