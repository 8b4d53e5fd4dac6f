/*
 * Dresses a character in one of its skins and keeps the choice in the profile. Start looks up the
 * worn code in the character's slot and equips it; equipSkin and equipDefault switch the look
 * objects, hand the player a sprite renderer and a death sprite, and store the code. While a skin
 * is worn, LateUpdate carries the default body's frame and local transform over to the look. Code
 * 0 stands for the default look.
 */
#include "progression/SkinManager.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "run/GameRules.h"

namespace md {

Ref<SkinManager> SkinManager::instance;

void SkinManager::describe(ClassBuilder<SkinManager>& b) {
    b.field("isBunny", &SkinManager::isBunny)
        .field("isMole", &SkinManager::isMole)
        .field("isRaccoon", &SkinManager::isRaccoon)
        .field("isCaptain", &SkinManager::isCaptain)
        .field("defaultSkin", &SkinManager::defaultSkin)
        .field("defaultDeathSkin", &SkinManager::defaultDeathSkin)
        .field("skins", &SkinManager::skins)
        .field("deathSkins", &SkinManager::deathSkins)
        .field("skinCode", &SkinManager::skinCode)
        .field("Bunny", &SkinManager::Bunny)
        .field("Mole", &SkinManager::Mole)
        .field("Raccoon", &SkinManager::Raccoon)
        .field("Captain", &SkinManager::Captain)
        .field("currentSkinCode", &SkinManager::currentSkinCode)
        .op("equipSkin", &SkinManager::equipSkin)
        .op("equipDefault", &SkinManager::equipDefault);
}

// Index of this character's entry in skinCode. If several flags are set, the first in this order
// wins; with none it is -1, which callers must rule out before converting it to an unsigned index.
int SkinManager::slot() const {
    return isBunny     ? rules::kBunny
           : isMole    ? rules::kMole
           : isRaccoon ? rules::kRaccoon
           : isCaptain ? rules::kCaptain
                       : -1;
}

void SkinManager::takeProfileLists() {
    CharTracker* profile = CharTracker::instance.get();
    if (!profile) return;
    skinCode = profile->skinCode;
    Bunny = profile->bunnySkin;
    Mole = profile->moleSkin;
    Raccoon = profile->raccSkin;
    Captain = profile->cptSkin;
}

void SkinManager::Start() {
    instance = this;
    takeProfileLists();
    currentSkinCode = 0;
    const int s = slot();
    if (s < 0 || !skinCode || std::size_t(s) >= skinCode->size()) return;
    const int worn = (*skinCode)[std::size_t(s)];
    if (worn == 0) return;
    // A worn skin this build has no look for (a damaged or foreign profile) counts as the
    // default look; the profile keeps its entry as it was.
    if (worn < 0 || std::size_t(worn) >= skins.size() || !skins[std::size_t(worn)]) {
        Log::warning("the profile's skin " + std::to_string(worn) +
                     " has no look; the default look is worn");
        return;
    }
    // Takes the full equip path, so loading a worn skin also stores the same code again and saves
    // the profile.
    equipSkin(worn);
}

void SkinManager::equipSkin(int code) {
    if (code == 0) {
        equipDefault();
        return;
    }
    // Refused before anything changes: the look worn so far stays on and nothing is saved.
    if (code < 0 || std::size_t(code) >= skins.size() || !skins[std::size_t(code)]) {
        Log::warning("skin " + std::to_string(code) + " has no look");
        return;
    }
    currentSkinCode = code;
    // Forgets the last body frame, so that the next LateUpdate dresses the new look even if the
    // body still shows that frame.
    followedFrame_.clear();
    SetActive(defaultSkin, false);
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (i != std::size_t(code)) SetActive(skins[i], false);
    GameObject* look = skins[std::size_t(code)].get();
    look->SetActive(true);
    wear(look,
         std::size_t(code) < deathSkins.size() ? deathSkins[std::size_t(code)] : defaultDeathSkin);
    saveWorn(code);
}

// Inserts the skin number at the first underscore: "Mole_Run_3" with code 2 becomes
// "Mole_Skin2_Run_3". A name without an underscore, or a result that Sprites cannot find, gives
// the body's own frame, so a skin may lack some frames.
std::string SkinManager::skinFrame(const std::string& bodyFrame, int code) {
    const std::size_t cut = bodyFrame.find('_');
    if (cut == std::string::npos || code <= 0) return bodyFrame;
    std::string frame =
        bodyFrame.substr(0, cut) + "_Skin" + std::to_string(code) + bodyFrame.substr(cut);
    return Sprites::tryFind(frame) ? frame : bodyFrame;
}

void SkinManager::LateUpdate() {
    if (currentSkinCode <= 0 || std::size_t(currentSkinCode) >= skins.size()) return;
    GameObject* look = skins[std::size_t(currentSkinCode)].get();
    GameObject* body = defaultSkin.get();
    if (!look || !body) return;
    SpriteRenderer* from = body->GetComponent<SpriteRenderer>();
    SpriteRenderer* to = look->GetComponent<SpriteRenderer>();
    if (!from || !to) return;
    // Only a new body frame is taken over, so that a frame put on the look itself (the death
    // sprite) stays until the body's animation moves on.
    if (from->sprite != followedFrame_) {
        followedFrame_ = from->sprite;
        wornFrame_ = skinFrame(from->sprite, currentSkinCode);
        to->sprite = wornFrame_;
    }
    // Copied on each call, unlike the sprite, so the look keeps up with movement while the body's
    // frame stays the same.
    Transform& t = look->transform();
    const Transform& b = body->transform();
    t.setLocalPosition(b.localPosition());
    t.setLocalRotation(b.localRotation());
    t.setLocalScale(b.localScale());
}

void SkinManager::equipDefault() {
    for (const Ref<GameObject>& skin : skins) SetActive(skin, false);
    currentSkinCode = 0;
    SetActive(defaultSkin, true);
    wear(defaultSkin.get(), defaultDeathSkin);
    saveWorn(0);
}

// Prefers the player on this object over the global one. A null look, or one without a
// SpriteRenderer, leaves theBody as it was but still changes the death sprite.
void SkinManager::wear(GameObject* look, const std::string& deathSprite) {
    PlayerController* player = GetComponent<PlayerController>();
    if (!player) player = PlayerController::instance.get();
    if (!player) return;
    if (look)
        if (SpriteRenderer* body = look->GetComponent<SpriteRenderer>()) player->theBody = body;
    player->deathSprite = deathSprite;
}

// The entry is written only when the slot and the list exist, but the profile is saved either way.
void SkinManager::saveWorn(int code) {
    const int s = slot();
    if (s >= 0 && skinCode && std::size_t(s) < skinCode->size())
        skinCode->set(std::size_t(s), code);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

MD_REGISTER_COMPONENT(SkinManager)

}  // namespace md
