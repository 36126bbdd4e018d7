#include "engine/platform/Allocator.h"

#include "engine/platform/Memory.h"

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Engine::Allocator {
namespace {

bool loadingNow = true;
bool compilingNow = false;
int bursts = 0;
/// Whether the policy has been set once, and whether it now keeps the frame's blocks.
bool applied = false;
bool holding = false;

/// Before a burst of work that makes and frees large blocks: the heap's free pages, and the pages of the code that ran
/// since they were last released (such as the screens' after a flight), go back first, so that the burst's peak
/// stands on what is needed alone.
void GiveBack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    Memory::ReleaseCodePagesInBackground();
}

void Apply() {
    const bool hold = !loadingNow && !compilingNow && bursts == 0;
    if (std::exchange(applied, true) && hold == holding) return;
    holding = hold;
#ifdef __GLIBC__
    // Loading: textures, surfaces and the compiler's buffers come and go. Left to itself, the allocator would raise
    // the mapping bound past the first one freed and carve the rest from the heap, where their holes are filled only
    // by smaller things. Steady: the drawing asks for some thirty blocks of 64 to 256 kB a frame and frees them
    // within it. Mapped each on its own, every one was faulted in afresh (about 900 pages a frame, 3 to 5 ms of the
    // drawing thread); in the heap they reuse its pages, as long as freeing them does not give its top back, which
    // the trimming bound sees to. The largest block a frame asks for is about 3 MB.
    constexpr int Kilobyte = 1024;
    constexpr int Megabyte = 1024 * Kilobyte;
    mallopt(M_MMAP_THRESHOLD, hold ? 4 * Megabyte : 64 * Kilobyte);
    mallopt(M_TRIM_THRESHOLD, hold ? 32 * Megabyte : 128 * Kilobyte);
#endif
}

} // namespace

void SetLoading(bool loading) {
#ifdef __GLIBC__
    // The heap's free pages, such as the last screens' that a load does not reuse while its blocks are mapped on their
    // own, and the load's own once it is done, go back to the system: 0.1 to 7 ms, which only a load spends. So do the
    // pages of the screens' code as it begins.
    const bool changed = loading != std::exchange(loadingNow, loading);
    if (changed && loading) GiveBack();
    if (changed && !loading) malloc_trim(0);
#else
    loadingNow = loading;
#endif
    Apply();
}

void SetCompiling(bool compiling) {
#ifdef __GLIBC__
    // The rasteriser's compiler takes some 18 MB for a program made after a flight, such as the results' first, on top
    // of what the flight's frames left free in the heap: those pages go back to the system first.
    if (compiling && !compilingNow && !loadingNow && bursts == 0) GiveBack();
#endif
    compilingNow = compiling;
    Apply();
}

bool MapsLargeBlocks() {
    return loadingNow || compilingNow || bursts > 0;
}

Burst::Burst() {
#ifdef __GLIBC__
    if (bursts == 0 && !loadingNow && !compilingNow) GiveBack();
#endif
    ++bursts;
    Apply();
}

Burst::~Burst() {
    --bursts;
    Apply();
#ifdef __GLIBC__
    if (bursts == 0 && !loadingNow) malloc_trim(0);
#endif
}

void KeepFreedPages() {
#ifdef __GLIBC__
    // A request's blocks, freed at its end, left the top of its thread's heap free, which went back to the system
    // about every second request at 200 players. Each return stopped every core that ran a thread of the process, to
    // forget the pages' addresses: a delay of the whole server, which the slowest answers showed. A bound above the
    // largest heap of a thread keeps them all.
    constexpr int Megabyte = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, 256 * Megabyte);
#endif
}

} // namespace Engine::Allocator
