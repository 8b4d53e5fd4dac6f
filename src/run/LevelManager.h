#pragma once
// The session of one scene. When the scene starts it applies the scene's mode, places the
// player, the level exit, an artefact, a companion and a special shop at random designer-placed
// points, and takes the run's counters over from the profile. While the scene runs it holds the
// counters and the story and tutorial flags, keeps the combo, and drives the raid, defense and
// rounds cadence. When the player leaves through an exit it hands the run state back to the
// profile and loads the next scene.
//
// Every scene holds exactly one. Other behaviours reach it through `instance`, which is assigned
// late in the start hook (after placement), so other start hooks of the same frame may still
// find the previous scene's session, or none.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class LevelManager : public Component {
    MD_COMPONENT(LevelManager, Component)
    static Ref<LevelManager> instance;

    std::vector<Ref<GameObject>> raidMobs;
    std::vector<Ref<GameObject>> raidHordes;
    std::vector<Ref<GameObject>> raidElites;
    std::vector<Ref<GameObject>> defenseMobs;
    std::vector<Ref<GameObject>> defenseElites;
    std::vector<Ref<GameObject>> shopItems;
    Ref<GameObject> Player;
    // The exit template spawned at an end point; in rounds scenes the scene's inactive exit.
    Ref<GameObject> levelExit;
    Ref<GameObject> Artifact;
    Ref<GameObject> Companion;
    Ref<GameObject> specialShop;
    float waitToLoad = 5;
    std::string nextLevel;
    std::vector<std::string> raidLevels;
    std::vector<std::string> bonusLevels;
    int currentCoins = 0;
    int currentGems = 0;
    int currentParts = 0;
    int currentKeys = 0;
    int currentBuys = 0;
    int tutorialCode = 0;
    int storyCode = 0;
    Ref<GameObject> startPoint;
    std::vector<Ref<GameObject>> randomStartPoint;
    std::vector<Ref<GameObject>> randomEndPoint;
    std::vector<Ref<GameObject>> randomArtPoint;
    std::vector<Ref<GameObject>> randomShopPoint;
    std::vector<Ref<GameObject>> randomCompanionPoint;
    std::vector<Ref<GameObject>> spawnPoints;
    bool isTitle = false;
    bool isBoss = false;
    bool isRaid = false;
    bool isRounds = false;
    bool isDefense = false;
    bool isCamp = false;
    bool isWideBoss = false;
    bool isTallBoss = false;
    bool isChangeLight = false;
    float spawnTime = 0;
    int comboCount = 0;
    int expBonus = 0;
    Ref<GameObject> unlockMsg;
    Ref<GameObject> Pathfinder;
    bool dontScan = false;
    bool isCutscene = false;
    std::vector<Ref<GameObject>> enemies;  // the current round's enemies
    int totalRounds = 0;
    int totalExp = 0;

    // A defense's waves widen to this many spawn points.
    static constexpr std::size_t kDefenseSpawnPoints = 4;

    static void describe(ClassBuilder<LevelManager>& b);
    // What makes the scene's data unplayable, or "": checked when the scene loads.
    std::string dataProblem() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    void GetCoins(int amount);
    void GetKeys(int amount);
    void GetGems(int amount);
    void GetParts(int amount);
    void GetBuys();
    void SpendCoins(int amount);
    void SpendGems(int amount);
    void AddCombo(int exp);
    void HidePartsUI();
    void CreatePathfind();
    void CreateExit();
    void restart();
    // Leave through a normal or a bonus exit: the exit starts the routine (on itself).
    Routine LevelEnd();
    Routine BonusLevel();
    // The wave routines: one mob wave (raid and defense; a defense wave brings its own elite
    // waves), one raid elite wave, one defense elite wave 5 s after it is started.
    Routine SpawnMob();
    Routine SpawnElite();
    Routine SpawnDefElite();
    Routine AddEnemies();

    // Run-time state, for the HUD and tests.
    int roundsFinished() const { return rounds; }
    bool isRoundGoing() const { return roundGoing; }
    float spawnCountdown() const { return spawnTimeSeconds; }
    float partsPanelSeconds() const { return Seconds; }

  private:
    float spawnTimeSeconds = 0;
    float Seconds = 0;
    int rounds = 0;
    bool roundGoing = false;
    // Set once AddEnemies has gathered the round's enemies: a round whose enemies were all gone
    // before the gathering (and that found none) ends on its empty list instead of never.
    bool enemiesCollected = false;

    unsigned emptyArraysLogged = 0;  // one bit per template array found empty by a wave

    void placeExit();
    GameObject* usable(GameObject* drawn, const char* name, unsigned bit);
    void spawnAtEveryPoint(GameObject* original);
    void spawnAtRandomPoint(const std::vector<Ref<GameObject>>& points,
                            const Ref<GameObject>& original);
    void waveCadence();
    void roundsCadence();
    void startRound();
    void grantFinalReward();
    Routine leaveLevel(bool bonus);
};

}  // namespace md
