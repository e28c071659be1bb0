/*
 * Holds the shared hooks in a function-local static, built on first use.
 */
#include "game/game_hooks.h"

GameHooks& GameHooks::Get() {
    static GameHooks hooks;
    return hooks;
}
