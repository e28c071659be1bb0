/*
 * Collects the reset callbacks managers register and runs them in order, keeping them for later
 * resets.
 */
#include "core/singleton.h"

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterSingletonReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetSingletons() {
    for (auto& reset : Resets()) reset();
}
