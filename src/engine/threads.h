#pragma once
// The one switch for threads of our own. A browser page without shared memory has none: there,
// work meant for a helper thread runs on the main thread, inside the call that hands it over.
// Every std::thread of ours starts only where kHasThreads says it may.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
