#pragma once
// The player's avatar: movement with the movement stick at full speed, facing and the gun arm
// following the aiming stick (or the nearest enemy with automatic aiming), the dash with its
// cooldown and invincibility, the movement lock used by stuns and menus, and the gun slots; each
// character's ultimate and its own dash (the Bunny's charge, the Mole's burrow, the Raccoon's spin
// and decoy). It also carries the player's statistics that damage, firing, health and progression
// change.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"

namespace md {

class CameraController;
class GhostEffect;
class Gun;

class PlayerController : public Component {
    MD_COMPONENT(PlayerController, Component)
    static Ref<PlayerController> instance;

    float moveSpeed = 0;
    Vec2 moveInput;
    Ref<Rigidbody2D> theRB;
    Ref<GameObject> gunArm;  // pivot of the guns: rotated to the aim and mirrored
    Ref<Camera> theCam;
    Ref<CameraController> camera;
    Ref<Animator> anim;
    float fireRate = 0;
    float playerCritRate = 0;
    float playerDamage = 0;
    float gunCrit1 = 0;
    float gunCrit2 = 0;
    float critDmg1 = 0;
    float critDmg2 = 0;
    int playerHealthBonus = 0;
    Ref<SpriteRenderer> theBody;
    Ref<SpriteRenderer> theShadow;
    Ref<GameObject> redScreen;
    Ref<GameObject> noBullet;
    float activeMoveSpeed = 0;
    float buffDuration = 0;
    std::vector<int> Ammo;  // ammunition per gun slot
    int ammo1 = 0;
    int ammo2 = 0;
    int bomb1 = 0;
    float dashSpeed = 8;
    float dashLength = 0.5f;
    float dashCooldown = 1;
    float dashInvinc = 0.5f;
    float ultCooldown = 0;
    float ultLength = 0;
    float dashCoolCounter = 0;
    float initCooldown = 0;
    float dashCounter = 0;
    float ultCounter = 0;
    float ultCoolCounter = 0;
    float oldPos = 0;
    bool canMove = true;
    std::vector<Ref<Gun>> availableGuns;
    int currentGun = 0;
    int nextGun = 0;
    bool isDual = false;
    // The gun whose pierce budget the running dual buff doubled: the buff's end halves this one.
    Ref<Gun> dualBuffGun;
    bool isShooting = false;
    bool isKnockedBack = false;
    bool isBunny = false;
    bool isMole = false;
    bool isFox = false;
    bool isRaccoon = false;
    bool isCpt = false;
    bool isUltActive = false;
    Ref<GameObject> AOEDmg;
    Ref<GameObject> playerEffects;
    Ref<GameObject> dizzyEffect;
    Ref<GameObject> Grenade;
    Ref<GameObject> grenadePin;
    Ref<GameObject> ultAura;
    Ref<GameObject> Shockwave;
    Ref<GameObject> groundCrack;
    Ref<GameObject> heldGuns;
    Ref<GameObject> earthquakeEffect;
    float spawnSeconds = 0;
    float resetSeconds = 0;
    std::vector<Ref<GameObject>> Decoy;
    std::vector<Ref<GameObject>> spawnObjects;
    std::vector<Ref<GameObject>> spawnObjects2;
    bool longerDecoy = false;
    std::string flashEffect;  // material names
    std::string deathSprite;  // sprite names
    std::string ogSprite;
    std::string currentMaterial;
    // The gameplay camera's object; its Camera and (on it or a parent) its CameraController.
    Ref<GameObject> mainCam;
    Ref<GameObject> nearestEnemy;
    std::vector<Ref<GameObject>> bosses;
    std::vector<Ref<GameObject>> enemies;
    bool useSkill = false;
    bool changeGun = false;
    bool changeDefaultGun = false;
    bool buyItem = false;
    bool isAutoAim = false;
    int gunCounter = 0;
    int gunsHeld = 0;
    Ref<GhostEffect> trailEffect;
    int reviveCount = 2;
    bool gunDisabled = false;
    bool confirmBuy = false;
    bool confirmAdBuy = false;
    bool expBuff = false;
    bool partsBuff = false;
    Ref<GameObject> damageUI;
    Ref<GameObject> lvlUpText;
    Ref<GameObject> expText;
    Ref<Light2D> playerLight;
    Ref<GameObject> ultCrack;
    Ref<GameObject> moleUltCrack;
    double playTime = 0;
    Ref<GameObject> gunSwitch;
    Ref<GameObject> sound1;
    bool canSpawnEffect = false;
    Ref<GameObject> dustEffect;
    Ref<GameObject> dustPosition;
    Ref<GameObject> buff1;
    Ref<GameObject> buff2;
    bool faceRight = false;

    static void describe(ClassBuilder<PlayerController>& b);
    // Registers the avatar and keeps its object alive across scene loads.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void OldPosition();
    void CantMove() { canMove = false; }
    void CanMove() { canMove = true; }
    void MoveAgain();
    void AfterDash();
    void CollideAgain();
    void createSmoke();
    void playSound1();
    Routine Stunned(float duration);
    Routine flashColor();

    // Ultimates.
    void EndUlt();
    // Brings the Mole back above ground after a burrow (or when it leaves the level mid-burrow).
    void ResetMole();
    // One pulse of the Mole's earthquake.
    Routine Earthquake();
    void buffMsg();

    // Gun slots.
    void SwitchGun();
    void AddAmmo(int ammoNum);
    // The dual buff is over: the gun it strengthened gets its pierce budget back.
    void RestoreDualBuffGun();
    void EnableGun() { gunDisabled = false; }
    void DeactivateGun();
    void StopGunAnim();
    void StartGunAnim();
    Routine fireAgain();

    // The gun in hand (nullptr when the slot is empty or out of range).
    Gun* gunInHand() const;

  private:
    void aimWithStick(Vec2 d, float a);
    void faceTarget(Vec2 u, float b);
    void mirror(float x);
    // turnArm false: the scan still names the nearest enemy, but the gun stays where the
    // aiming stick put it.
    void autoAim(Vec2 d, float a, bool turnArm);
    void gunRequests();
    void ultimateStep();
    void startUlt();
    // The ground crack under the avatar, a little to the left of it when it faces left.
    void spawnCrack();
    void dashRequest(Vec2 d);
    void startDashVariant(bool forward, bool aimRight);
    void hideGunForDash();
    void dashCountdown();
    void dashCooldownStep();
    void setAmmoLabel();

    // Automatic aiming's look-up buffers, reused every frame.
    std::vector<GameObject*> bossList_, enemyList_;

    // A bonus added for a while and taken off again: when nothing else touched the stat in
    // between, it goes back to exactly what it was (adding and subtracting the same float can
    // leave it a rounding step off); otherwise only the bonus is taken off, so a pickup picked
    // up meanwhile is kept.
    struct TimedBonus {
        float before = 0, after = 0, amount = 0;
        bool on = false;
        void add(float& stat, float bonus);
        void remove(float& stat);
    };
    TimedBonus ultCrit_, dashDamage_;
    // Where the body and shadow were drawn before the Mole went under.
    struct Sorting {
        std::string layer;
        int order = 0;
    };
    Sorting bodySorting_, shadowSorting_;
    bool burrowed_ = false;
};

}  // namespace md
