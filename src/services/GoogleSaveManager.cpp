/*
 * Takes each cloud request through opening the slot, then a commit or a read, then finish(), which
 * starts the next waiting one. OpenSave() is the gate: it turns away players who are not signed
 * in, ignores requests after a restore and queues those made while another runs. Saving reads the
 * profile through profileView(); loading writes through restoreView(), which prefers the live
 * session and managers. Each chain must reach finish() exactly once, since underWay_ is cleared
 * nowhere else and later requests would wait for good.
 */
#include "services/GoogleSaveManager.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/services/Services.h"
#include "progression/CharTracker.h"
#include "progression/ContentManager.h"
#include "progression/ExpManager.h"
#include "progression/SkinManager.h"
#include "progression/TraitManager.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "ui/Hud.h"

namespace md {

Ref<GoogleSaveManager> GoogleSaveManager::instance;

namespace {

using services::SavedGameRequestStatus;

// There is no default label, so a compiler can warn when a new status has no text here; the return
// after the switch covers a value outside the list.
const char* statusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "success";
        case SavedGameRequestStatus::AuthenticationError:
            return "not signed in";
        case SavedGameRequestStatus::BadInputError:
            return "bad request";
        case SavedGameRequestStatus::InternalError:
            return "internal error";
        case SavedGameRequestStatus::TimeoutError:
            return "timed out";
    }
    return "unknown";
}

// A manager's list where it has one, else the profile's: a scene without the manager (the
// title) restores straight into the profile.
IntList* receiving(const SharedIntList& managerList, const SharedIntList& profileList) {
    // The pointer is borrowed from the shared list and must not be kept beyond it. It is null when
    // neither side has a list.
    return managerList ? managerList.get() : profileList.get();
}

}  // namespace

void GoogleSaveManager::describe(ClassBuilder<GoogleSaveManager>& b) {
    b.field("isMain", &GoogleSaveManager::isMain)
        .field("success1", &GoogleSaveManager::success1)
        .field("success2", &GoogleSaveManager::success2)
        .field("fail1", &GoogleSaveManager::fail1)
        .field("fail2", &GoogleSaveManager::fail2)
        .field("fail3", &GoogleSaveManager::fail3)
        .field("cloudNotice", &GoogleSaveManager::cloudNotice)
        .field("notLoggedIn", &GoogleSaveManager::notLoggedIn)
        .field("cover", &GoogleSaveManager::cover)
        .op("OpenSave", &GoogleSaveManager::OpenSave)
        .op("CloseText", &GoogleSaveManager::CloseText)
        .op("ReturnToTitle", &GoogleSaveManager::ReturnToTitle);
}

void GoogleSaveManager::Awake() {
    // With several managers in a scene, the last one to wake is the one instance refers to.
    instance = this;
}

// The view only points into the profile and its lists and copies nothing, so it must be used while
// they exist and before any of the lists is replaced.
cloud::ProfileView GoogleSaveManager::profileView(CharTracker& p) {
    cloud::ProfileView v;
    v.gems = &p.currentGems;
    v.parts = &p.currentParts;
    v.tutorialCode = &p.tutorialCode;
    v.storyCode = &p.storyCode;
    // The order has to match the cloud:: list indices, because restoreView() replaces single
    // entries by index. Moving a list here without its index would send restored values into the
    // wrong list.
    v.lists = {p.unlockedChars.get(), p.unlockedGuns.get(), p.charExp.get(),   p.Levels.get(),
               p.maxExp.get(),        p.bunnyTrait.get(),   p.moleTrait.get(), p.raccTrait.get(),
               p.cptTrait.get(),      p.bunnySkin.get(),    p.moleSkin.get(),  p.raccSkin.get(),
               p.cptSkin.get(),       p.skinCode.get()};
    return v;
}

// Starts from the profile's own pointers and replaces those for which the scene has a live owner.
// With an ExpManager but no TraitManager, for example, Levels goes to the manager's list and
// bunnyTrait to the profile's. unlockedGuns has no replacement and stays with the profile in every
// case.
cloud::ProfileView GoogleSaveManager::restoreView(CharTracker& p) {
    cloud::ProfileView v = profileView(p);
    // The save gathers these from the session and the managers, so that is where they go.
    if (LevelManager* session = LevelManager::instance.get()) {
        v.gems = &session->currentGems;
        v.parts = &session->currentParts;
        v.tutorialCode = &session->tutorialCode;
        v.storyCode = &session->storyCode;
    }
    if (ContentManager* content = ContentManager::instance.get())
        v.lists[cloud::kUnlockedChars] = receiving(content->unlockedChars, p.unlockedChars);
    if (ExpManager* exp = ExpManager::instance.get()) {
        v.lists[cloud::kCharExp] = receiving(exp->charExp, p.charExp);
        v.lists[cloud::kLevels] = receiving(exp->Levels, p.Levels);
        v.lists[cloud::kMaxExp] = receiving(exp->maxExp, p.maxExp);
    }
    if (TraitManager* traits = TraitManager::instance.get()) {
        v.lists[cloud::kBunnyTrait] = receiving(traits->Bunny, p.bunnyTrait);
        v.lists[cloud::kMoleTrait] = receiving(traits->Mole, p.moleTrait);
        v.lists[cloud::kRaccTrait] = receiving(traits->Raccoon, p.raccTrait);
        v.lists[cloud::kCptTrait] = receiving(traits->Captain, p.cptTrait);
    }
    if (SkinManager* skins = SkinManager::instance.get()) {
        v.lists[cloud::kBunnySkin] = receiving(skins->Bunny, p.bunnySkin);
        v.lists[cloud::kMoleSkin] = receiving(skins->Mole, p.moleSkin);
        v.lists[cloud::kRaccSkin] = receiving(skins->Raccoon, p.raccSkin);
        v.lists[cloud::kCptSkin] = receiving(skins->Captain, p.cptSkin);
        v.lists[cloud::kSkinCode] = receiving(skins->skinCode, p.skinCode);
    }
    return v;
}

void GoogleSaveManager::show(const Ref<Text>& label, bool shown) {
    SetActive(label, shown);
}

void GoogleSaveManager::hideResults() {
    for (const Ref<Text>* label : {&success1, &success2, &fail1, &fail2, &fail3})
        show(*label, false);
}

void GoogleSaveManager::OpenSave(bool saving) {
    if (isMain) hideResults();
    // Checked before the queue, so a request made while signed out is answered at once with the
    // notice and does not wait behind another.
    if (!services::gameServices().isAuthenticated()) {
        if (cloudNotice) {
            SetActive(cloudNotice, false);
            show(success1, false);
        }
        if (notLoggedIn) SetActive(notLoggedIn, true);
        return;
    }
    const Request request = saving ? Request::Save : Request::Load;
    // restored_ is never set back, so once a load has been accepted this manager takes no further
    // requests.
    if (restored_) {
        Log::info("Cloud request ignored: a restored profile is on its way to the title");
        return;
    }
    // The running request is not in waiting_, so a save asked for during a save still follows it
    // and picks up later changes. If save, load and save arrive while one runs, the queue becomes
    // save, load: the third finds its kind already there. It can therefore hold two entries at
    // most.
    if (underWay_) {
        if (std::find(waiting_.begin(), waiting_.end(), request) == waiting_.end())
            waiting_.push_back(request);
        return;
    }
    start(request);
}

void GoogleSaveManager::start(Request request) {
    // Set before the service is called, so that an answer given inside that call finds the request
    // under way. Set afterwards, it would undo the reset in finish() and leave the manager busy
    // for good.
    underWay_ = request;
    // A queued request comes here from finish() without passing through OpenSave(), just after the
    // previous one showed its result, so the labels are cleared here too.
    if (isMain) hideResults();
    SetActive(cover, true);
    Ref<GoogleSaveManager> self(this);
    services::gameServices().openWithAutomaticConflictResolution(
        kSlotName, services::DataSource::ReadCacheOrNetwork,
        services::ConflictResolutionStrategy::UseLongestPlaytime,
        [self, request](SavedGameRequestStatus status, const services::SavedGameMetadata& m) {
            if (GoogleSaveManager* me = self.get()) me->SaveGameOpen(request, status, m);
        });
}

void GoogleSaveManager::finish() {
    // Cleared first, because start() may answer within its own call and run finish() again, and
    // that inner run must find the state already settled.
    underWay_.reset();
    if (restored_) {
        // The scene is about to be left, so requests still waiting are dropped and not run against
        // the restored profile.
        waiting_.clear();
        return;
    }
    if (waiting_.empty()) return;
    const Request next = waiting_.front();
    // Taken off before start(), so that a nested finish() sees only the requests still to be run
    // and does not repeat this one.
    waiting_.pop_front();
    // The player may have signed out meanwhile; the request then ends as a new one would.
    if (!services::gameServices().isAuthenticated()) {
        // The rest of the queue would meet the same refusal, so it is dropped and the player gets
        // a single notice from OpenSave().
        waiting_.clear();
        OpenSave(next == Request::Save);
        return;
    }
    start(next);
}

void GoogleSaveManager::SaveGameOpen(Request request, SavedGameRequestStatus status,
                                     const services::SavedGameMetadata& metadata) {
    Ref<GoogleSaveManager> self(this);
    if (status == SavedGameRequestStatus::Success && request == Request::Save) {
        // The text is made once the slot is open, not when the save was asked for, so a save that
        // waited in the queue writes the profile as it is now.
        const std::string text = GetSaveString();
        services::Bytes bytes(text.begin(), text.end());
        services::SavedGameMetadataUpdate update;
        update.description = std::string(kDescriptionPrefix) + DateTime::utcNow().toLocalText();
        services::gameServices().commitUpdate(
            metadata, update, std::move(bytes),
            [self](SavedGameRequestStatus s, const services::SavedGameMetadata&) {
                if (GoogleSaveManager* me = self.get()) me->SaveCallBack(s);
            });
        return;
    }
    // A successful save has returned above, so only a load gets here.
    if (status == SavedGameRequestStatus::Success) {
        services::gameServices().readBinaryData(
            metadata, [self](SavedGameRequestStatus s, const services::Bytes& data) {
                if (GoogleSaveManager* me = self.get()) me->LoadCallBack(s, data);
            });
        return;
    }
    Log::error(std::string("Could not open the cloud save: ") + statusName(status));
    if (isMain) {
        SetActive(cover, false);
        if (request == Request::Load) SetActive(cloudNotice, false);
        show(fail3, true);
    }
    // No further callback follows a failed open, so the request ends here. The two successful
    // branches leave finish() to SaveCallBack() and LoadCallBack().
    finish();
}

std::string GoogleSaveManager::GetSaveString() {
    Hud::get().showAutosave(true);
    CharTracker* profile = CharTracker::instance.get();
    if (!profile) return {};
    // Reads through profileView(), so gems, parts and the codes come from the profile even while a
    // LevelManager session holds its own.
    return cloud::write(profileView(*profile));
}

void GoogleSaveManager::SaveCallBack(SavedGameRequestStatus status) {
    if (status == SavedGameRequestStatus::Success) {
        Log::info("Successfully saved to the cloud");
        if (isMain) {
            show(success1, true);
            SetActive(cover, false);
        }
        // Outside the isMain test because GetSaveString() shows the autosave label for every
        // manager, with or without the panel. CloseText() takes it down after kCloseTextDelay, 2
        // seconds.
        Invoke("CloseText", kCloseTextDelay);
    } else {
        Log::info("Failed to save to cloud");
        if (isMain) {
            show(fail1, true);
            SetActive(cover, false);
        }
    }
    finish();
}

void GoogleSaveManager::LoadCallBack(SavedGameRequestStatus status, const services::Bytes& data) {
    // Stays false both when the read fails and when the text is refused, so the player sees fail2
    // either way and the log tells the two apart.
    bool accepted = false;
    if (status == SavedGameRequestStatus::Success) {
        // ASCII: a byte past 127 is no digit and fails the check like any other stray character.
        accepted = LoadSavedString(std::string(data.begin(), data.end()));
    } else {
        Log::error(std::string("Failed to load from cloud: ") + statusName(status));
    }
    if (isMain) {
        SetActive(cover, false);
        show(accepted ? success2 : fail2, true);
    }
    // After an accepted load restored_ is already set, so this empties the queue and starts
    // nothing.
    finish();
}

bool GoogleSaveManager::LoadSavedString(const std::string& cloudData) {
    CharTracker* profile = CharTracker::instance.get();
    if (!profile) {
        Log::error("Cloud save not restored: the scene has no profile");
        return false;
    }
    const cloud::ProfileView into = restoreView(*profile);
    const IntList* tail = into.lists[cloud::kSkinCode];
    std::string why;
    // The check is given the present length of the skinCode list that would receive the data, or 0
    // without one. Nothing has been written yet, so a refusal can simply return.
    std::optional<cloud::CloudSave> save = cloud::parse(cloudData, tail ? tail->size() : 0, &why);
    if (!save) {
        Log::error("Cloud save not restored: " + why);
        return false;
    }
    // Writes through the pointers in the view, so the new values land in the session and managers
    // where those exist. SavePlayer() has to come after this, or the local save would keep the old
    // values.
    cloud::restore(*save, into);
    restored_ = true;
    Log::info("Cloud save restored");
    profile->SavePlayer();
    // Every scene starts again from the restored profile.
    if (!Hud::get().quitToTitle()) Invoke("ReturnToTitle", kReturnDelay);
    return true;
}

void GoogleSaveManager::ReturnToTitle() {
    SceneManager::LoadScene(rules::kTitleScene);
}

void GoogleSaveManager::CloseText() {
    Hud::get().showAutosave(false);
}

MD_REGISTER_COMPONENT(GoogleSaveManager)

}  // namespace md
