#pragma once
// The level session's calls into parts of the system that are still being built: the game's
// wave routines.
//
// The session makes each call at its place in its algorithm. The default bridge does nothing;
// when a part lands, the session calls it directly and its entry leaves this interface. Tests
// install a bridge of their own to see the calls.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace md {

class LevelManager;

class LevelBridge {
  public:
    virtual ~LevelBridge() = default;

    // The wave routines: one mob wave (raid and defense; a defense wave starts its own elite
    // waves) and one raid elite wave. The session starts the returned routine on itself.
    virtual Routine SpawnMob(LevelManager& session) { return {}; }
    virtual Routine SpawnElite(LevelManager& session) { return {}; }
};

// The bridge in use; setLevelBridge(nullptr) puts the default back.
LevelBridge& levelBridge();
void setLevelBridge(LevelBridge* bridge);

}  // namespace md
