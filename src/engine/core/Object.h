#pragma once
// Every scene object and component is an Object with a slot in one registry. Anything kept across
// frames holds a Ref<T> (slot index + generation) instead of a pointer: once the object is
// destroyed its slot's generation moves on and every old Ref tests empty, so "does the boss still
// exist" is a safe question rather than a use-after-free.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <vector>

namespace md {

class Object {
  public:
    virtual ~Object();
    std::uint32_t slotIndex() const { return index_; }
    std::uint32_t slotGeneration() const { return generation_; }

    // Objects and components come and go by the hundred a second (bullets, effects, numbers):
    // their memory is recycled (see Pool.h). Every new/delete of an Object goes through here.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;
    static void* operator new(std::size_t bytes, std::align_val_t align) {
        return ::operator new(bytes, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

  protected:
    Object();
    // A copy is a new object with a slot of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }

  private:
    std::uint32_t index_;
    std::uint32_t generation_;
};

namespace registry {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// The slot table. Generation 0 never occurs in a live slot, so a default Ref is always empty.
std::vector<Slot>& slots();
int liveObjects();

}  // namespace registry

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* object) {        // NOLINT: a pointer converts to a handle implicitly
        if (object) {
            index_ = object->slotIndex();
            generation_ = object->slotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other)  // NOLINT: derived handles widen implicitly
        : index_(other.rawIndex()), generation_(other.rawGeneration()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        const auto& slots = registry::slots();
        if (index_ >= slots.size()) return nullptr;
        const registry::Slot& s = slots[index_];
        return s.generation == generation_ ? static_cast<T*>(s.object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool exists() const { return get() != nullptr; }

    // Same slot and generation (a destroyed object's handles stay equal to each other).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return index_ == o.rawIndex() && generation_ == o.rawGeneration();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() { index_ = 0, generation_ = 0; }

    std::uint32_t rawIndex() const { return index_; }
    std::uint32_t rawGeneration() const { return generation_; }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// True when the handle points at a live object (reads like the game's "if it still exists").
template <class T>
bool alive(const Ref<T>& ref) {
    return ref.get() != nullptr;
}

}  // namespace md

template <class T>
struct std::hash<md::Ref<T>> {
    std::size_t operator()(const md::Ref<T>& r) const noexcept {
        return (static_cast<std::size_t>(r.rawGeneration()) << 32) ^ r.rawIndex();
    }
};
