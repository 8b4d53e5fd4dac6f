// Timed routines and named delayed calls under pause, deactivation and destruction.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineTest.h"

namespace md {
namespace {

// Runs coroutines and named delayed calls on one component and checks when they run, in frames.
// The component writes each step of a routine into events and counts its delayed calls in pings,
// so a test starts something, advances the engine with frames(n) and compares the two. A frame is
// 1/60 s of game time multiplied by the time scale, which turns delays into exact frame counts.
// The later tests end the work early, by deactivation, destruction or a stop by name, and check
// what is left running.
class Timer : public Component {
    MD_COMPONENT(Timer, Component)
    std::vector<std::string> events;
    int pings = 0;
    // Invoke, InvokeRepeating, CallByName and StartCoroutine with a bare name find a method
    // through this list. Outer and Inner are not in it, so Outer is started by passing the routine
    // itself.
    static void describe(ClassBuilder<Timer>& b) {
        b.op("Ping", &Timer::Ping)
            .op("CountSecond", &Timer::CountSecond)
            .op("StopMe", &Timer::StopMe)
            .op("Count", &Timer::Count);
    }
    void Ping() { ++pings; }
    // Each step is logged before its wait, so "done" comes three waits after the start. With step
    // 1 the log grows at frames 0, 60, 120 and 180.
    Routine Count(float step) {
        for (int i = 0; i < 3; ++i) {
            events.push_back("step" + std::to_string(i));
            co_await Wait(step);
        }
        events.push_back("done");
    }
    Routine CountSecond() { return Count(1.0f); }
    Routine Outer() {
        events.push_back("outer-start");
        // Inner runs up to its own first wait before control goes back to whoever started Outer,
        // and Outer goes on once Inner has finished.
        co_await Inner();
        events.push_back("outer-end");
    }
    Routine Inner() {
        events.push_back("inner-start");
        co_await Wait(0.5);
        events.push_back("inner-end");
    }
    Routine StopMe() {
        events.push_back("before");
        // The stop goes by the name the routine was started under, so this works because the test
        // starts it as "StopMe". The body still runs on to the next co_await, where it ends.
        StopCoroutine("StopMe");
        co_await NextFrame();
        events.push_back("after");  // never reached
    }
};
MD_REGISTER_COMPONENT(Timer)

class RoutineTest : public test::EngineTest {
  protected:
    Timer* make() { return Engine::get().createObject("T")->AddComponent<Timer>(); }
};

TEST_F(RoutineTest, WaitsCountScaledTimeAndStandStillWhilePaused) {
    Timer* t = make();
    t->StartCoroutine(t->Count(1.0f), "Count");
    EXPECT_EQ(t->events, (std::vector<std::string>{"step0"}));  // first step inside the call
    frames(59);
    EXPECT_EQ(t->events.size(), 1u);
    frames(1);
    EXPECT_EQ(t->events.size(), 2u) << "sixty frames of 1/60 s make one second";
    Time::setTimeScale(0);
    frames(600);
    EXPECT_EQ(t->events.size(), 2u);
    Time::setTimeScale(1);
    // Step1 came at frame 60 of running time, so step2 and "done" need 120 more; the paused frames
    // count for nothing.
    frames(120);
    EXPECT_EQ(t->events.back(), "done");
    EXPECT_EQ(t->runningRoutines(), 0);
}

TEST_F(RoutineTest, DelayedCallsAreSeparateRequestsAndStandStillWhilePaused) {
    Timer* t = make();
    // Asking every frame queues more calls; it never postpones the first. The request made at
    // frame k fires at frame k + 15.
    for (int i = 0; i < 30; ++i) {
        t->Invoke("Ping", 0.25f);
        frames(1);
    }
    // 0.25 s is 15 frames. After 30 frames the requests with k + 15 <= 30 have fired, k = 0 to 15,
    // which makes 16. The last one, k = 29, is due at frame 44, within the next 30 frames.
    EXPECT_EQ(t->pings, 16);
    frames(30);
    EXPECT_EQ(t->pings, 30);
    t->Invoke("Ping", 0.1f);
    Time::setTimeScale(0);
    frames(100);
    EXPECT_EQ(t->pings, 30);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    Time::setTimeScale(1);
    frames(6);
    EXPECT_EQ(t->pings, 31);
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(RoutineTest, RepeatingCallsKeepTheirRhythmAndCancelByName) {
    Timer* t = make();
    t->InvokeRepeating("Ping", 0.2f, 0.2f);
    frames(60);
    // 0.2 s is 12 frames, so the calls fall on frames 12, 24, 36, 48 and 60. The fifth lands on
    // the last frame counted, so a rhythm that drifts late would show as 4.
    EXPECT_EQ(t->pings, 5);
    t->CancelInvoke("Ping");
    frames(60);
    EXPECT_EQ(t->pings, 5);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDelayedCallsStillArrive) {
    Timer* t = make();
    t->StartCoroutine(t->Count(0.1f), "Count");
    t->Invoke("Ping", 0.5f);
    t->gameObject()->SetActive(false);
    EXPECT_EQ(t->runningRoutines(), 0);
    frames(60);
    EXPECT_EQ(t->events.size(), 1u);
    EXPECT_EQ(t->pings, 1);
    // A routine cannot start on an inactive object.
    t->StartCoroutine(t->Count(0.1f), "Count");
    // The refused start leaves no routine behind and logs one error, the only one in this test.
    EXPECT_EQ(t->runningRoutines(), 0);
    EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(RoutineTest, DestructionCancelsRoutinesAndCallsAtTheEndOfTheFrame) {
    Timer* t = make();
    Ref<Timer> ref(t);
    t->StartCoroutine(t->Count(0.1f), "Count");
    // 0.01 s is less than one frame, so the call is due in the same frame in which its object is
    // destroyed.
    t->Invoke("Ping", 0.01f);
    Destroy(t->gameObject());
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    frames(1);
    EXPECT_FALSE(ref);
    frames(60);  // nothing left to run against freed memory (ASan would tell)
}

TEST_F(RoutineTest, StopByNameEndsEveryCopyOfThatNameOnly) {
    Timer* t = make();
    t->StartCoroutine(t->Count(1.0f), "Count");
    t->StartCoroutine(t->Count(1.0f), "Count");
    // The same routine body under another name: it must survive the stop, which shows that the
    // start name decides and not the method.
    t->StartCoroutine(t->Count(1.0f), "Other");
    EXPECT_EQ(t->runningRoutines("Count"), 2);
    t->StopCoroutine("Count");
    EXPECT_EQ(t->runningRoutines(), 1);
    EXPECT_EQ(t->runningRoutines("Other"), 1);
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirCallerAndARoutineMayStopItself) {
    Timer* t = make();
    t->StartCoroutine(t->Outer(), "Outer");
    EXPECT_EQ(t->events, (std::vector<std::string>{"outer-start", "inner-start"}));
    frames(30);
    EXPECT_EQ(t->events,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    t->events.clear();
    t->StartCoroutine("StopMe");
    frames(3);
    EXPECT_EQ(t->events, (std::vector<std::string>{"before"}));
    EXPECT_EQ(t->runningRoutines(), 0);
}

TEST_F(RoutineTest, ARoutineCalledByNameWithAnArgumentRunsUnderThatName) {
    Timer* t = make();
    // The operation returns a Routine, which CallByName starts under the operation's name. Three
    // waits of 0.5 s are 90 frames, so 100 are enough to finish.
    EXPECT_TRUE(t->CallByName("Count", OpArg::ofFloat(0.5f)));
    EXPECT_EQ(t->events, (std::vector<std::string>{"step0"}));
    EXPECT_EQ(t->runningRoutines("Count"), 1);
    frames(100);
    EXPECT_EQ(t->events.back(), "done");
}

TEST_F(RoutineTest, UnknownOperationsAreReportedNotCalled) {
    Timer* t = make();
    t->Invoke("NoSuchThing", 0.1f);
    EXPECT_FALSE(t->CallByName("AlsoMissing"));
    // Both errors are counted before any frame runs, so the unknown name is reported when Invoke
    // is asked and not when the delay ends.
    EXPECT_EQ(loggedErrors().size(), 2u);
    frames(10);
}

}  // namespace
}  // namespace md
