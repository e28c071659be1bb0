#pragma once
// Callbacks bound weakly to an object: the call does nothing once the object is gone, so a
// network answer or a tween completion that arrives late can never reach a dead component.
//   auto cb = engine::Bind(this, &Board::UpdateSituation);     // std::function-compatible
//   auto cb = engine::Bind(this, [this](int n) { Use(n); });    // any callable, guarded by this
//   auto cb = engine::Bind(dialog, &UIDialog::Close, true);      // leading arguments given now
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/object.h"

namespace engine {

/// A member function of T bound to a weak handle of obj.
template <class T, class R, class C, class... Args>
requires std::is_base_of_v<C, T> && std::is_base_of_v<Object, T>
auto Bind(T* obj, R (C::*method)(Args...)) {
    return [ref = Ref<T>(obj), method](Args... args) {
        if (T* o = ref.Get()) (o->*method)(std::forward<Args>(args)...);
    };
}

/// A member function of T with its leading arguments bound now (copied); the rest pass through.
template <class T, class R, class C, class... Args, class First, class... More>
requires std::is_base_of_v<C, T> && std::is_base_of_v<Object, T>
auto Bind(T* obj, R (C::*method)(Args...), First&& first, More&&... more) {
    return [ref = Ref<T>(obj), method,
            bound = std::make_tuple(std::forward<First>(first), std::forward<More>(more)...)](
               auto&&... rest) {
        T* o = ref.Get();
        if (!o) return;
        std::apply(
            [&](const auto&... b) { (o->*method)(b..., std::forward<decltype(rest)>(rest)...); },
            bound);
    };
}

/// Any callable, run only while obj is alive. Arguments pass through unchanged.
template <class T, class F>
requires std::is_base_of_v<Object, T> &&
    (!std::is_member_function_pointer_v<F>)auto Bind(T* obj, F&& fn) {
    return [ref = Ref<T>(obj), fn = std::forward<F>(fn)](auto&&... args) mutable {
        if (ref.Get()) fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
