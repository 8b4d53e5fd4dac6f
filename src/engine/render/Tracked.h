#pragma once
// A list of every live instance of a class, kept by the instances themselves: a component class
// that derives from Tracked<Itself> is in Tracked<Itself>::all() from construction (copies
// included) to destruction. Dormant template copies are in the list too; users skip objects that
// are not active in the world.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace md {

template <class T>
class Tracked {
  public:
    static const std::vector<T*>& all() { return list(); }
    // Increases with every construction: a stable tie-break for sorting.
    std::uint64_t serial() const { return serial_; }

  protected:
    Tracked() { add(); }
    Tracked(const Tracked&) { add(); }
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked() {
        auto& l = list();
        T* last = l.back();
        l[slot_] = last;
        static_cast<Tracked*>(last)->slot_ = slot_;
        l.pop_back();
    }

  private:
    void add() {
        static std::uint64_t counter = 0;
        serial_ = ++counter;
        slot_ = list().size();
        list().push_back(static_cast<T*>(this));
    }
    static std::vector<T*>& list() {
        static std::vector<T*> l;
        return l;
    }
    std::size_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace md
