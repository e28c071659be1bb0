#pragma once
// String-keyed publish/subscribe for loose notifications between systems that do not know each
// other. Listeners are typed; a broadcast reaches only the listeners of its own argument type.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/object.h"

namespace engine {

/// Main thread only. A broadcast walks a snapshot of the listeners: one added during it is not
/// called until the next broadcast, one removed during it is not called at all.
class EventBus {
  public:
    static EventBus& Get();

    /// Adds a listener taking T (by value or const reference); returns its id for RemoveListener,
    /// or 0 (and an error logged) for an empty function.
    template <class T>
    int AddListener(const std::string& name, std::function<void(T)> listener) {
        static_assert(!std::is_reference_v<T> || std::is_const_v<std::remove_reference_t<T>>,
                      "listeners take their argument by value or by const reference");
        using Value = ArgumentType<std::remove_cvref_t<T>>;
        if (!listener) return Add(name, typeid(Value), nullptr);
        return Add(name, typeid(Value), [listener = std::move(listener)](const void* value) {
            listener(*static_cast<const Value*>(value));
        });
    }
    /// Adds a listener for broadcasts without an argument.
    int AddListener(const std::string& name, std::function<void()> listener);

    /// As above, owned by owner: the listener goes when owner does, without a RemoveListener.
    template <class T>
    int AddListener(const std::string& name, Object* owner, std::function<void(T)> listener) {
        const int id = AddListener<T>(name, std::move(listener));
        SetOwner(name, id, owner);
        return id;
    }
    int AddListener(const std::string& name, Object* owner, std::function<void()> listener);
    /// Unknown ids are ignored, so a listener may be removed twice.
    void RemoveListener(const std::string& name, int id);

    /// Calls every listener of name whose argument type is T; one of another type is skipped with
    /// an error logged. String literals are broadcast as std::string.
    template <class T>
    void Broadcast(const std::string& name, const T& value) {
        using Value = ArgumentType<std::decay_t<T>>;
        if constexpr (std::is_same_v<Value, T>) {
            Dispatch(name, typeid(Value), &value);
        } else {
            const Value converted(value);
            Dispatch(name, typeid(Value), &converted);
        }
    }
    /// Calls every argument-less listener of name.
    void Broadcast(const std::string& name);

    /// Drops every listener; for tests.
    void Clear();

  private:
    struct Listener {
        int id;
        std::type_index type;
        std::function<void(const void*)> call;
        bool removed = false;
        bool owned = false;
        Handle owner;
    };

    // C strings travel as std::string, so a literal reaches std::string listeners.
    template <class V>
    using ArgumentType =
        std::conditional_t<std::is_same_v<V, const char*> || std::is_same_v<V, char*>, std::string,
                           V>;

    int Add(const std::string& name, std::type_index type, std::function<void(const void*)> call);
    void Dispatch(const std::string& name, std::type_index type, const void* value);
    void SetOwner(const std::string& name, int id, Object* owner);

    std::map<std::string, std::vector<std::shared_ptr<Listener>>, std::less<>> mListeners;
    int mNextId = 1;
};

}  // namespace engine
