#include "enemies/SnakeManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"

namespace md {

Ref<Marker> Marker::instance;
Ref<SnakeManager> SnakeManager::instance;

void Marker::describe(ClassBuilder<Marker>& b) {
    b.field("mainTail", &Marker::mainTail).field("markerList", &Marker::markerList);
}

void Marker::Start() {
    instance = this;
}

void Marker::FixedUpdate() {
    UpdateMarkerList();
}

void Marker::UpdateMarkerList() {
    markerList.push_back({transform().position(), transform().rotation()});
}

void Marker::ClearMarkerList() {
    markerList.clear();
    UpdateMarkerList();
}

bool Marker::takeOldest(Marker1& out) {
    if (markerList.empty()) return false;
    out = markerList.front();
    markerList.erase(markerList.begin());
    return true;
}

void Marker::keepNewest(std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    if (markerList.size() > count)
        markerList.erase(markerList.begin(), markerList.end() - static_cast<std::ptrdiff_t>(count));
}

void Marker::Destroy() {
    md::Destroy(gameObject());
}

void SnakeManager::describe(ClassBuilder<SnakeManager>& b) {
    b.field("distanceBetween", &SnakeManager::distanceBetween)
        .field("speed", &SnakeManager::speed)
        .field("turnSpeed", &SnakeManager::turnSpeed)
        .field("bodyParts", &SnakeManager::bodyParts)
        .field("snakeBody", &SnakeManager::snakeBody)
        .field("countUp", &SnakeManager::countUp);
}

namespace {

Marker* markerOf(GameObject* segment) {
    if (!segment) return nullptr;
    if (Marker* m = segment->GetComponent<Marker>()) return m;
    return segment->AddComponent<Marker>();
}

bool gone(const Ref<GameObject>& segment) {
    GameObject* o = segment.get();
    return !o || o->pendingDestroy();
}

}  // namespace

void SnakeManager::Start() {
    instance = this;
    CreateBodyParts();
}

GameObject* SnakeManager::head() const {
    return snakeBody.empty() || gone(snakeBody.front()) ? nullptr : snakeBody.front().get();
}

void SnakeManager::FixedUpdate() {
    compact();
    if (!bodyParts.empty()) CreateBodyParts();
    if (!snakeBody.empty() && !head()) {
        md::Destroy(gameObject());
        return;
    }
    SnakeMovement();
}

// A segment destroyed while the head lives (an animation event on the segment) leaves the
// chain: the one behind it follows the one before it from then on.
void SnakeManager::compact() {
    if (snakeBody.size() < 2) return;
    snakeBody.erase(std::remove_if(snakeBody.begin() + 1, snakeBody.end(), gone), snakeBody.end());
}

void SnakeManager::CreateBodyParts() {
    if (snakeBody.empty()) {
        if (bodyParts.empty()) return;
        GameObject* first = Instantiate(bodyParts.front().get(), transform().position(),
                                        transform().rotation(), &transform());
        bodyParts.erase(bodyParts.begin());
        if (!first) return;
        markerOf(first);
        snakeBody.emplace_back(first);
    }
    GameObject* last = snakeBody.back().get();
    Marker* marker = last ? markerOf(last) : nullptr;
    if (!marker) return;
    if (countUp == 0) marker->ClearMarkerList();
    countUp += Time::deltaTime();
    if (countUp < distanceBetween || bodyParts.empty()) return;

    const Marker1 at = marker->markerList.empty()
                           ? Marker1{last->transform().position(), last->transform().rotation()}
                           : marker->markerList.front();
    GameObject* h = head();
    GameObject* next = Instantiate(bodyParts.front().get(), at.position, at.rotation,
                                   h ? &h->transform() : &transform());
    bodyParts.erase(bodyParts.begin());
    countUp = 0;
    if (!next) return;
    markerOf(next)->ClearMarkerList();
    snakeBody.emplace_back(next);
}

void SnakeManager::SnakeMovement() {
    GameObject* h = head();
    if (!h) return;
    const float dt = Time::deltaTime();
    // A head whose body is out of the simulation (its enemy waits unseen) holds still, turning
    // included, as every enemy out of view does; the segments then hold still behind it.
    auto* rb = h->GetComponent<Rigidbody2D>();
    if (!rb || rb->simulated()) {
        if (rb) rb->setVelocity(h->transform().right() * (speed * dt));
        h->transform().Rotate(-turnSpeed * dt);
    }
    for (std::size_t i = 1; i < snakeBody.size(); ++i) {
        GameObject* leader = snakeBody[i - 1].get();
        GameObject* segment = snakeBody[i].get();
        Marker* m = leader ? leader->GetComponent<Marker>() : nullptr;
        Marker1 pose;
        if (!segment || !m || !m->takeOldest(pose)) continue;
        // A pose the segment already has is not written again: a write moves its body in the
        // physics world even when nothing changed (the head waits unseen, out of view).
        Transform& t = segment->transform();
        const Vec3 at = t.position();
        if (at.x != pose.position.x || at.y != pose.position.y) t.setPosition(pose.position);
        if (t.rotation() != pose.rotation) t.setRotation(pose.rotation);
    }
    // Nothing follows the last segment once the chain is complete: it keeps only its newest
    // pose, so its list does not grow for the crawler's whole life.
    if (bodyParts.empty())
        if (Marker* tail = snakeBody.back()->GetComponent<Marker>()) tail->keepNewest(1);
}

std::size_t SnakeManager::posesHeld() const {
    std::size_t n = 0;
    for (const Ref<GameObject>& s : snakeBody)
        if (GameObject* o = s.get())
            if (const Marker* m = o->GetComponent<Marker>()) n += m->markerList.size();
    return n;
}

MD_REGISTER_COMPONENT(Marker)
MD_REGISTER_COMPONENT(SnakeManager)

}  // namespace md
