#include "run/LevelManager.h"

#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <limits>

#include "allies/CompanionController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/ContentManager.h"
#include "progression/ExpManager.h"
#include "run/GameRules.h"
#include "run/TimerController.h"
#include "ui/Hud.h"
#include "world/LevelExit.h"

namespace md {

Ref<LevelManager> LevelManager::instance;

namespace {

constexpr int kTargetFrameRate = 60;
constexpr float kPathScanDelay = 0.01f;
// An end point closer than this to the player gives way to the next one.
constexpr float kExitMinDistance = 3;
constexpr float kCameraSize = 7.5f;
constexpr float kBossCameraSize = 9;
constexpr float kWideBossCameraSize = 10;
constexpr float kBuffDuration = 30;
// A raid wave that falls in (29, 30] seconds of the run timer brings an elite wave along.
constexpr float kEliteWaveFrom = 29, kEliteWaveTo = 30;
constexpr float kPartsPanelSeconds = 3;
// The panel's countdown runs on summed frame deltas and its delayed hide on the clock; rounding
// can leave the countdown a few microseconds short of 0 when the last hide comes, which would
// keep the panel up for good. Within a millisecond of its end the countdown counts as run out.
constexpr float kCountdownSlack = 0.001f;
constexpr float kEnemyGatherDelay = 3;
// A raid wave draws a in [0, 11): a horde when a < 4, so 4 waves in 11 are hordes.
constexpr int kWaveDraws = 11, kHordeBelow = 4;
// Defense waves widen by one spawn point a minute; a wave that falls just after a new point
// opens brings an elite wave 5 s later.
struct DefenseStage {
    float after;        // seconds elapsed past which this point spawns
    float eliteBefore;  // an elite wave follows a wave before this
};
constexpr DefenseStage kDefenseStages[] = {{60, 61}, {120, 121}, {180, 182}};
constexpr float kDefenseEliteDelay = 5;
constexpr float kBuffedExpFactor = 1.3f;
// The 20th merchant purchase unlocks the character at this entry (state 2 = unlocked).
constexpr int kUnlockPurchase = 20;
constexpr std::size_t kUnlockedCharEntry = 1;
constexpr int kCharFound = 1, kCharUnlocked = 2;

// A random entry of a designer array, or nothing when the array is empty.
GameObject* drawFrom(const std::vector<Ref<GameObject>>& array) {
    if (array.empty()) return nullptr;
    return array[Random::Range(0, static_cast<int>(array.size()))].get();
}

bool playerAlive() {
    PlayerHealth* health = PlayerHealth::instance.get();
    return health && health->currentHealth > 0;
}

constexpr int kRaccoonSceneCoins = 50;

// Trait n of the Raccoon, read from the profile's list: the player's trait manager may not
// have started yet when the session does.
bool raccoonTraitTaken(const CharTracker& profile, int n) {
    const SharedIntList& list = profile.raccTrait;
    return list && std::size_t(n) <= list->size() && (*list)[std::size_t(n - 1)] == 1;
}

}  // namespace

void LevelManager::describe(ClassBuilder<LevelManager>& b) {
    b.field("raidMobs", &LevelManager::raidMobs)
        .field("raidHordes", &LevelManager::raidHordes)
        .field("raidElites", &LevelManager::raidElites)
        .field("defenseMobs", &LevelManager::defenseMobs)
        .field("defenseElites", &LevelManager::defenseElites)
        .field("shopItems", &LevelManager::shopItems)
        .field("Player", &LevelManager::Player)
        .field("levelExit", &LevelManager::levelExit)
        .field("Artifact", &LevelManager::Artifact)
        .field("Companion", &LevelManager::Companion)
        .field("specialShop", &LevelManager::specialShop)
        .field("waitToLoad", &LevelManager::waitToLoad)
        .field("nextLevel", &LevelManager::nextLevel)
        .field("raidLevels", &LevelManager::raidLevels)
        .field("bonusLevels", &LevelManager::bonusLevels)
        .field("currentCoins", &LevelManager::currentCoins)
        .field("currentGems", &LevelManager::currentGems)
        .field("currentParts", &LevelManager::currentParts)
        .field("currentKeys", &LevelManager::currentKeys)
        .field("currentBuys", &LevelManager::currentBuys)
        .field("tutorialCode", &LevelManager::tutorialCode)
        .field("storyCode", &LevelManager::storyCode)
        .field("startPoint", &LevelManager::startPoint)
        .field("randomStartPoint", &LevelManager::randomStartPoint)
        .field("randomEndPoint", &LevelManager::randomEndPoint)
        .field("randomArtPoint", &LevelManager::randomArtPoint)
        .field("randomShopPoint", &LevelManager::randomShopPoint)
        .field("randomCompanionPoint", &LevelManager::randomCompanionPoint)
        .field("spawnPoints", &LevelManager::spawnPoints)
        .field("isTitle", &LevelManager::isTitle)
        .field("isBoss", &LevelManager::isBoss)
        .field("isRaid", &LevelManager::isRaid)
        .field("isRounds", &LevelManager::isRounds)
        .field("isDefense", &LevelManager::isDefense)
        .field("isCamp", &LevelManager::isCamp)
        .field("isWideBoss", &LevelManager::isWideBoss)
        .field("isTallBoss", &LevelManager::isTallBoss)
        .field("isChangeLight", &LevelManager::isChangeLight)
        .field("spawnTime", &LevelManager::spawnTime)
        .field("comboCount", &LevelManager::comboCount)
        .field("expBonus", &LevelManager::expBonus)
        .field("unlockMsg", &LevelManager::unlockMsg)
        .field("Pathfinder", &LevelManager::Pathfinder)
        .field("dontScan", &LevelManager::dontScan)
        .field("isCutscene", &LevelManager::isCutscene)
        .field("enemies", &LevelManager::enemies)
        .field("totalRounds", &LevelManager::totalRounds)
        .field("totalExp", &LevelManager::totalExp)
        .dataCheck(&LevelManager::dataProblem)
        .op("GetCoins", &LevelManager::GetCoins)
        .op("GetKeys", &LevelManager::GetKeys)
        .op("GetGems", &LevelManager::GetGems)
        .op("GetParts", &LevelManager::GetParts)
        .op("GetBuys", &LevelManager::GetBuys)
        .op("SpendCoins", &LevelManager::SpendCoins)
        .op("SpendGems", &LevelManager::SpendGems)
        .op("AddCombo", &LevelManager::AddCombo)
        .op("HidePartsUI", &LevelManager::HidePartsUI)
        .op("CreatePathfind", &LevelManager::CreatePathfind)
        .op("CreateExit", &LevelManager::CreateExit)
        .op("restart", &LevelManager::restart)
        .op("LevelEnd", &LevelManager::LevelEnd)
        .op("BonusLevel", &LevelManager::BonusLevel)
        .op("SpawnMob", &LevelManager::SpawnMob)
        .op("SpawnElite", &LevelManager::SpawnElite)
        .op("SpawnDefElite", &LevelManager::SpawnDefElite)
        .op("AddEnemies", &LevelManager::AddEnemies);
}

// Every scene with a player places it and shows the way on: one with neither a start point nor
// an end point would leave the player wherever the last scene put it, with no way out. The title
// scene has no player, so it needs neither, and may have no end points (placing the exit needs
// the player).
std::string LevelManager::dataProblem() const {
    auto hasEmpty = [](const std::vector<Ref<GameObject>>& points) {
        for (const Ref<GameObject>& p : points)
            if (!p) return true;
        return false;
    };
    for (const auto& [name, points] : {std::pair{"randomStartPoint", &randomStartPoint},
                                       std::pair{"randomEndPoint", &randomEndPoint}})
        if (hasEmpty(*points)) return std::string(name) + ": every entry must be a point";
    const bool starts = startPoint || !randomStartPoint.empty();
    const bool ends = !randomEndPoint.empty();
    if (isTitle)
        return ends ? "randomEndPoint: the title scene has no player, so it has no end points" : "";
    if (!starts && !ends)
        return "needs a start point (startPoint or randomStartPoint) or end points "
               "(randomEndPoint): a scene without them has no place for the player and no way on";
    if (ends && !levelExit) return "randomEndPoint needs levelExit, the exit placed at one of them";
    if (isDefense && spawnPoints.size() < kDefenseSpawnPoints)
        return "spawnPoints: a defense scene needs at least " +
               std::to_string(kDefenseSpawnPoints) + " (its waves widen to four points)";
    if (hasEmpty(spawnPoints)) return "spawnPoints: every entry must be a point";
    return "";
}

void LevelManager::Awake() {
    Screen::SetResolution(Screen::width(), Screen::height(), true);
    Screen::setTargetFrameRate(kTargetFrameRate);
}

void LevelManager::Start() {
    CharTracker* profile = CharTracker::instance.get();
    PlayerController* player = PlayerController::instance.get();
    Hud& hud = Hud::get();

    // The story flag comes from the profile; the tutorial flag is the scene's own.
    if (profile) storyCode = profile->storyCode;

    Physics2D::IgnoreLayerCollision(rules::kSceneStartPair.a, rules::kSceneStartPair.b, false);

    // The scan waits a moment so that rooms built in other start hooks are on the grid.
    if (dontScan)
        SetActive(Pathfinder, false);
    else
        Invoke("CreatePathfind", kPathScanDelay);

    // Coins are a run's: the camp starts the run from nothing.
    const std::string& scene = SceneManager::activeSceneName();
    if (!rules::isTitle(scene)) {
        if (rules::isCamp(scene)) {
            currentCoins = 0;
            if (profile) profile->currentCoins = 0;
            hud.enableGrenadeButton(false);
            hud.enableUltButton(false);
            Physics2D::IgnoreLayerCollision(rules::kCampPair.a, rules::kCampPair.b, false);
        } else {
            hud.enableGrenadeButton(!isCamp);
            hud.enableUltButton(!isCamp);
        }
    }

    // The player's camera and start; companions that travel with the player follow it.
    if (player) {
        // A boss scene gets 9 even when also wide; a tall boss scene keeps its stored size.
        GameObject* cameraObject = player->mainCam.get();
        if (Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr) {
            if (isWideBoss) camera->orthographicSize = kWideBossCameraSize;
            if (isBoss) {
                camera->orthographicSize = kBossCameraSize;
            } else if (!isWideBoss && !isTallBoss) {
                camera->orthographicSize = kCameraSize;
                if (CameraController* rig = CameraController::of(cameraObject)) rig->resetCam();
            }
        }

        GameObject* start =
            randomStartPoint.empty() ? startPoint.get() : drawFrom(randomStartPoint);
        if (start) {
            const Vec3 at = start->transform().position();
            player->transform().setPosition(at);
            if (CompanionController::instance) {
                for (GameObject* o : FindGameObjectsWithTag("Companion")) {
                    CompanionController* companion = o->GetComponent<CompanionController>();
                    if (companion && !companion->isUnit) o->transform().setPosition(at);
                }
            }
        }

        // A player who came down an exit meets enemies and their shots again.
        LevelExit::RestorePlayerContacts();

        const bool companionDefends = CompanionController::instance && isDefense;
        Physics2D::IgnoreLayerCollision(rules::kDefendingCompanionPair.a,
                                        rules::kDefendingCompanionPair.b, !companionDefends);

        player->canMove = true;
    }

    // The exit, an artefact, a companion and a special shop at random designer points.
    if (!randomEndPoint.empty()) placeExit();
    spawnAtRandomPoint(randomArtPoint, Artifact);
    spawnAtRandomPoint(randomCompanionPoint, Companion);
    spawnAtRandomPoint(randomShopPoint, specialShop);

    // The run's counters come from the profile; keys and the tutorial flag stay the scene's.
    if (profile) {
        currentCoins = profile->currentCoins;
        currentGems = profile->currentGems;
        currentParts = profile->currentParts;
        currentBuys = profile->currentBuys;
    }
    // The Raccoon's first trait: every scene of a run starts with pocket money.
    if (profile && player && player->isRaccoon && raccoonTraitTaken(*profile, 1))
        currentCoins = addSaturating(currentCoins, kRaccoonSceneCoins);

    // Only now, after placement: start hooks before this still see the previous session.
    instance = this;

    // The HUD's counters.
    hud.showCoins(currentCoins);
    hud.showGems(currentGems);
    hud.showParts(currentParts);
    if (player) {
        const auto gun = static_cast<std::size_t>(player->currentGun);
        if (player->currentGun >= 0 && gun < player->Ammo.size()) hud.showAmmo(player->Ammo[gun]);
        hud.showGrenades(player->bomb1);
    }
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->ShowOnHud();

    // The combo lives in raid and defense scenes; story levels start it from 0 and hide it.
    if (isRaid || isDefense) {
        hud.openCombo();
    } else if (!isCamp && !isTitle) {
        comboCount = 0;
        hud.closeCombo();
    }

    // The dual-gun buff never carries into a new scene.
    if (player) {
        player->isDual = false;
        player->buffDuration = kBuffDuration;
        // A buff cut short by the level change gives its gun's pierce budget back too.
        player->RestoreDualBuffGun();
    }
}

// The drawn end point gives way to the next one (or the first) when it lies under the player;
// the replacement is not tested again.
void LevelManager::placeExit() {
    const int n = static_cast<int>(randomEndPoint.size());
    if (n == 0) return;
    int i = Random::Range(0, n);
    if (PlayerController* player = PlayerController::instance.get()) {
        GameObject* point = randomEndPoint[i].get();
        if (point && math::distance(point->transform().position(), player->transform().position()) <
                         kExitMinDistance)
            i = i + 1 < n ? i + 1 : 0;
    }
    GameObject* point = randomEndPoint[i].get();
    if (!point) return;
    Instantiate(levelExit.get(), point->transform().position(), point->transform().rotation());
}

void LevelManager::spawnAtRandomPoint(const std::vector<Ref<GameObject>>& points,
                                      const Ref<GameObject>& original) {
    GameObject* point = drawFrom(points);
    if (!point) return;
    Instantiate(original.get(), point->transform().position(), point->transform().rotation());
}

void LevelManager::Update() {
    if (Seconds > 0) Seconds -= Time::deltaTime();
    waveCadence();
    if (isRounds) roundsCadence();
}

// Raid and defense scenes send a wave every spawnTime seconds while the run timer runs and the
// player lives; the first one on the first frame.
void LevelManager::waveCadence() {
    if (!(isRaid || isDefense) || !playerAlive()) return;
    if (spawnTimeSeconds > 0) {
        spawnTimeSeconds -= Time::deltaTime();
        return;
    }
    TimerController* timer = TimerController::instance.get();
    if (!timer || timer->timeValue <= 0) return;
    const float timeLeft = timer->timeValue;
    StartCoroutine(SpawnMob(), "SpawnMob");
    spawnTimeSeconds = spawnTime;
    if (isRaid && timeLeft > kEliteWaveFrom && timeLeft <= kEliteWaveTo)
        StartCoroutine(SpawnElite(), "SpawnElite");
}

void LevelManager::roundsCadence() {
    if (Hud::get().fadeScreenShown()) return;

    if (spawnTimeSeconds > 0) {
        spawnTimeSeconds -= Time::deltaTime();
        roundGoing = false;
    } else if (roundGoing) {
        bool over = enemies.empty() && enemiesCollected;
        for (int i = static_cast<int>(enemies.size()) - 1; i >= 0; --i) {
            if (!enemies[i]) enemies.erase(enemies.begin() + i);
            if (enemies.empty()) over = true;
        }
        if (!over) return;
        enemiesCollected = false;
        ++rounds;
        if (rounds == totalRounds)
            grantFinalReward();
        else
            spawnTimeSeconds = spawnTime;
    } else {
        startRound();
    }
}

void LevelManager::startRound() {
    GameObject* mob = drawFrom(raidMobs);
    GameObject* elite = drawFrom(raidElites);
    GameObject* original = rounds + 1 == totalRounds ? elite : mob;
    GameObject* point = spawnPoints.empty() ? nullptr : spawnPoints[0].get();
    if (original && point) Instantiate(original, point->transform().position(), 0);
    enemiesCollected = false;
    StartCoroutine(AddEnemies(), "AddEnemies");
    roundGoing = true;
}

void LevelManager::grantFinalReward() {
    PlayerController* player = PlayerController::instance.get();
    const int shown = player && player->expBuff
                          ? math::roundHalfEven(static_cast<float>(totalExp) * kBuffedExpFactor)
                          : totalExp;
    Hud::get().showComboExp(shown);
    // The experience manager applies its own multipliers to the plain amount.
    if (ExpManager* exp = ExpManager::instance.get()) exp->CollectExp(totalExp);
    SetActive(levelExit, true);
}

void LevelManager::GetCoins(int amount) {
    currentCoins += amount;
}

void LevelManager::GetKeys(int amount) {
    currentKeys += amount;
}

void LevelManager::GetGems(int amount) {
    currentGems += amount;
    Hud::get().showGems(currentGems);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

// Every gain keeps the parts panel up for another 3 seconds: a delayed hide that finds the
// countdown still running leaves the panel to the later one.
void LevelManager::GetParts(int amount) {
    Seconds = kPartsPanelSeconds;
    currentParts += amount;
    if (!isCamp) {
        Hud::get().showPartsPanel(true);
        Invoke("HidePartsUI", kPartsPanelSeconds);
    }
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

void LevelManager::GetBuys() {
    ++currentBuys;
    CharTracker* profile = CharTracker::instance.get();
    if (currentBuys < kUnlockPurchase) {
        if (profile) profile->SavePlayer();
    } else if (currentBuys == kUnlockPurchase) {
        ContentManager* content = ContentManager::instance.get();
        IntList* chars = content ? content->unlockedChars.get() : nullptr;
        if (!chars || chars->size() <= kUnlockedCharEntry) return;
        if ((*chars)[kUnlockedCharEntry] == kCharFound) return;
        chars->set(kUnlockedCharEntry, kCharUnlocked);
        SetActive(unlockMsg, true);
        if (profile) profile->SavePlayer();
    }
}

void LevelManager::SpendCoins(int amount) {
    currentCoins = std::max(0, currentCoins - amount);
}

void LevelManager::SpendGems(int amount) {
    currentGems = std::max(0, currentGems - amount);
}

void LevelManager::AddCombo(int exp) {
    comboCount += exp;
    Hud::get().showCombo(comboCount);
}

void LevelManager::HidePartsUI() {
    if (Seconds > kCountdownSlack) return;
    Hud::get().showPartsPanel(false);
}

void LevelManager::CreatePathfind() {
    if (GameObject* holder = Pathfinder.get())
        if (holder->activeInHierarchy())
            if (PathGrid* grid = holder->GetComponent<PathGrid>()) grid->Scan();
}

void LevelManager::CreateExit() {
    placeExit();
}

void LevelManager::restart() {
    Time::setTimeScale(1);
    SceneManager::LoadScene(rules::kCampScene);
    if (PlayerController* player = PlayerController::instance.get()) Destroy(player->gameObject());
}

Routine LevelManager::LevelEnd() {
    return leaveLevel(false);
}

Routine LevelManager::BonusLevel() {
    return leaveLevel(true);
}

// Coins and health pass to the next level through the profile; parts, keys and purchases were
// saved by the exit before it started this.
Routine LevelManager::leaveLevel(bool bonus) {
    Ref<LevelManager> self(this);
    co_await Wait(waitToLoad);
    if (!self) co_return;
    if (CharTracker* profile = CharTracker::instance.get()) {
        profile->currentCoins = currentCoins;
        profile->currentGems = currentGems;
        if (PlayerHealth* health = PlayerHealth::instance.get()) {
            profile->currentHealth = health->currentHealth;
            profile->maxHealth = health->maxHealth;
        }
    }
    const std::vector<std::string>& choices = bonus ? bonusLevels : raidLevels;
    SceneManager::LoadScene(
        choices.empty() ? nextLevel : choices[Random::Range(0, static_cast<int>(choices.size()))]);
    if (TimerController* timer = TimerController::instance.get()) timer->timerGoing = true;
}

// A wave whose template list is empty spawns nothing and says so once per list and scene, so a
// scene missing its templates plays on instead of indexing past the list.
GameObject* LevelManager::usable(GameObject* drawn, const char* name, unsigned bit) {
    if (!drawn && !(emptyArraysLogged & bit)) {
        emptyArraysLogged |= bit;
        Log::warning("LevelManager on \"" + gameObject()->path() + "\": " + name +
                     " is empty, its waves spawn nothing");
    }
    return drawn;
}

void LevelManager::spawnAtEveryPoint(GameObject* original) {
    if (!original) return;
    for (const Ref<GameObject>& point : spawnPoints)
        if (GameObject* p = point.get())
            Instantiate(original, p->transform().position(), p->transform().rotation());
}

Routine LevelManager::SpawnMob() {
    const int a = Random::Range(0, kWaveDraws);
    GameObject* mob = drawFrom(raidMobs);
    GameObject* horde = drawFrom(raidHordes);
    GameObject* defender = drawFrom(defenseMobs);
    if (isRaid) {
        spawnAtEveryPoint(a >= kHordeBelow ? usable(mob, "raidMobs", 1u)
                                           : usable(horde, "raidHordes", 2u));
    } else if (isDefense) {
        usable(defender, "defenseMobs", 4u);
        TimerController* timer = TimerController::instance.get();
        const float t = timer ? timer->timeDiff : 0;
        auto spawnAt = [&](std::size_t i) {
            GameObject* p = i < spawnPoints.size() ? spawnPoints[i].get() : nullptr;
            if (defender && p) Instantiate(defender, p->transform().position(), 0);
        };
        spawnAt(0);
        std::size_t point = 1;
        for (const DefenseStage& stage : kDefenseStages) {
            if (t > stage.after) {
                spawnAt(point);
                if (t < stage.eliteBefore) StartCoroutine(SpawnDefElite(), "SpawnDefElite");
            }
            ++point;
        }
    }
    co_await NextFrame();
}

Routine LevelManager::SpawnElite() {
    GameObject* elite = usable(drawFrom(raidElites), "raidElites", 8u);
    if (isRaid) spawnAtEveryPoint(elite);
    co_await NextFrame();
}

Routine LevelManager::SpawnDefElite() {
    Ref<LevelManager> self(this);
    co_await Wait(kDefenseEliteDelay);
    if (!self) co_return;
    spawnAtEveryPoint(usable(drawFrom(defenseElites), "defenseElites", 16u));
}

Routine LevelManager::AddEnemies() {
    Ref<LevelManager> self(this);
    co_await Wait(kEnemyGatherDelay);
    if (!self) co_return;
    for (GameObject* enemy : FindGameObjectsWithTag("Enemy")) enemies.emplace_back(enemy);
    enemiesCollected = true;
    roundGoing = true;
}

MD_REGISTER_COMPONENT(LevelManager)

}  // namespace md
