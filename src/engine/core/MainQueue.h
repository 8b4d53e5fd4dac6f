#pragma once
// Work handed to the main loop. Service callbacks and finished background tasks are posted here
// and run by the frame loop on the main thread, never on the thread that produced them.
#include <functional>

namespace md::MainQueue {

// Runs fn on the main loop once delaySeconds of real (unscaled) time have passed. Safe to call
// from any thread.
void post(std::function<void()> fn, double delaySeconds = 0.0);

// Runs everything that is due at nowSeconds (unscaled), in posting order for equal due times.
// Called by the frame loop; callbacks posted while pumping wait for the next pump.
void pump(double nowSeconds);

// The clock that post() measures delays against (the frame loop's unscaled time).
double now();

// Number of callbacks waiting.
int pending();

// Drops everything (tests).
void clear();

}  // namespace md::MainQueue
