#include "engine/animation/StateMachineBehaviour.h"

#include <map>

namespace md {

namespace {
std::map<std::string, StateBehaviourClass, std::less<>>& behaviourTable() {
    // Filled from static initialisers, so it must exist before any of them runs.
    static auto* t = new std::map<std::string, StateBehaviourClass, std::less<>>();
    return *t;
}
}  // namespace

const StateBehaviourClass* findStateBehaviour(std::string_view name) {
    auto& t = behaviourTable();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

void registerStateBehaviour(const StateBehaviourClass& cls) {
    behaviourTable()[cls.name] = cls;
}

}  // namespace md
