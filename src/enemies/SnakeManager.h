#pragma once
// The segmented crawler. `SnakeManager` sits on the crawler's parent object: it creates the head
// and then one segment every `distanceBetween` seconds, steers the head round a steady clockwise
// turn and walks every segment in the footsteps of the one before it. Each segment records its
// own poses in a `Marker`; the follower takes the oldest one each fixed step, so it trails its
// leader by the steps between their creations.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

// One recorded pose of a segment.
struct Marker1 {
    Vec3 position{};
    float rotation = 0;  // degrees about z
    static void describe(StructBuilder<Marker1>& b) {
        b.field("position", &Marker1::position).field("rotation", &Marker1::rotation);
    }
};

class Marker : public Component {
    MD_COMPONENT(Marker, Component)
    static Ref<Marker> instance;  // the marker that started last
    bool mainTail = false;
    std::vector<Marker1> markerList;  // oldest first

    static void describe(ClassBuilder<Marker>& b);
    void Start() override;
    void FixedUpdate() override;

    void UpdateMarkerList();
    void ClearMarkerList();
    // Removes the oldest pose into `out`; false when there is none.
    bool takeOldest(Marker1& out);
    // Keeps only the newest `count` poses (at least one).
    void keepNewest(std::size_t count);
    // Destroys the segment's object (called by animation events).
    void Destroy();
};

class SnakeManager : public Component {
    MD_COMPONENT(SnakeManager, Component)
    static Ref<SnakeManager> instance;  // the crawler that started last

    std::vector<Ref<GameObject>> snakeBody;  // the created segments, head first

    static void describe(ClassBuilder<SnakeManager>& b);
    void Start() override;
    void FixedUpdate() override;

    void CreateBodyParts();
    void SnakeMovement();

    // Templates still to be created (the head first).
    std::size_t partsLeft() const { return bodyParts.size(); }
    // The poses held by every segment's marker together (bounded over the crawler's life).
    std::size_t posesHeld() const;

  private:
    void compact();
    GameObject* head() const;

    float distanceBetween = 0.2f;
    float speed = 0;
    float turnSpeed = 0;
    std::vector<Ref<GameObject>> bodyParts;
    float countUp = 0;
};

}  // namespace md
