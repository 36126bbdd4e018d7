#pragma once

#include "engine/async/Task.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Component.h"

#include <array>
#include <vector>

namespace Engine {

/// Owns the root nodes, calls the components' updates and carries out destruction.
class Scene final : public System {
public:
    static Scene& Current() { return GetSystem<Scene>(); }

    const std::vector<std::shared_ptr<Node>>& Roots() const { return _roots; }
    /// The first active node with that name.
    Ref<Node> Find(std::string_view name) const;

    template <class T>
    T* FindFirst(Search search = Search::ActiveOnly) const {
        for (const auto& root : _roots)
            if (T* found = root->GetInChildren<T>(search)) return found;
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindAll(Search search = Search::ActiveOnly) const {
        std::vector<T*> all;
        for (const auto& root : _roots)
            for (T* found : root->GetAllInChildren<T>(search))
                all.push_back(found);
        return all;
    }

    /// Adds a scene template beside what is loaded, in the next frame. Destroying its root unloads it.
    Task<Ref<Node>> LoadAsync(std::string path, CancellationToken ct = {});

    /// Destroys every node at once.
    void Clear();

    /// Changes whenever a node is added, removed, moved in the tree, activated or deactivated.
    uint64_t StructureVersion() const { return _structureVersion; }

    void Run(Phase phase) override;

private:
    friend class Component;
    friend class Node;

    struct UpdateList {
        std::vector<std::shared_ptr<Component>> components;
        bool unsorted = false;
    };

    void Enlist(Component& component);
    void RunStarts();
    void RunUpdates(size_t list, void (Component::*hook)());
    void DestroyPending();
    static void DestroyNow(std::vector<std::shared_ptr<Component>> components);

    std::vector<std::shared_ptr<Node>> _roots;
    std::vector<std::shared_ptr<Component>> _starting;
    std::array<UpdateList, 3> _updates;
    std::vector<Ref<Node>> _doomedNodes;
    std::vector<Ref<Component>> _doomedComponents;
    uint64_t _structureVersion = 0;
};

} // namespace Engine
