#pragma once
// A process-wide SDK event that listeners subscribe to and leave again, for the networks whose
// SDK is one agent rather than ad objects. Raised on the main thread.
#include <functional>
#include <map>
#include <vector>

namespace platform::emulated {

template <class... Args>
class SdkEvent {
  public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        mListeners[mNext] = std::move(listener);
        return mNext++;
    }
    void Remove(int id) { mListeners.erase(id); }
    void Clear() { mListeners.clear(); }
    int Count() const { return int(mListeners.size()); }

    /// Calls a snapshot: a listener may subscribe or leave while the event is raised.
    void Raise(Args... args) const {
        std::vector<Listener> snapshot;
        for (auto& [id, fn] : mListeners) snapshot.push_back(fn);
        for (auto& fn : snapshot)
            if (fn) fn(args...);
    }

  private:
    std::map<int, Listener> mListeners;
    int mNext = 1;
};

}  // namespace platform::emulated
