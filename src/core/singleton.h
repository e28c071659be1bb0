#pragma once
// Base of every manager: one live instance per type, found in the loaded scenes or created on
// first use and kept across scene loads.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/type_name.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

/// Forgets every manager instance and quitting flag; for tests that restart the engine.
void ResetSingletons();
void RegisterSingletonReset(std::function<void()> reset);

template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() {
        // The name is worked out once: this runs many times a frame.
        static const std::string name = TypeName<T>();
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + name +
                                 "' already destroyed on application quit. Won't create again - "
                                 "returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (T* cached = _instance.Get()) return cached;
        RegisterOnce();
        std::vector<T*> found = engine::FindObjectsOfType<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopenning the scene might fix it.");
            return _instance.Get();
        }
        if (!_instance) {
            engine::GameObject* holder = engine::GameObject::Create("(singleton) " + name);
            engine::SceneManager::DontDestroyOnLoad(holder);
            _instance = holder->AddComponent<T>();  // runs the manager's Awake now
            engine::Log::Info("[Singleton] An instance of " + name +
                              " is needed in the scene, so '" + holder->Name() +
                              "' was created with DontDestroyOnLoad.");
        } else {
            engine::Log::Info("[Singleton] Using instance already created: " +
                              _instance->gameObject()->Name());
        }
        return _instance.Get();
    }

  protected:
    void OnDestroy() override { applicationIsQuitting = true; }

  private:
    static void RegisterOnce() {
        static bool registered = false;
        if (registered) return;
        registered = true;
        RegisterSingletonReset([] {
            _instance.Reset();
            applicationIsQuitting = false;
        });
    }

    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
