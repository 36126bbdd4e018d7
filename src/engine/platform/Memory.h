#pragma once

#include <cstddef>

namespace Engine::Memory {

/// Lets the system take back the pages of machine code and constant data mapped from files, the program's and its
/// libraries', which count as the process's own memory once they have been read. Code that runs again finds its pages
/// in the system's file cache, for a minor fault each. Worth it after a burst of code that will not run again soon,
/// such as the shader compiler of a software rasteriser (tens of megabytes that each new program touches for a few
/// milliseconds) or the loading of a level. Anonymous and writable mappings stay, and so do a read-only mapping with a
/// page written to and one with fewer than 16 pages resident. Returns the bytes of mappings advised; a failure is
/// logged once and leaves those pages resident.
std::size_t ReleaseCodePages();
/// `ReleaseCodePages` on a thread of its own, as reading the system's lists of mappings and pages takes a few
/// milliseconds that a frame need not wait for.
void ReleaseCodePagesInBackground();
/// Returns once every release that `ReleaseCodePagesInBackground` began has ended, so that what is mapped next keeps
/// its pages and a measurement of what a release leaves sees all of it.
void AwaitBackgroundReleases();

} // namespace Engine::Memory
