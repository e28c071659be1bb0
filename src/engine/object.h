#pragma once
// The object store: every GameObject and Component registers here and is named by a small
// {index, generation} handle. Holders other than the owner keep a Ref<T>, which reads as empty
// once the object has been removed, so nothing ever dangles.
#include <cstdint>
#include <type_traits>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return mHandle; }

  private:
    Handle mHandle;
};

namespace ObjectStore {
/// The live object behind a handle, or nullptr once it has been removed.
Object* Get(Handle handle);
/// Number of live objects; for tests and diagnostics.
int LiveCount();
}  // namespace ObjectStore

/// Weak handle to an object of type T.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : mHandle(object ? object->GetHandle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(ObjectStore::Get(mHandle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return mHandle == o.mHandle; }
    bool operator==(const T* o) const { return Get() == o; }
    Handle GetHandle() const { return mHandle; }
    void Reset() { mHandle = {}; }

  private:
    Handle mHandle;
};

}  // namespace engine
