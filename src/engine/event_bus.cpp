/*
 * Routes named broadcasts to the listeners stored under that name, in the order they were added.
 * Adding ends in Add, which stores an untyped call beside a type tag; broadcasting ends in
 * Dispatch, which compares tags before passing the untyped pointer on. Removal both flags a
 * listener and takes it off its list, because a broadcast further up the stack may be walking its
 * own copy.
 */
#include "engine/event_bus.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/log.h"

namespace engine {
namespace {

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied into name and then freed; free
    // accepts the null left by a failure.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace

EventBus& EventBus::Get() {
    static EventBus bus;
    return bus;
}

int EventBus::Add(const std::string& name, std::type_index type,
                  std::function<void(const void*)> call) {
    if (!call) {
        Log::Error("EventBus: empty listener for '" + name + "' not added");
        return 0;
    }
    // Ids start at 1 and are not reused, even after Clear, so the 0 returned above matches no
    // listener.
    const int id = mNextId++;
    mListeners[name].push_back(std::make_shared<Listener>(Listener{id, type, std::move(call)}));
    return id;
}

int EventBus::AddListener(const std::string& name, std::function<void()> listener) {
    if (!listener) return Add(name, typeid(void), nullptr);
    return Add(name, typeid(void), [listener = std::move(listener)](const void*) { listener(); });
}

int EventBus::AddListener(const std::string& name, Object* owner, std::function<void()> listener) {
    const int id = AddListener(name, std::move(listener));
    SetOwner(name, id, owner);
    return id;
}

void EventBus::SetOwner(const std::string& name, int id, Object* owner) {
    const auto found = mListeners.find(name);
    if (found == mListeners.end()) return;
    for (auto& listener : found->second)
        if (listener->id == id) {
            // Set even for a null owner, which leaves an empty handle for Dispatch to look up.
            listener->owned = true;
            listener->owner = owner ? owner->GetHandle() : Handle{};
        }
}

void EventBus::RemoveListener(const std::string& name, int id) {
    const auto found = mListeners.find(name);
    if (found == mListeners.end()) return;
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id != id) continue;
        // A broadcast in progress may still hold it in its snapshot: the flag makes it skip.
        (*it)->removed = true;
        list.erase(it);
        break;
    }
    if (list.empty()) mListeners.erase(found);
}

void EventBus::Broadcast(const std::string& name) { Dispatch(name, typeid(void), nullptr); }

void EventBus::Clear() {
    for (auto& [name, list] : mListeners)
        for (auto& listener : list) listener->removed = true;
    mListeners.clear();
}

void EventBus::Dispatch(const std::string& name, std::type_index type, const void* value) {
    const auto found = mListeners.find(name);
    if (found == mListeners.end()) return;
    // Copying the shared pointers keeps a listener alive while its own call removes it, and
    // callbacks may change or erase the list behind found.
    const std::vector<std::shared_ptr<Listener>> snapshot = found->second;
    for (const auto& listener : snapshot) {
        if (listener->removed) continue;
        if (listener->owned && !ObjectStore::Get(listener->owner)) {
            RemoveListener(name, listener->id);  // its owner is gone
            continue;
        }
        // The stored call casts the pointer without checking, so an int listener must not see a
        // float broadcast. A broadcast without a value carries void.
        if (listener->type != type) {
            Log::Error("EventBus: listener " + std::to_string(listener->id) + " of '" + name +
                       "' takes " + TypeName(listener->type) + " but the broadcast carries " +
                       TypeName(type) + "; skipped");
            continue;
        }
        listener->call(value);
    }
}

}  // namespace engine
