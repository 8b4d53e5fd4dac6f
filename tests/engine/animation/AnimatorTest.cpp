// The animator: transitions, triggers, events at the right frame, playback control, keep-state,
// state behaviours, keyed properties and the errors bad animation data gets.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "support/EngineTest.h"

namespace md {
namespace {

// Shared by AnimEventProbe and AnimOrderProbe, so calls on different objects, or in different
// phases of one frame, land in a single sequence. It outlives a test, so SetUp empties it; some
// tests empty it again to drop what their first frames traced.
std::vector<std::string> gTrace;

// Receives the test clips' events; "Mark" calls are traced with the object's name and the frame.
class AnimEventProbe : public Component {
    MD_COMPONENT(AnimEventProbe, Component)
    float level = 0;
    // The mark whose event switches off the object's own animator from inside the event call. The
    // default -1 matches none of the marks 0 to 3 that the tests expect.
    int disableAnimatorOnMark = -1;
    std::vector<std::string> calls;
    // Animation data reaches the probe through the names given here: the Props clip keys "level",
    // and clip events call the four operations. disableAnimatorOnMark is not registered, as a test
    // sets it directly.
    static void describe(ClassBuilder<AnimEventProbe>& b) {
        b.field("level", &AnimEventProbe::level)
            .op("Mark", &AnimEventProbe::Mark)
            .op("OnShot", &AnimEventProbe::OnShot)
            .op("Eject", &AnimEventProbe::Eject)
            .op("Done", &AnimEventProbe::Done);
    }
    // The call is recorded in both lists before the animator is switched off, so the mark that
    // stops playback still appears in what the test compares.
    void Mark(int v) {
        calls.push_back("Mark " + std::to_string(v) + " @" + std::to_string(Time::frameCount()));
        gTrace.push_back(name() + " " + std::to_string(v));
        if (v == disableAnimatorOnMark) GetComponent<Animator>()->setEnabled(false);
    }
    void OnShot() { calls.push_back("OnShot @" + std::to_string(Time::frameCount())); }
    // std::to_string writes six decimals, so 2.5 becomes "2.500000" and its first three characters
    // give "2.5". That suits values with one digit before the point; 12.5 would come out as "12.".
    void Eject(float f) { calls.push_back("Eject " + std::to_string(f).substr(0, 3)); }
    void Done(const std::string& s) {
        calls.push_back("Done " + s + " @" + std::to_string(Time::frameCount()));
    }
    // rfind with position 0 can match only at the start of the text. It compares a bare prefix, so
    // "Mark 1" would also count a call such as "Mark 10 @5".
    int count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};
MD_REGISTER_COMPONENT(AnimEventProbe)

// A second receiver of "Mark" on the same object.
class AnimEventEcho : public Component {
    MD_COMPONENT(AnimEventEcho, Component)
    int marks = 0;
    static void describe(ClassBuilder<AnimEventEcho>& b) { b.op("Mark", &AnimEventEcho::Mark); }
    // Counting is enough here: the event test compares the total with the number of marks the
    // probe on the same object recorded.
    void Mark(int) { ++marks; }
};
MD_REGISTER_COMPONENT(AnimEventEcho)

// Traces where in the frame the animator's work happens.
class AnimOrderProbe : public Component {
    MD_COMPONENT(AnimOrderProbe, Component)
    static void describe(ClassBuilder<AnimOrderProbe>& b) {
        // Both are found by name: OnShot by the recoil clip's event, Tick by the Invoke call in
        // Update.
        b.op("OnShot", &AnimOrderProbe::OnShot).op("Tick", &AnimOrderProbe::Tick);
    }
    void Update() override {
        gTrace.push_back("Update");
        // Frame 1 lets the animator settle in its default state, and the test empties the trace
        // after it. Acting in frame 2 alone keeps the traced frame to one trigger and one delayed
        // call.
        if (Time::frameCount() != 2) return;
        GetComponent<Animator>()->SetTrigger("Fire");
        // A delay of 0 still goes through the delayed calls, so Tick is traced after Update has
        // returned but within the same frame.
        Invoke("Tick", 0);
    }
    void LateUpdate() override { gTrace.push_back("LateUpdate"); }
    void OnShot() { gTrace.push_back("OnShot"); }
    void Tick() { gTrace.push_back("Tick"); }
};
MD_REGISTER_COMPONENT(AnimOrderProbe)

std::vector<std::string> gStates;

// Writes each entry into and exit from its state to gStates. Several states, or several
// controllers, can carry one, and the label tells them apart.
class AnimStateProbe : public StateMachineBehaviour {
  public:
    // Filled from the controller data through describe; the test controllers use labels such as
    // "boom" and "recoil".
    std::string label;
    static void describe(StructBuilder<AnimStateProbe>& b) {
        b.field("label", &AnimStateProbe::label);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        // The length is cut to four characters to keep float noise out of the comparison: 0.25 is
        // written as "0.250000" and kept as "0.25", 0.3 as "0.30".
        gStates.push_back(label + " enter " + info.name + " " +
                          std::to_string(info.length).substr(0, 4) + " layer " +
                          std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        gStates.push_back(label + " exit " + info.name);
    }
};
MD_REGISTER_STATE_BEHAVIOUR(AnimStateProbe)

// What the game does with an effect that should vanish when its animation is over.
class AnimDestroyAfterState : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) override {
        // info.length is the state's playing time with its speed counted in, so the delay matches
        // what is seen: half a second of clip at double speed gives 0.25 s.
        Destroy(animator.gameObject(), info.length);
    }
};
MD_REGISTER_STATE_BEHAVIOUR(AnimDestroyAfterState)

struct Rig {
    // Plain pointers into the engine's objects, which the rig does not own. They must not be used
    // once the object is destroyed or the engine is reset. The probe is null when spawn was told
    // to leave it out.
    GameObject* object;
    Animator* anim;
    SpriteRenderer* sprite;
    AnimEventProbe* probe;
};

class AnimatorTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        useTestAssets("engine/animation/assets");
        // Both traces live outside the fixture, so entries of an earlier test in the same process
        // would otherwise show up in this one's comparisons.
        gTrace.clear();
        gStates.clear();
    }
    // An object with a sprite renderer, an event probe and an animator, built switched off and
    // then switched on, as a scene or a template copy would be.
    static Rig spawn(const std::string& controller, const std::string& name = "Rig",
                     bool withProbe = true, void (*build)(GameObject*) = nullptr) {
        GameObject* o = Engine::get().createObject(name);
        // While the object is off, its parts can be added in any order without the animator
        // starting. Switching it on in the last step is what starts playback, with the controller
        // name already set.
        o->SetActive(false);
        // The children have to exist before the animator starts, because tracks address them by
        // path and the first pose is written as soon as the object is switched on.
        if (build) build(o);
        auto* sprite = o->AddComponent<SpriteRenderer>();
        AnimEventProbe* probe = withProbe ? o->AddComponent<AnimEventProbe>() : nullptr;
        auto* anim = o->AddComponent<Animator>();
        anim->controller = controller;
        // After this call the default state is entered and its pose is shown, although no frame
        // has run yet. Events at time 0 wait for the first frame's step.
        o->SetActive(true);
        return {o, anim, sprite, probe};
    }
    // The Props controller's object: an arm with a flash below it.
    static Rig propsRig() {
        // The lambda captures nothing, which is what lets it convert to the plain function pointer
        // spawn takes. It builds the paths "Arm" and "Arm/Flash" that the tracks name; Flash needs
        // its own renderer because one track keys its sprite.
        return spawn("Props", "Rig", true, [](GameObject* o) {
            GameObject* arm = Engine::get().createObject("Arm", &o->transform());
            GameObject* flash = Engine::get().createObject("Flash", &arm->transform());
            flash->AddComponent<SpriteRenderer>();
        });
    }
    // Leaves out the other operations' calls and keeps the order and the frame numbers, so a test
    // can compare exact timing.
    static std::vector<std::string> marks(const AnimEventProbe* p) {
        std::vector<std::string> out;
        for (const auto& c : p->calls)
            if (c.rfind("Mark", 0) == 0) out.push_back(c);
        return out;
    }
    // A bare braced list cannot be passed to the EXPECT macros, since its commas would split the
    // macro's arguments. Inside the call's parentheses they do not.
    static std::vector<std::string> S(std::initializer_list<const char*> l) {
        return {l.begin(), l.end()};
    }
};

// ---------------------------------------------------------------------------------------------
// Events.

TEST_F(AnimatorTest, EventsFireOnTheFrameTheirTimeIsReachedAndAgainEachLoop) {
    Rig r = spawn("Events");
    // Added after the animator is already running, yet it receives the same six marks as the probe
    // that was there from the start.
    auto* echo = r.object->AddComponent<AnimEventEcho>();
    frames(29);
    EXPECT_EQ(r.sprite->sprite, "Mark_A");
    frames(1);
    EXPECT_EQ(r.sprite->sprite, "Mark_B") << "the key at 0.5 s shows on frame 30";
    // 29 + 1 + 45 frames end on frame 75, which is 1.25 s: one full pass and a quarter of the
    // next.
    frames(45);
    // 1/60 s frames: 0.25 s is frame 15, 0.5 s frame 30; the end of a pass and the start of the
    // next are the same instant, so both marks fire on frame 60.
    EXPECT_EQ(marks(r.probe), S({"Mark 0 @1", "Mark 1 @15", "Mark 2 @30", "Mark 3 @60",
                                 "Mark 0 @60", "Mark 1 @75"}));
    EXPECT_EQ(echo->marks, 6) << "every component with the operation gets the event";
    EXPECT_TRUE(loggedErrors().empty());
}

// A step covers the time after the previous step's end up to and including its own end. Step 1
// goes from 0 to 1 and fires marks 0 to 3 plus the next pass's mark 0. Step 2 ends at 2 and must
// not repeat that mark 0. Step 3 runs from 2 to 4.5 and fires ten marks.
TEST_F(AnimatorTest, ALongStepFiresEveryEventItPassesInOrderOncePerPass) {
    Rig r = spawn("Events");
    r.anim->speed = 4;
    frames(1, 0.25);  // one clip second
    frames(1, 0.25);
    // 10 times 0.25 s is 2.5 clip seconds. The step and the mark times are exact in binary, so no
    // rounding moves a mark across a step's end.
    r.anim->speed = 10;
    frames(1, 0.25);  // two and a half passes in one step
    EXPECT_EQ(marks(r.probe),
              S({"Mark 0 @1", "Mark 1 @1", "Mark 2 @1", "Mark 3 @1", "Mark 0 @1",  //
                 "Mark 1 @2", "Mark 2 @2", "Mark 3 @2", "Mark 0 @2",               //
                 "Mark 1 @3", "Mark 2 @3", "Mark 3 @3", "Mark 0 @3", "Mark 1 @3", "Mark 2 @3",
                 "Mark 3 @3", "Mark 0 @3", "Mark 1 @3", "Mark 2 @3"}));
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopFiresEachEventOnceAndPlayStartsItOver) {
    Rig r = spawn("Events");
    // Once has the same four marks as the looping state, so any difference in the calls comes from
    // the missing loop.
    r.anim->Play("Once");
    frames(20);
    EXPECT_EQ(marks(r.probe), S({"Mark 0 @1", "Mark 1 @15"}));
    r.anim->Play("Once");  // from its start, mid-way through
    // Play rewinds at once but fires nothing itself; the mark at time 0 comes with the next step,
    // on frame 21.
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0);
    frames(100);
    // Counted from the restart after frame 20, the marks at 0.25, 0.5 and 1 s fall on frames 20 +
    // 15, 20 + 30 and 20 + 60. The run goes on to frame 120, and no fifth mark appears.
    EXPECT_EQ(marks(r.probe), S({"Mark 0 @1", "Mark 1 @15", "Mark 0 @21", "Mark 1 @35",
                                 "Mark 2 @50", "Mark 3 @80"}));
    EXPECT_GT(r.anim->normalizedTime(), 1) << "time goes on while the last frame is held";
    EXPECT_EQ(r.sprite->sprite, "Mark_B");
}

TEST_F(AnimatorTest, AnimatorsStepInSceneOrder) {
    spawn("Events", "A");
    Rig b = spawn("Events", "B");
    spawn("Events", "C");
    frames(1);
    EXPECT_EQ(gTrace, S({"A 0", "B 0", "C 0"}));
    // Without this flag B would go back to time 0 when it is switched on again and trace mark 0 a
    // second time, which would hide the order this test is about.
    b.anim->keepStateOnDisable = true;
    b.anim->setEnabled(false);
    b.anim->setEnabled(true);  // rejoining keeps its place
    gTrace.clear();
    // Frame 1 has already run, so 14 more reach frame 15, where the mark at 0.25 s is due in all
    // three.
    frames(14);
    EXPECT_EQ(gTrace, S({"A 1", "B 1", "C 1"}));
}

TEST_F(AnimatorTest, AnimationRunsAfterUpdatesAndDelayedCallsAndBeforeLateUpdate) {
    // No AnimEventProbe here, so the order probe alone receives OnShot and the trace holds nothing
    // else.
    Rig r = spawn("Gun", "Rig", /*withProbe=*/false);
    r.object->AddComponent<AnimOrderProbe>();
    frames(1);
    gTrace.clear();
    frames(1);
    // The trigger set in this frame's Update starts the recoil in this frame, and its first
    // event comes before LateUpdate.
    EXPECT_EQ(gTrace, S({"Update", "Tick", "OnShot", "LateUpdate"}));
}

TEST_F(AnimatorTest, AnEventWithNoReceiverIsLoggedOnce) {
    spawn("Events", "Mute", /*withProbe=*/false);
    // In 70 frames five marks come due, on frames 1, 15, 30 and twice on 60, and they still give
    // one error. It has to name the operation, the clip's file and the object so that the data can
    // be found and corrected.
    frames(70);
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("\"Mark\""), std::string::npos) << loggedErrors()[0];
    EXPECT_NE(loggedErrors()[0].find("assets/animations/Marks.clip.json"), std::string::npos);
    EXPECT_NE(loggedErrors()[0].find("/Mute"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Running, stopping, freezing.

TEST_F(AnimatorTest, AStoppedAnimatorFreezesItsPoseAndFiresNothing) {
    Rig r = spawn("Events");
    // Just past frame 30, so marks 0, 1 and 2 have fired. The count of 3 must hold through both
    // kinds of stop below.
    frames(31);
    ASSERT_EQ(r.sprite->sprite, "Mark_B");
    r.anim->setEnabled(false);
    // A value no clip contains: if the stopped animator wrote its pose even once, the sprite would
    // change back.
    r.sprite->sprite = "Frozen";
    const float t = r.anim->normalizedTime();
    frames(60);
    EXPECT_EQ(r.sprite->sprite, "Frozen") << "a disabled animator writes nothing";
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), t);
    EXPECT_EQ(marks(r.probe).size(), 3u);

    // Time scale 0 freezes a running animator the same way.
    r.anim->keepStateOnDisable = true;
    // The flag was set while the animator was still stopped. It has to be in place before this
    // call, or the restart would go back to time 0 and the comparison with t would fail.
    r.anim->setEnabled(true);
    Time::setTimeScale(0);
    // Frames still run at time scale 0 and the animator is enabled, but each step is zero seconds
    // long, so no event time is reached.
    frames(60);
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), t);
    EXPECT_EQ(marks(r.probe).size(), 3u);
}

TEST_F(AnimatorTest, AnEventThatStopsTheAnimatorEndsThePass) {
    Rig r = spawn("Events");
    // One step of a whole clip second would pass marks 0, 1, 2, 3 and the next pass's 0. Mark 1
    // switches the animator off, and the three still due are dropped rather than delivered later.
    r.probe->disableAnimatorOnMark = 1;
    r.anim->speed = 4;
    frames(1, 0.25);
    EXPECT_EQ(marks(r.probe), S({"Mark 0 @1", "Mark 1 @1"}));
    EXPECT_FALSE(r.anim->enabled());
}

// Whether a stopped animator comes back where it was or in its default state, for both ways of
// stopping it.
TEST_F(AnimatorTest, KeepStateOnDisableDecidesWhereARestartedAnimatorResumes) {
    struct Case {
        bool keepState;
        bool viaObject;
    };
    for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.keepState ? "keep" : "reset") +
                     (c.viaObject ? ", object switched off" : ", animator disabled"));
        // The four combinations share one test body, so the engine is reset before each builds its
        // own rig.
        Engine::get().reset();
        Rig r = spawn("Gun");
        r.anim->keepStateOnDisable = c.keepState;
        r.anim->SetBool("isSpin", true);
        // Spin advances 1/12 of a pass per frame and the frame that enters it counts, so the time
        // is about 0.25 here. It must differ from 0, or keeping and resetting could not be told
        // apart.
        frames(3);
        ASSERT_TRUE(r.anim->IsName("Spin"));
        const float t = r.anim->normalizedTime();
        if (c.viaObject)
            r.object->SetActive(false);
        else
            r.anim->setEnabled(false);
        // Frames pass while the animator is off, so the kept time is shown to stand still and not
        // to catch up.
        frames(5);
        if (c.viaObject)
            r.object->SetActive(true);
        else
            r.anim->setEnabled(true);
        if (c.keepState) {
            EXPECT_TRUE(r.anim->IsName("Spin"));
            EXPECT_FLOAT_EQ(r.anim->normalizedTime(), t);
            EXPECT_EQ(r.sprite->sprite, "Spin_0");
        } else {
            // These checks come straight after the restart, with no frame in between. isSpin is
            // still true, so the next step would leave Pistol for Spin again.
            EXPECT_TRUE(r.anim->IsName("Pistol"));
            EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0);
            EXPECT_EQ(r.sprite->sprite, "Pistol_Still_0") << "the default pose is shown at once";
            EXPECT_TRUE(r.anim->GetBool("isSpin")) << "parameters keep their values";
        }
    }
}

TEST_F(AnimatorTest, PlayOnAStoppedAnimatorTakesEffectWhenItRunsAgain) {
    Rig r = spawn("Gun");
    frames(2);
    r.anim->setEnabled(false);
    // The call only records which state to enter. The sprite is compared before and after the
    // restart, with no frame run, to show that the restart itself writes the pose.
    r.anim->Play("Charge");
    EXPECT_EQ(r.sprite->sprite, "Pistol_Still_0") << "no pose while stopped";
    r.anim->setEnabled(true);
    EXPECT_TRUE(r.anim->IsName("Charge")) << "the request is not undone by the restart";
    EXPECT_EQ(r.sprite->sprite, "Pistol_Charge");
}

// ---------------------------------------------------------------------------------------------
// Transitions and triggers.

TEST_F(AnimatorTest, ATriggerStartsTheRecoilOnceAndStaysSetUntilATransitionUsesIt) {
    Rig r = spawn("Gun");
    EXPECT_EQ(r.anim->currentSpriteName(), "Pistol_Still_0") << "the default pose at creation";
    // Six frames are 0.1 s, enough for the idle loop to reach its second sprite, so the recoil
    // below interrupts a clip that is under way.
    frames(6);
    EXPECT_EQ(r.anim->currentSpriteName(), "Pistol_Still_1");

    r.anim->SetTrigger("Fire");
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Pistol_Recoil(2)"));
    EXPECT_FALSE(r.anim->IsTriggerSet("Fire")) << "the transition used it";
    EXPECT_EQ(r.sprite->sprite, "Pistol_Recoil_0");
    // OnShot sits at the clip's start and fires in the very frame that takes the transition.
    EXPECT_EQ(r.probe->calls, S({"OnShot @7"}));

    // Set again during the recoil, which has no use for it: it waits.
    r.anim->SetTrigger("Fire");
    while (r.probe->count("Done") == 0) frames(1);
    // The recoil lasts 0.3 s, or 18 frames. The frame that enters it is the first of them, so 7 +
    // 17 gives frame 24 for the event at its end.
    EXPECT_EQ(r.probe->calls, S({"OnShot @7", "Eject 2.5", "Done recoil @24"}));
    EXPECT_TRUE(r.anim->IsName("Pistol_Recoil(2)")) << "its last frame is shown";
    EXPECT_TRUE(r.anim->IsTriggerSet("Fire"));
    // The exit is taken in the step after the end is reached, so the last sprite stays visible for
    // a full frame: the end comes on frame 24 and Pistol on frame 25.
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Pistol")) << "exit time reached";
    EXPECT_TRUE(r.anim->IsTriggerSet("Fire"));
    // A step takes one transition here: frame 25 returns to Pistol, and only frame 26 uses the
    // waiting trigger.
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Pistol_Recoil(2)")) << "the waiting trigger fires the next shot";
    EXPECT_FALSE(r.anim->IsTriggerSet("Fire"));
    // Long enough for the second recoil to end and for a third to begin if the trigger were still
    // set.
    frames(60);
    EXPECT_EQ(r.probe->count("OnShot"), 2) << "each trigger fired exactly one recoil";
    EXPECT_TRUE(r.anim->IsName("Pistol"));
}

TEST_F(AnimatorTest, ATriggerBlockedByItsOtherConditionsWaitsUntilReset) {
    Rig r = spawn("Gun");
    // With no ammo the recoil's other condition fails. A trigger is used up only by a transition
    // that is actually taken, so Fire stays set through the ten frames.
    r.anim->SetInteger("ammo", 0);
    r.anim->SetTrigger("Fire");
    frames(10);
    EXPECT_TRUE(r.anim->IsName("Pistol"));
    EXPECT_TRUE(r.anim->IsTriggerSet("Fire"));
    // The order matters: raising the ammo while Fire is still set would meet both conditions, and
    // the next frame would shoot.
    r.anim->ResetTrigger("Fire");
    r.anim->SetInteger("ammo", 6);
    frames(10);
    EXPECT_TRUE(r.anim->IsName("Pistol")) << "a reset trigger starts nothing";

    // Pre-fire set and reset every frame by the gun: nothing happens while it is reset in time.
    for (int i = 0; i < 10; ++i) {
        r.anim->SetTrigger("PreFire");
        r.anim->ResetTrigger("PreFire");
        frames(1);
    }
    EXPECT_TRUE(r.anim->IsName("Pistol"));
    // The counterpart to the loop: left set for one step, the same trigger does start the charge,
    // so the loop above proved more than a dead transition.
    r.anim->SetTrigger("PreFire");
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Charge"));
}

TEST_F(AnimatorTest, ABoolSwitchesStatesAndALoopLeavesOnlyAtItsExitTime) {
    Rig r = spawn("Gun");
    r.anim->SetBool("isSpin", true);
    EXPECT_TRUE(r.anim->GetBool("isSpin"));
    frames(1);
    ASSERT_TRUE(r.anim->IsName("Spin"));
    // One frame was spent entering Spin and counts too: 9 times 1/12 is 0.75.
    frames(8);  // 1/12 of a pass per frame at speed 2: now at 0.75
    r.anim->SetBool("isSpin", false);
    float last = r.anim->normalizedTime();
    // The time is saved before each frame, so when the loop ends it holds the last value seen
    // inside Spin; after the transition normalizedTime belongs to Pistol. The frame limit turns a
    // transition that never comes into a failure instead of an endless loop.
    while (r.anim->IsName("Spin")) {
        last = r.anim->normalizedTime();
        frames(1);
        ASSERT_LT(Time::frameCount(), 100);
    }
    // 0.5 had been passed when the bool dropped, so it leaves at the next pass's 0.5.
    EXPECT_GE(last + 1e-5f, 1.5f);
    // Together the two bounds say that the last time in Spin was the first one at or past 1.5,
    // reached after 18 steps of 1/12. The small allowance in the lower bound covers rounding
    // summed up over those steps.
    EXPECT_LT(last - 1.0f / 12, 1.5f);
    EXPECT_TRUE(r.anim->IsName("Pistol"));
}

TEST_F(AnimatorTest, AnAnyStateTransitionInterruptsButDoesNotRestartItself) {
    Rig r = spawn("Gun");
    r.anim->SetBool("isSpin", true);
    frames(2);
    r.anim->SetTrigger("Shake");
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Shake"));
    EXPECT_EQ(r.sprite->sprite, "Pistol_Shake");
    // Dropped during the shake so that, once back in Pistol, the waiting trigger is all that can
    // move the animator on.
    r.anim->SetBool("isSpin", false);
    frames(3);
    r.anim->SetTrigger("Shake");  // while shaking: no restart, so it waits
    // A restart would set the time back to 0, so a growing time shows that the state was not
    // entered again.
    const float t = r.anim->normalizedTime();
    frames(1);
    EXPECT_GT(r.anim->normalizedTime(), t);
    EXPECT_TRUE(r.anim->IsTriggerSet("Shake"));
    while (r.anim->IsName("Shake")) frames(1);
    EXPECT_TRUE(r.anim->IsName("Pistol"));
    // Leaving Shake and taking the trigger again need separate steps, so Pistol is seen for one
    // frame in between.
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Shake")) << "the waiting trigger is taken from the next state";
    EXPECT_FALSE(r.anim->IsTriggerSet("Shake"));
}

// ---------------------------------------------------------------------------------------------
// Playback control.

TEST_F(AnimatorTest, CrossFadeStartsAtTheGivenNormalisedTime) {
    Rig r = spawn("Events");
    frames(1);
    // The last argument is the start, as a fraction of the clip. Once is one second long, so 0.9
    // is also 0.9 s, and the final mark at 1 s lies six frames ahead.
    r.anim->CrossFade("Once", 0, 0, 0.9f);
    EXPECT_TRUE(r.anim->IsName("Once"));
    EXPECT_NEAR(r.anim->normalizedTime(), 0.9f, 1e-6);
    EXPECT_EQ(r.sprite->sprite, "Mark_B") << "the pose at 0.9 is written at once";
    // Five steps reach about 0.98, just short of the last mark; the sixth reaches it on frame 1 +
    // 6 = 7.
    frames(5);
    EXPECT_EQ(marks(r.probe), S({"Mark 0 @1"})) << "events before 0.9 are skipped";
    frames(1);
    EXPECT_EQ(marks(r.probe), S({"Mark 0 @1", "Mark 3 @7"}));
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateAndShowsItAtOnce) {
    Rig r = spawn("Gun");
    r.anim->SetBool("isSpin", true);
    frames(4);
    ASSERT_EQ(r.sprite->sprite, "Spin_0");
    // Checked without running a frame, while the sprite still holds Spin_0 from the last step, so
    // the pose seen below was written by Rebind itself.
    r.anim->Rebind();
    EXPECT_TRUE(r.anim->IsName("Pistol"));
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0);
    EXPECT_EQ(r.sprite->sprite, "Pistol_Still_0");
}

TEST_F(AnimatorTest, PlayWithoutALayerPlaysTheStateOnEveryLayerThatHasIt) {
    Rig r = propsRig();
    frames(1);
    // Names layer 1 explicitly, so layer 0 goes on playing Pulse although it has a Hit state as
    // well.
    r.anim->Play("Hit", 1);
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Pulse", 0));
    // Layers are written in order, so where both key the same property the value from layer 1 is
    // the one left on the renderer.
    EXPECT_EQ(r.sprite->color, Color(0, 0, 1, 1)) << "a later layer overrides an earlier one";
    r.anim->Play("Hit");
    EXPECT_TRUE(r.anim->IsName("Hit", 0));
    EXPECT_TRUE(r.anim->IsName("Hit", 1));
    EXPECT_EQ(r.sprite->sprite, "Body_Hit");
    EXPECT_EQ(r.anim->layerCount(), 2);

    // Neither of the two layers has this state, but the call gives one error, not one for each
    // layer.
    r.anim->Play("Nowhere");
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("no state \"Nowhere\""), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// State behaviours and lengths.

TEST_F(AnimatorTest, AStateBehaviourReadsTheStateLengthAndCanEndItsObject) {
    Rig r = spawn("Behaviour");
    EXPECT_FLOAT_EQ(r.anim->currentStateLength(), 0.25f) << "0.5 s of clip at double speed";
    // The enter hook has already run inside spawn, when the object was switched on. The destroying
    // behaviour's delay starts there too, before frame 1.
    EXPECT_EQ(gStates, S({"boom enter Boom 0.25 layer 0"}));
    // Taken while the object still exists: the reference turns false when the object is destroyed,
    // which the plain pointer in the rig cannot show.
    Ref<GameObject> alive(r.object);
    // 14 frames are about 0.233 s, short of the 0.25 s delay; the 15th reaches it.
    frames(14);
    EXPECT_TRUE(alive);
    frames(1);
    EXPECT_FALSE(alive) << "destroyed once the state's length has passed";
}

TEST_F(AnimatorTest, EnterAndExitHooksFollowTheStates) {
    Rig r = spawn("Gun");
    r.anim->SetTrigger("Fire");
    frames(1);
    EXPECT_EQ(gStates, S({"recoil enter Pistol_Recoil(2) 0.30 layer 0"}));
    EXPECT_FLOAT_EQ(r.anim->GetCurrentAnimatorStateInfo().length, 0.3f);
    frames(30);
    EXPECT_EQ(gStates,
              S({"recoil enter Pistol_Recoil(2) 0.30 layer 0", "recoil exit Pistol_Recoil(2)"}));
    r.anim->Play("Pistol_Recoil(2)");
    // No frame runs between the calls, so the hooks run inside Play. Two entries are there
    // already; the first Play adds an enter, the second an exit and an enter, which makes five.
    r.anim->Play("Pistol_Recoil(2)");  // a restart leaves and enters again
    EXPECT_EQ(gStates.size(), 5u);
}

// ---------------------------------------------------------------------------------------------
// Keyed properties.

TEST_F(AnimatorTest, ClipsKeyColourActiveFlagsTransformsEnabledFlagsAndFields) {
    Rig r = propsRig();
    GameObject* arm = r.object->transform().Find("Arm")->gameObject();
    GameObject* flash = arm->transform().Find("Flash")->gameObject();
    auto* flashSprite = flash->GetComponent<SpriteRenderer>();
    // No frame has run yet: the pose at time 0 was written when the object was switched on, and
    // that included the flag of an object two levels down.
    EXPECT_FALSE(flash->activeSelf()) << "keyed off at the start";

    frames(15);  // 0.25 s
    // Green falls from full to 0.5 here and to 0 a quarter second later, a straight line between
    // keys. Red is compared as well to show that the other channels stay as they were.
    EXPECT_NEAR(r.sprite->color.g, 0.5f, 1e-4);
    EXPECT_NEAR(r.sprite->color.r, 1.0f, 1e-6);
    EXPECT_NEAR(r.object->transform().localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(r.object->transform().localPosition().y, 1.0f, 1e-4);
    EXPECT_NEAR(arm->transform().localRotation(), 22.5f, 1e-3);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(flashSprite->sprite, "Flash_1");
    // A step track holds its value until the next key, so the arm keeps scale 1 until 3 arrives at
    // 0.5 s.
    EXPECT_EQ(arm->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(r.probe->enabled());
    EXPECT_NEAR(r.probe->level, 2.5f, 1e-3);

    frames(15);  // 0.5 s
    EXPECT_NEAR(r.sprite->color.g, 0.0f, 1e-4);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_EQ(arm->transform().localScale(), Vec3(3, 3, 1)) << "a step track jumps";
    EXPECT_FALSE(r.probe->enabled());
    // The message after << is evaluated only when the check fails, so the first error is read only
    // when there is one.
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors()[0];
}

TEST_F(AnimatorTest, AMissingChildIsReportedOnceWithTheClipAndTrack) {
    spawn("Props");
    frames(10);
    // Ten frames give four errors because each track is reported once. The spawned object has
    // neither Arm nor Flash, as propsRig is not used.
    ASSERT_EQ(loggedErrors().size(), 4u);  // the children's active flag, scale, rotation, sprite
    EXPECT_NE(loggedErrors()[0].find("assets/animations/Props.controller.json"), std::string::npos)
        << loggedErrors()[0];
    EXPECT_NE(loggedErrors()[0].find("no child object at \"Arm/Flash\""), std::string::npos)
        << loggedErrors()[0];
}

// ---------------------------------------------------------------------------------------------
// Copies.

TEST_F(AnimatorTest, ACopyStartsAfreshWithTheSameDesignerValues) {
    Rig r = spawn("Gun");
    r.anim->keepStateOnDisable = true;
    r.anim->SetBool("isSpin", true);
    frames(3);
    // Copied while the original is in Spin with isSpin set, so anything carried over beyond the
    // controller name and the flag would show.
    GameObject* copy = Instantiate(r.object);
    auto* a = copy->GetComponent<Animator>();
    EXPECT_EQ(a->controller, "Gun");
    EXPECT_TRUE(a->keepStateOnDisable);
    EXPECT_TRUE(a->IsName("Pistol"));
    EXPECT_FALSE(a->GetBool("isSpin"));
    // One step with isSpin false leaves the copy in Pistol, and the original stays in Spin: the
    // two do not share parameters.
    frames(1);
    EXPECT_TRUE(r.anim->IsName("Spin"));
    EXPECT_TRUE(a->IsName("Pistol"));
}

// ---------------------------------------------------------------------------------------------
// Bad data.

TEST_F(AnimatorTest, BadControllerDataNamesTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* text;
        // A fragment the error must contain, not the whole message, so each case pins down only
        // the place or the wording it is about.
        const char* expected;
    };
    // Each text is small and carries one mistake. The place is written as a path into the data, as
    // in states[0] "A".transitions[0].to, with the state's name beside its index. The last case is
    // broken JSON, where line and column take the place of that path.
    const Case cases[] = {
        {R"({"states": []})", "test.controller.json: states: expected a non-empty array"},
        {R"({"stats": [], "states": [{"name": "A"}]})",
         "test.controller.json: unknown key \"stats\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: a second state named \"A\""},
        {R"({"parameters": {"isOpen": "bool"},
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "isOpn", "is": true}]}]}]})",
         "states[0] \"A\".transitions[0].conditions[0]: unknown parameter \"isOpn\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "Nope", "exitTime": 1}]}]})",
         "states[0] \"A\".transitions[0].to: no state named \"Nope\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "a transition needs an exit time or at least one condition"},
        {R"({"parameters": {"isOpen": "bool"},
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "isOpen"}]}]}]})",
         "\"isOpen\" is a bool: test it with \"is\""},
        {R"({"parameters": {"n": "float"},
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "n", "equals": 1}]}]}]})",
         "\"n\" is a float: compare it with \"greater\" or \"less\""},
        {R"({"parameters": {"n": "number"}, "states": [{"name": "A"}]})",
         "parameters.n: unknown parameter type \"number\""},
        {R"({"parameters": {"b": {"type": "bool", "default": 1}}, "states": [{"name": "A"}]})",
         "parameters.b.default: does not suit a bool parameter"},
        {R"({"states": [{"name": "A", "speed": -1}]})",
         "states[0] \"A\".speed: expected a number from 0"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})",
         "defaultState: no state named \"B\""},
        {R"({"states": [{"name": "A", "behaviours": ["Nope"]}]})",
         "behaviours[0]: unknown state behaviour \"Nope\""},
        {R"({"states": [{"name": "A", "behaviours": [{"type": "AnimStateProbe", "colour": 1}]}]})",
         "behaviours[0]: AnimStateProbe: unknown field \"colour\""},
        {R"({"layers": [{"states": [{"name": "A"}]}, {"name": "Base Layer", "states": [{"name": "A"}]}]})",
         "layers[1]: a second layer named \"Base Layer\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "sprites", "keys": [[0, "a"]]}]}}]})",
         "states[0] \"A\".clip.tracks[0]: unknown property \"sprites\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "sprite", "keys": [[0.5, "a"], [0.2, "b"]]}]}}]})",
         "clip.tracks[0].keys[1]: times must increase"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "sprite", "keys": [[0, 3]]}]}}]})",
         "clip.tracks[0].keys[0]: expected a string, got a number"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "enabled", "component": "Nope", "keys": [[0, true]]}]}}]})",
         "clip.tracks[0]: unknown component \"Nope\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "field", "component": "SpriteRenderer", "field": "glow", "keys": [[0, 1]]}]}}]})",
         "SpriteRenderer has no field \"glow\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "enabled", "keys": [[0, true]]}]}}]})",
         "\"enabled\" needs a \"component\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "sprite", "interpolation": "linear", "keys": [[0, "a"]]}]}}]})",
         "cannot be interpolated"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [1, 1, 1]]]}]}}]})",
         "keys[1]: expected an array of 2 numbers, got an array of 3"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 0, "function": "F", "int": 1, "float": 2}]}}]})",
         "clip.events[0]: an event takes at most one argument"},
        {R"({"states": [{"name": "A", "clip": {"length": 0.5, "events": [{"time": 0.75, "function": "Late"}]}}]})",
         "the event \"Late\" is past the clip's length"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": -1, "function": "F"}]}}]})",
         "clip.events[0]: time: expected a number of seconds from 0"},
        {R"({"states": [{"name": "A", "clip": {"sampleRate": 0}}]})",
         "clip.sampleRate: expected frames per second above 0"},
        {"{\"states\": [\n  {\"name\": \"A\",}]}", "test.controller.json: line 2, column"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto ctrl = AnimatorController::fromText(c.text, "test.controller.json", error);
        // EXPECT is used so that one failing case does not hide the rest; the printed text tells
        // which case it was.
        EXPECT_EQ(ctrl, nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in:\n"
            << error;
    }
}

TEST_F(AnimatorTest, BadFilesAreNamedInTheirErrorsAndAnUnusableControllerIsReportedOnce) {
    // load hands its message back through this string and does not log it, which the count of one
    // logged error near the end relies on after four failed loads.
    std::string error;
    // The message is a chain: the controller file, the place in it that names the clip, then the
    // clip file that could not be found.
    EXPECT_EQ(AnimatorController::load("MissingClip", error), nullptr);
    EXPECT_NE(error.find("assets/animations/MissingClip.controller.json: states[0] \"A\".clip: "
                         "assets/animations/Nowhere/Clip.clip.json: not found"),
              std::string::npos)
        << error;
    EXPECT_EQ(AnimatorController::load("BadClipUser", error), nullptr);
    EXPECT_NE(error.find("assets/animations/Broken/BadKey.clip.json: tracks[0].keys[1]: expected "
                         "a string, got a number"),
              std::string::npos)
        << error;
    // The path climbs out of the animations folder and is refused for its form, with a different
    // message from a file that is merely absent.
    EXPECT_EQ(AnimatorController::load("../engine/animation/assets/animations/Gun", error),
              nullptr);
    EXPECT_NE(error.find("not a valid animation resource path"), std::string::npos) << error;
    EXPECT_EQ(AnimatorController::load("Absent", error), nullptr);
    EXPECT_NE(error.find("assets/animations/Absent.controller.json: not found"), std::string::npos);

    Rig a = spawn("BadClipUser", "A");
    // Two animators use the same unusable controller for five frames, so a report per animator or
    // per frame would raise the count above one.
    spawn("BadClipUser", "B");
    frames(5);
    EXPECT_FALSE(a.anim->hasController());
    ASSERT_EQ(loggedErrors().size(), 1u) << "one report for the controller, not one per animator";
    EXPECT_NE(loggedErrors()[0].find("Broken/BadKey.clip.json"), std::string::npos);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
    Rig r = spawn("Gun");
    // Six calls with two different mistakes leave two errors, one for each. Setting a trigger as a
    // bool must not set it either.
    for (int i = 0; i < 3; ++i) {
        r.anim->SetBool("isOpen", true);
        r.anim->SetBool("Fire", true);
    }
    // Reading an unknown parameter gives false, and since the errors are counted afterwards, it
    // adds no further one.
    EXPECT_FALSE(r.anim->GetBool("isOpen"));
    EXPECT_FALSE(r.anim->IsTriggerSet("Fire"));
    ASSERT_EQ(loggedErrors().size(), 2u);
    EXPECT_NE(loggedErrors()[0].find("has no parameter \"isOpen\""), std::string::npos);
    EXPECT_NE(loggedErrors()[1].find("\"Fire\" is a trigger parameter"), std::string::npos);
}

// The example data the game and the demo use must always load, and show frames that exist.
TEST_F(AnimatorTest, EveryShippedClipAndControllerLoadsAndShowsExistingFrames) {
    const std::string assets = std::string(MD_SOURCE_DIR) + "/assets";
    // Replaces the test folder chosen in SetUp with the shipped assets. It has to come before
    // animationsFolder is asked for and before anything is loaded.
    Assets::setRoot(assets);
    std::set<std::string> frameNames;
    for (const auto& entry : std::filesystem::directory_iterator(assets + "/sprites")) {
        if (entry.path().extension() != ".sprite") continue;
        std::string error;
        auto sheet = SpriteSheet::load(entry.path().string(), &error);
        ASSERT_TRUE(sheet) << error;
        // The names of all sheets go into one set, so a key passes when any sheet has a frame of
        // that name.
        for (const SpriteFrame& f : sheet->frames()) frameNames.insert(f.name);
    }
    auto checkFrames = [&](const AnimationClip& clip) {
        for (const AnimTrack& t : clip.tracks) {
            // Sprite keys are stored as a field track on the field "sprite", with the frame name
            // in the key's string. Other tracks name no frames and are passed over.
            if (t.property != AnimProperty::Field || t.field != "sprite") continue;
            for (const AnimKey& k : t.keys)
                EXPECT_TRUE(frameNames.count(k.s)) << clip.file << ": no frame \"" << k.s << "\"";
        }
    };
    const std::string root = animationsFolder();
    int controllers = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Strips the root and the separator after it, which relies on the root having no trailing
        // slash. What is left is a path such as "Broken/BadKey.clip.json".
        const std::string rel = entry.path().string().substr(root.size() + 1);
        // Returns the path without the suffix, or an empty string when it does not end in it. For
        // "Gun.controller.json", 19 characters less the suffix's 16 leave "Gun", the form load
        // expects. A file named by the suffix alone also gives an empty string and is skipped.
        auto cut = [&](const std::string& suffix) {
            const bool match = rel.size() > suffix.size() &&
                               rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0;
            return match ? rel.substr(0, rel.size() - suffix.size()) : std::string();
        };
        std::string error;
        if (const std::string path = cut(".controller.json"); !path.empty()) {
            ++controllers;
            auto c = AnimatorController::load(path, error);
            ASSERT_NE(c, nullptr) << error;
            // Going through the states covers clips written inside a controller as well as those
            // it refers to by file.
            for (const AnimLayer& l : c->layers)
                for (const AnimState& s : l.states) checkFrames(*s.clip);
        } else if (const std::string clipPath = cut(".clip.json"); !clipPath.empty()) {
            // Clip files are also loaded on their own, so one that no controller uses must still
            // parse.
            auto clip = AnimationClip::load(clipPath, error);
            ASSERT_NE(clip, nullptr) << error;
        }
    }
    // An empty or wrong folder would pass the loop without checking anything; the minimum makes
    // that fail.
    EXPECT_GE(controllers, 5);
}

}  // namespace
}  // namespace md
