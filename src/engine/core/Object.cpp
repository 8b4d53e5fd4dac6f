/*
 * Gives each Object a slot in one table, so that a Ref can tell a live object from a destroyed
 * one. The constructors take a slot and copy its generation into the object; the destructor
 * empties the slot and moves the generation on, so handles made earlier stop matching.
 */
#include "engine/core/Object.h"

#include "engine/core/Pool.h"

namespace md {
namespace registry {
namespace {

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays unused: a zeroed Ref never resolves
    std::vector<std::uint32_t> freeList;
    int live = 0;
};

Table& table() {
    static Table* t = new Table();  // never destroyed: objects may outlive static teardown
    return *t;
}

}  // namespace

std::vector<Slot>& slots() {
    return table().slots;
}
int liveObjects() {
    return table().live;
}

static void acquire(Object* object, std::uint32_t& index, std::uint32_t& generation) {
    Table& t = table();
    if (!t.freeList.empty()) {
        // The generation is left alone here because release() has already moved it on.
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& s = t.slots[index];
    s.object = object;
    generation = s.generation;
    ++t.live;
}

static void release(std::uint32_t index) {
    Table& t = table();
    Slot& s = t.slots[index];
    s.object = nullptr;
    // Skips 0 on wrap-around, since Ref::get() reads it as empty: 4294967295 is followed by 1.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(index);
    --t.live;
}

}  // namespace registry

void* Object::operator new(std::size_t bytes) {
    return pool::allocate(bytes);
}
void Object::operator delete(void* block, std::size_t bytes) noexcept {
    pool::release(block, bytes);
}

Object::Object() {
    registry::acquire(this, index_, generation_);
}
Object::Object(const Object&) {
    registry::acquire(this, index_, generation_);
}
Object::~Object() {
    // Runs after the derived destructors, so a Ref to the object still resolves while they
    // execute.
    registry::release(index_);
}

}  // namespace md
