#pragma once
// Callables with no result and zero to four arguments; empty until set, so callers test before use.
#include <functional>

template <class... Args>
using Callback = std::function<void(Args...)>;

/// Invokes the callback only when it is set.
template <class... Args, class... Given>
void Invoke(const Callback<Args...>& cb, Given&&... args) {
    if (cb) cb(std::forward<Given>(args)...);
}
