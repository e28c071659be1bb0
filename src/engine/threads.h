#pragma once
// The one switch for threads of our own. A browser page without shared memory has none: there,
// work meant for a helper thread runs on the main thread, inside the call that hands it over.
// Every std::thread of ours starts only where kHasThreads says it may.

// VOLLEY_NO_THREADS (a CMake option) forces the same on the desktop, to test that path.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__) && !defined(VOLLEY_NO_THREADS)
#define VOLLEY_NO_THREADS 1
#endif

namespace engine {

#ifdef VOLLEY_NO_THREADS
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
