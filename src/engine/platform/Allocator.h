#pragma once

namespace Engine::Allocator {

/// How the process's allocator treats large blocks. While things are loaded or programs compiled, and until the first
/// load ends, each large block is mapped on its own and goes back to the system when freed, which keeps the peak
/// down. Otherwise the drawing's blocks (tens of 64-256 kB buffers a frame, freed within it) are kept in the heap, so
/// that no frame maps them and faults their pages in again. A load's start and end give the heap's free pages back.
void SetLoading(bool loading);
void SetCompiling(bool compiling);

/// For its life, work outside a load that makes and frees large blocks once, such as the portraits that a screen first
/// shows, treats them as a load does: each is mapped on its own, and the heap's free pages go back to the system before
/// and after. Otherwise what the work freed would stay in the heap, up to the trimming bound, on top of every later
/// peak.
class Burst {
public:
    Burst();
    Burst(const Burst&) = delete;
    Burst& operator=(const Burst&) = delete;
    ~Burst();
};
/// Whether large blocks are now mapped each on its own. Only then may large work be spread over other threads: each
/// thread's heap would otherwise keep what it freed, up to the trimming bound, tens of MB for each.
bool MapsLargeBlocks();
/// For a process that serves many clients on many threads and draws nothing, such as the backend: what its threads
/// free stays in their heaps for their next requests, rather than go back to the system whenever a heap's top is free.
/// Once, at the start, in place of the policy above.
void KeepFreedPages();

} // namespace Engine::Allocator
