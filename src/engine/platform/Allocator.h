#pragma once

namespace Engine::Allocator {

/// How the process's allocator treats large blocks. While things are loaded or programs compiled, and until the first
/// load ends, each large block is mapped on its own and goes back to the system when freed, which keeps the peak
/// down. Otherwise the drawing's blocks (tens of 64-256 kB buffers a frame, freed within it) are kept in the heap, so
/// that no frame maps them and faults their pages in again. A load's start and end give the heap's free pages back.
void SetLoading(bool loading);
void SetCompiling(bool compiling);
/// Whether large blocks are now mapped each on its own. Only then may large work be spread over other threads: each
/// thread's heap would otherwise keep what it freed, up to the trimming bound, tens of MB for each.
bool MapsLargeBlocks();

} // namespace Engine::Allocator
