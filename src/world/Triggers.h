#pragma once
// Scripted trigger zones of a level: a one-shot environment event, the door pairs that open a
// room (optionally only with four keys) and close it behind the player, and the story's end.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class Animator;
class Text;

class EnvironmentController : public Component {
    MD_COMPONENT(EnvironmentController, Component)
    Ref<Animator> anim;
    Ref<GameObject> wallBox;
    Ref<GameObject> eventObject1;
    Ref<GameObject> finalObject1;
    bool activeEvent1 = false;

    static void describe(ClassBuilder<EnvironmentController>& b);
    void OnTriggerEnter2D(Collider2D* other) override;
    void Event1();
};

class TriggerController : public Component {
    MD_COMPONENT(TriggerController, Component)
    Ref<GameObject> blackScreen;
    Ref<GameObject> activBox;    // the opening zone
    Ref<GameObject> deactivBox;  // the closing zone
    Ref<GameObject> Door;        // sprite and box collider
    std::string Open;            // sprite frames of the door
    std::string Close;
    bool activate = false;
    bool deactivate = false;
    bool needKey = false;
    bool isBlackScreen = false;
    Ref<GameObject> openSound;
    Ref<GameObject> closeSound;

    static constexpr int kKeysNeeded = 4;

    static void describe(ClassBuilder<TriggerController>& b);
    void OnTriggerEnter2D(Collider2D* other) override;

  private:
    void showDoor(const std::string& sprite, bool solid);
    bool doorOpen() const;
};

class ObjectAnimation : public Component {
    MD_COMPONENT(ObjectAnimation, Component)
    Ref<Animator> anim;
    Ref<GameObject> mainUI;
    std::string sceneToLoad;
    Ref<Text> text1;

    static void describe(ClassBuilder<ObjectAnimation>& b);
    void OnTriggerEnter2D(Collider2D* other) override;

    void ShakeCamera();
    void FadeScreen();
    void NextScene();
    void DisableUI();
    void EnableUI();
    void LeaderboardUpdate(bool success);

    // The leaderboard score: whole seconds times 1000.
    static std::int64_t clearTimeScore(double seconds);
    double recordedTime() const { return timeRecord; }

  private:
    double timeRecord = 0;
};

}  // namespace md
