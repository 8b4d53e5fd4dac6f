#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneLoader.h"

namespace md {

AnimationSystem& AnimationSystem::instance() {
    static AnimationSystem* system = [] {
        auto* s = new AnimationSystem();  // lives until exit, like the engine
        Engine::get().addSystem(s);
        return s;
    }();
    return *system;
}

// Animators must be stepped even when no code names the system before the first frame.
[[maybe_unused]] static const bool kJoined = (AnimationSystem::instance(), true);

namespace {

void readControllers(const GameObject& root) {
    for (const auto& c : root.components())
        if (const auto* a = dynamic_cast<const Animator*>(c.get()); a && !a->controller.empty()) {
            // A controller that cannot be read keeps its reason; the animator reports it when it
            // first runs, as before.
            std::string error;
            AnimatorController::load(a->controller, error);
        }
    for (const Transform* child : root.transform().children())
        readControllers(*child->gameObject());
}

}  // namespace

void AnimationSystem::sceneBuilt(const std::vector<GameObject*>& roots) {
    if (readScenes_.insert(Engine::get().activeSceneName()).second)
        for (const GameObject* r : roots) readControllers(*r);
    Resources::forEachLoaded([&](GameObject* t) {
        if (readTemplates_.insert(t).second) readControllers(*t);
    });
}

void AnimationSystem::add(Animator* a) {
    if (a->systemSlot_ != -1) return;
    GameObject* o = a->gameObject();
    std::uint64_t index = 0;
    for (const auto& c : o->components()) {
        if (c.get() == a) break;
        ++index;
    }
    // Creation order is scene order: objects join the world in file order, then spawn order.
    a->orderKey_ = (o->creationOrder() << 16) | std::min<std::uint64_t>(index, 0xffff);
    a->systemSlot_ = -2;
    pending_.push_back(a);
}

void AnimationSystem::remove(Animator* a) {
    const auto slot = static_cast<std::size_t>(a->systemSlot_);
    if (a->systemSlot_ >= 0 && slot < running_.size() && running_[slot] == a) {
        running_[slot] = nullptr;
        ++holes_;
    } else if (a->systemSlot_ == -2) {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), a), pending_.end());
    }
    a->systemSlot_ = -1;
}

void AnimationSystem::merge() {
    if (holes_ > 0) {
        running_.erase(std::remove(running_.begin(), running_.end(), nullptr), running_.end());
        holes_ = 0;
    }
    if (!pending_.empty()) {
        auto byOrder = [](const Animator* x, const Animator* y) {
            return x->orderKey_ < y->orderKey_;
        };
        std::sort(pending_.begin(), pending_.end(), byOrder);
        // Merged into a kept list (an in-place merge would take a buffer every time).
        merged_.clear();
        merged_.reserve(running_.size() + pending_.size());
        std::merge(running_.begin(), running_.end(), pending_.begin(), pending_.end(),
                   std::back_inserter(merged_), byOrder);
        running_.swap(merged_);
        pending_.clear();
    }
    for (std::size_t i = 0; i < running_.size(); ++i)
        running_[i]->systemSlot_ = static_cast<int>(i);
}

void AnimationSystem::animate(float dt) {
    if (stepping_) return;
    merge();
    if (!(dt > 0)) return;
    stepping_ = true;
    // Indexes, not iterators: events may stop animators (their entries turn into holes) or start
    // new ones (they wait in pending_).
    for (std::size_t i = 0, n = running_.size(); i < n; ++i) {
        Animator* a = running_[i];
        if (a && a->isRunning()) a->advance(dt);
    }
    stepping_ = false;
}

int AnimationSystem::runningCount() const {
    int n = static_cast<int>(pending_.size());
    for (const Animator* a : running_) n += a ? 1 : 0;
    return n;
}

bool AnimationSystem::firstReport(const std::string& controllerPath) {
    return reported_.insert(controllerPath).second;
}

void AnimationSystem::reset() {
    // Every animator of the world is gone by now (each left the list as it stopped).
    running_.clear();
    pending_.clear();
    holes_ = 0;
    reported_.clear();
    readTemplates_.clear();
    readScenes_.clear();
    Animator::dropSpareRuntimes();
    AnimatorController::clearCache();
}

}  // namespace md
