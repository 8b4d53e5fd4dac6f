#pragma once
// The cloud save: copies the profile to the game-services saved-game slot "MyFile" as its cloud
// text (services/CloudText.h) and restores it from there. The cloud panel's buttons call
// OpenSave(true) and OpenSave(false); the vending machines call OpenSave(true) after a sale.
//
// Each request carries its kind (write or read) through its whole chain of callbacks, and only
// one runs at a time: a request made while another is under way waits for it (a second request
// of a kind already waiting adds nothing). A read text is checked whole before anything changes;
// only an accepted text is restored, saved locally and followed by the return to the title.
#include <deque>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/services/GameServices.h"
#include "engine/ui/Text.h"
#include "services/CloudText.h"

namespace md {

class CharTracker;

class GoogleSaveManager : public Component {
    MD_COMPONENT(GoogleSaveManager, Component)
    static Ref<GoogleSaveManager> instance;

    bool isMain = false;  // this manager drives the cloud panel's labels and cover
    Ref<Text> success1;   // saved
    Ref<Text> success2;   // loaded
    Ref<Text> fail1;      // not saved
    Ref<Text> fail2;      // not loaded
    Ref<Text> fail3;      // the slot could not be opened
    Ref<GameObject> cloudNotice, notLoggedIn, cover;

    static constexpr const char* kSlotName = "MyFile";
    static constexpr const char* kDescriptionPrefix = "Game upated at: ";
    static constexpr float kCloseTextDelay = 2;

    enum class Request { Save, Load };

    static void describe(ClassBuilder<GoogleSaveManager>& b);
    void Awake() override;

    void OpenSave(bool saving);
    void SaveGameOpen(Request request, services::SavedGameRequestStatus status,
                      const services::SavedGameMetadata& metadata);
    // The profile's cloud text; shows the autosave label.
    std::string GetSaveString();
    void SaveCallBack(services::SavedGameRequestStatus status);
    void LoadCallBack(services::SavedGameRequestStatus status, const services::Bytes& data);
    // Restores the profile from a cloud text, saves it and returns to the title. False (with
    // the reason in the log) when the text is refused: then nothing has changed.
    bool LoadSavedString(const std::string& cloudData);
    void CloseText();
    // Where no HUD fades out (the title), the scene starts again after as long a pause, with
    // the load's line on screen meanwhile.
    void ReturnToTitle();
    static constexpr float kReturnDelay = 2;

    // The request under way, if any, and how many wait behind it.
    std::optional<Request> requestUnderWay() const { return underWay_; }
    std::size_t requestsWaiting() const { return waiting_.size(); }

    // The scene's profile as the cloud text sees it: the values from the profile, or, for
    // restoring, the level session and the managers that share the profile's lists.
    static cloud::ProfileView profileView(CharTracker& profile);
    static cloud::ProfileView restoreView(CharTracker& profile);

  private:
    void start(Request request);
    void finish();
    void show(const Ref<Text>& label, bool shown);
    void hideResults();

    std::optional<Request> underWay_;
    std::deque<Request> waiting_;
    bool restored_ = false;  // the scene is on its way to the title
};

}  // namespace md
