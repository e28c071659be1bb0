#pragma once
// The common one-shot delay: waits seconds of game time on the object that runs it, then calls.
#include "core/callback.h"
#include "engine/coroutine.h"

inline engine::Task DoWaitFor(float time, Callback<> cb) {
    co_await engine::WaitForSeconds(time);
    Invoke(cb);
}
