#pragma once
// Storage for objects made and dropped all the time (tweens, the entries of sequences): a freed
// block is handed to the next one made, so a steady stream of them allocates nothing. Blocks
// are kept, never given back; there are only ever as many as were alive at once. Under
// AddressSanitizer every object gets a block of its own, so a use after free is still caught.
//   class Tween final : public Object, public Recycled<Tween> { ... };
#include <cstddef>
#include <new>

namespace engine {

#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kRecycleBlocks = false;
#else
inline constexpr bool kRecycleBlocks = true;
#endif

template <class T>
class Recycled {
  public:
    static void* operator new(std::size_t size) {
        if (kRecycleBlocks && size == sizeof(T) && sFree) {
            Free* f = sFree;
            sFree = f->next;
            return f;
        }
        return ::operator new(size);
    }
    static void operator delete(void* p, std::size_t size) noexcept {
        if (kRecycleBlocks && size == sizeof(T)) {
            auto* f = static_cast<Free*>(p);
            f->next = sFree;
            sFree = f;
            return;
        }
        ::operator delete(p);
    }

  private:
    struct Free {
        Free* next;
    };
    static inline thread_local Free* sFree = nullptr;
};

}  // namespace engine
