#pragma once

#include "game/ui/fragments/Fragment.h"
#include "game/ui/fragments/FragmentsConfig.h"

namespace Vostrelin {

class FragmentHolder;
class ScreenService;
class TournamentMode;

/// Puts the features' widgets on whichever screen has slots for them. A feature only says that its widget should
/// exist; the widgets are rebuilt whenever another holder comes to the top.
class FragmentService {
public:
    FragmentService(Container& resolver, const FragmentsConfig& config, Lazy<TournamentMode> tournament,
                    ScreenService& screens, UiInteractionLock& uiLock);

    void RegisterFragment(FragmentId id);
    void UnregisterFragment(FragmentId id);
    bool IsFragmentRegistered(FragmentId id) const;

    /// Empty unless that fragment is on screen and is a `T`.
    template <class T>
    Ref<T> TryGetFragment(FragmentId id) const {
        const Ref<Fragment>* spawned = _spawnedFragments.Find(id);
        return spawned ? spawned->As<T>() : nullptr;
    }

    /// With `spreadSpawns`, the fragments are made one a frame and appear together.
    void RegisterHolder(FragmentHolder& holder, bool spreadSpawns = false);
    void UnregisterHolder(FragmentHolder& holder);

    static constexpr std::array HiddenInTournament{FragmentId::PiggyBank, FragmentId::Tamagochi};
    static constexpr std::array TournamentOnly{FragmentId::LeaguesBoard};

private:
    Ref<FragmentHolder> ActiveHolder() const;
    bool FitsMode(FragmentId id) const;
    void TrySpawnFragment(FragmentId id);
    void ReorderFragmentsInRoot(const Node& root) const;
    void DespawnFragment(FragmentId id);
    void ClearAllSpawnedFragments();
    void RespawnAllRegisteredFragments();
    Task<> RespawnOnePerFrameAsync(Ref<FragmentHolder> holder);

    Container& _resolver;
    const FragmentsConfig& _config;
    Lazy<TournamentMode> _tournament;
    ScreenService& _screens;
    UiInteractionLock& _uiLock;

    std::vector<Ref<FragmentHolder>> _holderStack;
    std::vector<FragmentId> _registeredFragments;
    OrderedMap<FragmentId, Ref<Fragment>> _spawnedFragments;
};

} // namespace Vostrelin
