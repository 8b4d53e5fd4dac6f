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
    // The instances in no particular order. Entries are turned into T* when read, once the
    // objects are fully built (the list itself fills while they are still being constructed).
    class List {
      public:
        class iterator {
          public:
            explicit iterator(Tracked* const* p) : p_(p) {}
            T* operator*() const { return static_cast<T*>(*p_); }
            iterator& operator++() {
                ++p_;
                return *this;
            }
            bool operator!=(const iterator& o) const { return p_ != o.p_; }
            bool operator==(const iterator& o) const { return p_ == o.p_; }

          private:
            Tracked* const* p_;
        };
        explicit List(const std::vector<Tracked*>& v) : v_(v) {}
        iterator begin() const { return iterator(v_.data()); }
        iterator end() const { return iterator(v_.data() + v_.size()); }
        std::size_t size() const { return v_.size(); }
        // Reads the list as it is now (it may grow while a caller walks it by index).
        T* operator[](std::size_t i) const { return static_cast<T*>(v_[i]); }

      private:
        const std::vector<Tracked*>& v_;
    };

    static List all() { return List(list()); }
    // Increases with every construction: a stable tie-break for sorting.
    std::uint64_t serial() const { return serial_; }

  protected:
    Tracked() { add(); }
    Tracked(const Tracked&) { add(); }
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked() {
        auto& l = list();
        Tracked* last = l.back();
        l[slot_] = last;
        last->slot_ = slot_;
        l.pop_back();
    }

  private:
    void add() {
        static std::uint64_t counter = 0;
        serial_ = ++counter;
        slot_ = list().size();
        list().push_back(this);
    }
    static std::vector<Tracked*>& list() {
        static std::vector<Tracked*> l;
        return l;
    }
    std::size_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace md
