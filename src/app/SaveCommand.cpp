#include "app/SaveCommand.h"

#include <array>

#include "engine/core/Files.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/nrbf/Nrbf.h"
#include "progression/CharTracker.h"
#include "progression/PlayerData.h"
#include "progression/PlayerDataFormat.h"
#include "progression/SaveSystem.h"
#include "services/CloudText.h"

namespace md {
namespace {

constexpr const char* kUsage =
    "usage: marrowdeep save dump FILE | save write JSON OUT | save cloud-text PROFILE | "
    "save from-cloud-text TEXTFILE PROFILE";
// A JSON dump of the largest record a save file can hold is a few MiB.
constexpr std::size_t kMaxJsonBytes = std::size_t{16} << 20;

int dump(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string error;
    auto bytes = files::read(path, nrbf::kMaxFileBytes, &error);
    if (!bytes) {
        err << "save dump: " << error << "\n";
        return 1;
    }
    auto record = nrbf::read(playerDataSchema(), *bytes, &error);
    if (!record) {
        err << "save dump: " << path << ": " << error << "\n";
        return 1;
    }
    out << playerDataToJson(*record);
    return 0;
}

int write(const std::string& jsonPath, const std::string& outPath, std::ostream& err) {
    std::string error;
    auto text = files::read(jsonPath, kMaxJsonBytes, &error);
    if (!text) {
        err << "save write: " << error << "\n";
        return 1;
    }
    auto record = playerDataFromJson(*text, &error);
    if (!record) {
        err << "save write: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    auto bytes = nrbf::write(playerDataSchema(), *record, &error);
    if (!bytes) {
        err << "save write: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    if (!files::writeAtomic(outPath, *bytes, &error)) {
        err << "save write: " << error << "\n";
        return 1;
    }
    return 0;
}

// A cloud text is at most what a saved-game slot holds.
constexpr std::size_t kMaxCloudTextBytes = std::size_t{3} << 20;
constexpr const char* kNewPlayerTemplate = "prefabs/Profile";

// The lists of a record in the cloud text's block order.
std::array<SharedIntList*, cloud::kBlockCount> cloudLists(PlayerData& d) {
    return {&d.charCodes,  &d.gunCodes,  &d.charExp,   &d.Levels,   &d.maxExp,
            &d.bunnyTrait, &d.moleTrait, &d.raccTrait, &d.cptTrait, &d.bunnySkin,
            &d.moleSkin,   &d.raccSkin,  &d.cptSkin,   &d.skinCodes};
}

cloud::ProfileView viewOf(PlayerData& d) {
    cloud::ProfileView v;
    v.gems = &d.gems;
    v.parts = &d.parts;
    v.tutorialCode = &d.tutorialDone;
    v.storyCode = &d.storyDone;
    auto lists = cloudLists(d);
    for (int b = 0; b < cloud::kBlockCount; ++b) v.lists[b] = lists[b]->get();
    return v;
}

// The new player's profile, from the same template the game starts a player from.
std::optional<PlayerData> newPlayer(std::string* error) {
    GameObject* profile = Resources::LoadOrError(kNewPlayerTemplate, *error);
    const CharTracker* tracker = profile ? profile->GetComponent<CharTracker>() : nullptr;
    if (!tracker) {
        if (error->empty()) *error = std::string(kNewPlayerTemplate) + " has no CharTracker";
        return std::nullopt;
    }
    PlayerData data(*tracker);
    // Lists of its own, so that the template stays as it is.
    for (SharedIntList* list : cloudLists(data)) *list = cloneList(*list);
    return data;
}

// PROFILE as the game holds it once read: a list the file lacks keeps the new player's, a list
// it holds short gets the new player's entries past its end (the profile's own rule on loading).
// A missing file is the new player when allowMissing.
std::optional<PlayerData> loadProfile(const std::string& path, bool allowMissing,
                                      std::string* error) {
    std::optional<PlayerData> fresh = newPlayer(error);
    if (!fresh) return std::nullopt;
    if (allowMissing && files::kindOf(path) == files::Kind::Missing) return fresh;
    std::optional<PlayerData> data = SaveSystem::readFile(path, error);
    if (!data) return std::nullopt;
    auto stored = cloudLists(*data);
    auto newLists = cloudLists(*fresh);
    for (int b = 0; b < cloud::kBlockCount; ++b) {
        SharedIntList& list = *stored[b];
        const SharedIntList& with = *newLists[b];
        if (!list) {
            list = cloneList(with);
            continue;
        }
        if (with)
            for (std::size_t i = list->size(); i < with->size(); ++i) list->add((*with)[i]);
    }
    return data;
}

int cloudText(const std::string& profilePath, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<PlayerData> data = loadProfile(profilePath, false, &error);
    if (!data) {
        err << "save cloud-text: " << profilePath << ": " << error << "\n";
        return 1;
    }
    // Exactly the bytes a cloud write stores: no line end.
    out << cloud::write(viewOf(*data));
    return 0;
}

int fromCloudText(const std::string& textPath, const std::string& profilePath, std::ostream& err) {
    std::string error;
    std::optional<std::string> text = files::read(textPath, kMaxCloudTextBytes, &error);
    if (!text) {
        err << "save from-cloud-text: " << error << "\n";
        return 1;
    }
    // A file saved by an editor or a shell ends with a line end the slot never holds.
    if (!text->empty() && text->back() == '\n') text->pop_back();
    if (!text->empty() && text->back() == '\r') text->pop_back();
    std::optional<PlayerData> data = loadProfile(profilePath, true, &error);
    if (!data) {
        err << "save from-cloud-text: " << profilePath << ": " << error << "\n";
        return 1;
    }
    cloud::ProfileView view = viewOf(*data);
    const IntList* tail = view.lists[cloud::kSkinCode];
    std::optional<cloud::CloudSave> save = cloud::parse(*text, tail ? tail->size() : 0, &error);
    if (!save) {
        err << "save from-cloud-text: " << textPath << ": " << error << "\n";
        return 1;
    }
    cloud::restore(*save, view);
    std::optional<std::string> bytes = nrbf::write(playerDataSchema(), data->toRecord(), &error);
    if (!bytes) {
        err << "save from-cloud-text: " << profilePath << ": " << error << "\n";
        return 1;
    }
    if (!files::writeAtomic(profilePath, *bytes, &error)) {
        err << "save from-cloud-text: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "dump") return dump(args[1], out, err);
    if (args.size() == 3 && args[0] == "write") return write(args[1], args[2], err);
    if (args.size() == 2 && args[0] == "cloud-text") return cloudText(args[1], out, err);
    if (args.size() == 3 && args[0] == "from-cloud-text")
        return fromCloudText(args[1], args[2], err);
    err << kUsage << "\n";
    return 1;
}

}  // namespace md
