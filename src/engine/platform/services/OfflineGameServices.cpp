/*
 * Plays the part of the game-services platform from files in the data folder: sign-in, access
 * codes, saved-game slots and leaderboards. Each request is checked and its file work done during
 * the call, while the result reaches the callback later through the main queue; sign-in state and
 * access codes change only at that delivery. activate must come before authenticate, and slots and
 * score reports need a signed-in user. A slot is opened first, and the metadata that open returns
 * is what commitUpdate and readBinaryData work from: its version number shows whether the slot has
 * changed since. Files are reloaded for each operation, so nothing read from them is cached in
 * memory.
 */
#include "engine/platform/services/OfflineGameServices.h"

#include <algorithm>
#include <chrono>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/JsonFile.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAccount.h"
#include "engine/platform/services/ServiceSettings.h"

namespace md::services {

using nlohmann::json;

struct OfflineGameServices::State {
    GameServicesConfig config;
    // Not null after construction, which is why requestServerSideAccess uses it unchecked.
    std::shared_ptr<OfflineAccount> account;
    // Not owned. It is read when a board is delivered, so it must be unset before the panel is
    // destroyed.
    LeaderboardPresenter* presenter = nullptr;
    bool activated = false;
    bool signedIn = false;
};

namespace {

// Base64 keeps the slot's bytes inside its JSON file, so that metadata and data are replaced by
// one atomic write.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters of 6 bits each. A remainder of one or two bytes is filled up
// with zero bits and marked with '='. Example: the single byte 0x4D gives v = 0x4D0000, digits 19
// and 16, and so "TQ==".
std::string encodeBase64(const Bytes& data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty or one-byte input.
    for (; i + 2 < data.size(); i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (i < data.size()) {
        unsigned v = data[i] << 16;
        if (i + 1 < data.size()) v |= data[i + 1] << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < data.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict inverse of encodeBase64: line breaks, foreign characters and misplaced padding give
// nullopt, so a damaged slot is noticed instead of loaded with wrong bytes. Empty text is valid
// and gives no bytes. "TQ==" yields v = 0x4D0000 with pad 2, so only the top byte 0x4D is kept.
std::optional<Bytes> decodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        int pad = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            unsigned digit = 0;
            // Padding may stand only in the last two places of the last group; anywhere else '='
            // falls through to the lookup and is refused.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++pad;
            } else if (pad > 0) {
                // A digit after padding, as in "TQ=A", is malformed.
                return std::nullopt;
            } else if (const char* p = std::char_traits<char>::find(kBase64, 64, c)) {
                digit = static_cast<unsigned>(p - kBase64);
            } else {
                return std::nullopt;
            }
            v = (v << 6) | digit;
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // One '=' means two real bytes, two mean one; the rest of v is filler.
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// Wall-clock time, because the stamps are stored and compared between runs. It can step backwards
// when the system clock is changed, so version numbers, not times, tell whether a slot has
// changed.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Compares ranges directly instead of using isalnum, whose answer depends on the locale.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Slot names become file names, so separators are excluded and a leading dot is refused, which
// rules out "..", "." and hidden files. "save.1" passes; "a/b", ".save" and the empty name do not.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.size() <= 100 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), isNameChar);
}

// Invalid UTF-8, for example in a description passed in by the game, is replaced; the default
// handler would throw in the middle of a save.
std::string dumpJson(const json& value) {
    return value.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// ---- saved-game slots ----

struct SlotVersion {
    // Numbers of written versions start at 1; 0 stands for a slot without any.
    std::int64_t version = 0;
    std::string description;
    double playedSeconds = 0;
    std::int64_t modifiedMs = 0;
    Bytes data;
};

struct Slot {
    bool writable = true;  // false: a damaged file is still in place and must not be overwritten
    std::vector<SlotVersion> versions;  // more than one when writes conflicted
};

// Covers the whole JSON file, where base64 makes the data a third larger and several conflicting
// versions may sit side by side.
constexpr std::size_t kMaxSlotFileBytes = 32 * 1024 * 1024;

std::string slotPath(const GameServicesConfig& config, const std::string& name) {
    return files::join(files::join(config.dataFolder, "cloud"), name + ".json");
}

// A missing file is an empty, writable slot. A damaged one also comes back empty, but is writable
// only if the bad file could be moved out of the way, so callers must check writable before they
// treat the slot as new.
Slot loadSlot(const std::string& path) {
    Slot slot;
    bool keptAside = false;
    jsonfile::Result file = jsonfile::load(path, kMaxSlotFileBytes, "cloud slot", &keptAside);
    if (file.status == jsonfile::Status::Missing) return slot;
    if (file.status == jsonfile::Status::Damaged) {
        slot.writable = keptAside;
        return slot;
    }
    std::string problem;
    try {
        // at() and get() throw on a missing field or a wrong type, which the handler below turns
        // into a problem text.
        for (const json& v : file.value.at("versions")) {
            SlotVersion version;
            version.version = v.at("version").get<std::int64_t>();
            version.description = v.at("description").get<std::string>();
            version.playedSeconds = v.at("playedSeconds").get<double>();
            version.modifiedMs = v.at("modifiedMs").get<std::int64_t>();
            auto data = decodeBase64(v.at("data").get<std::string>());
            if (!data) {
                problem =
                    "the data of version " + std::to_string(version.version) + " is not base64";
                break;
            }
            version.data = std::move(*data);
            slot.versions.push_back(std::move(version));
        }
    } catch (const json::exception& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        // One bad version discards them all: a partial list could pass for a slot without
        // conflicts, and the next commit would then erase the rest.
        slot.versions.clear();
        slot.writable = jsonfile::reject(path, "cloud slot", problem);
    }
    return slot;
}

// Writes the full list of versions over the old file; the caller passes all those that are to
// survive. False means the failure has already been logged.
bool writeSlot(const std::string& path, const std::vector<SlotVersion>& versions) {
    json list = json::array();
    for (const auto& v : versions) {
        list.push_back({{"version", v.version},
                        {"description", v.description},
                        {"playedSeconds", v.playedSeconds},
                        {"modifiedMs", v.modifiedMs},
                        {"data", encodeBase64(v.data)}});
    }
    // The slot folder does not exist before the first save, so it is created on demand.
    std::string folder = path.substr(0, path.find_last_of('/'));
    std::string error;
    if (!files::createDirectories(folder) ||
        !files::writeAtomic(path, dumpJson(json{{"versions", list}}), &error)) {
        // error is still empty when creating the folder failed, because writeAtomic was then not
        // called; that is how the message tells the two failures apart.
        Log::error("cloud slot " + path +
                   " not written: " + (error.empty() ? "cannot create " + folder : error));
        return false;
    }
    return true;
}

// A null v describes a slot that has never been written: only the name and the open flag are
// filled in.
SavedGameMetadata metadataOf(const std::string& name, const SlotVersion* v, bool open) {
    SavedGameMetadata m;
    m.filename = name;
    m.isOpen = open;
    if (v) {
        m.description = v->description;
        m.totalTimePlayedSeconds = v->playedSeconds;
        m.lastModifiedMs = v->modifiedMs;
        m.version = v->version;
    }
    return m;
}

// Scans the whole list instead of relying on its order. An empty list gives 0, so the first commit
// becomes version 1.
std::int64_t newestVersion(const std::vector<SlotVersion>& versions) {
    std::int64_t newest = 0;
    for (const auto& v : versions) newest = std::max(newest, v.version);
    return newest;
}

// The list must not be empty, and the result refers into it. UseLongestPlaytime compares playtime
// first; other strategies, and equal playtimes, go by the later modification and then the higher
// version. Example: with A played 120 s and modified at 1000, and B played 90 s and modified at
// 2000, UseLongestPlaytime picks A and the others pick B.
const SlotVersion& resolve(const std::vector<SlotVersion>& versions,
                           ConflictResolutionStrategy strategy) {
    auto better = [&](const SlotVersion& a, const SlotVersion& b) {
        if (strategy == ConflictResolutionStrategy::UseLongestPlaytime &&
            a.playedSeconds != b.playedSeconds) {
            return a.playedSeconds > b.playedSeconds;
        }
        if (a.modifiedMs != b.modifiedMs) return a.modifiedMs > b.modifiedMs;
        return a.version > b.version;
    };
    const SlotVersion* best = &versions.front();
    for (const auto& v : versions) {
        if (better(v, *best)) best = &v;
    }
    return *best;
}

// ---- leaderboards ----

struct Score {
    std::int64_t score = 0;
    std::int64_t timeMs = 0;
};

// Holds every leaderboard, since they share one file. writable has the same meaning as in Slot.
struct Boards {
    bool writable = true;
    std::map<std::string, std::vector<Score>> scores;
};

constexpr std::size_t kMaxLeaderboardFileBytes = 1 << 20;

std::string leaderboardPath(const GameServicesConfig& config) {
    return files::join(config.dataFolder, "leaderboard.json");
}

// Follows the rules of loadSlot: missing means empty and writable, and one unreadable entry
// discards the whole file, because a later report would otherwise write back a partial copy.
Boards loadBoards(const std::string& path) {
    Boards boards;
    bool keptAside = false;
    jsonfile::Result file =
        jsonfile::load(path, kMaxLeaderboardFileBytes, "leaderboard", &keptAside);
    if (file.status == jsonfile::Status::Missing) return boards;
    if (file.status == jsonfile::Status::Damaged) {
        boards.writable = keptAside;
        return boards;
    }
    try {
        for (const auto& [id, list] : file.value.at("boards").items()) {
            auto& scores = boards.scores[id];
            for (const json& s : list) {
                scores.push_back(
                    {s.at("score").get<std::int64_t>(), s.at("timeMs").get<std::int64_t>()});
            }
        }
    } catch (const json::exception& e) {
        boards.scores.clear();
        boards.writable = jsonfile::reject(path, "leaderboard", e.what());
    }
    return boards;
}

// Puts the best score first. With lowerIsBetter, the scores 50 at time 10, 40 at time 7 and 50 at
// time 5 become 40, 50 at time 5, 50 at time 10.
void sortScores(std::vector<Score>& scores, bool lowerIsBetter) {
    std::stable_sort(scores.begin(), scores.end(), [&](const Score& a, const Score& b) {
        if (a.score != b.score) return lowerIsBetter ? a.score < b.score : a.score > b.score;
        return a.timeMs < b.timeMs;  // the earlier report of a tie ranks first
    });
}

}  // namespace

GameServicesConfig GameServicesConfig::fromSettings(const Settings& settings,
                                                    std::string dataFolder) {
    GameServicesConfig c;
    c.dataFolder = std::move(dataFolder);
    c.callbackDelay = readSeconds(settings, keys::kCallbackDelay, kDefaultCallbackDelay);
    // Each switch is compared by position, so the first name in a list is the one that turns the
    // flag on; reordering a list would invert its setting.
    c.authSucceeds = readChoice(settings, keys::kAuth, {"succeed", "refuse"}, 0) == 0;
    c.openSucceeds = readChoice(settings, keys::kSavedGameOpen, {"succeed", "fail"}, 0) == 0;
    c.commitSucceeds = readChoice(settings, keys::kSavedGameCommit, {"succeed", "fail"}, 0) == 0;
    c.readSucceeds = readChoice(settings, keys::kSavedGameRead, {"succeed", "fail"}, 0) == 0;
    c.reportSucceeds = readChoice(settings, keys::kLeaderboardReport, {"succeed", "fail"}, 0) == 0;
    c.lowerScoreIsBetter =
        readChoice(settings, keys::kLeaderboardOrder, {"ascending", "descending"}, 0) == 0;
    c.leaderboardId = services::leaderboardId(settings);
    return c;
}

OfflineGameServices::OfflineGameServices(GameServicesConfig config,
                                         std::shared_ptr<OfflineAccount> account)
    : state_(std::make_shared<State>()) {
    state_->config = std::move(config);
    // A private account still issues codes, but cloud services can redeem them only if they were
    // given this same account object.
    state_->account = account ? std::move(account) : std::make_shared<OfflineAccount>();
}

OfflineGameServices::~OfflineGameServices() = default;

// Changes apply to later requests; one already queued keeps the outcome and delay it was given.
GameServicesConfig& OfflineGameServices::config() {
    return state_->config;
}

void OfflineGameServices::setLeaderboardPresenter(LeaderboardPresenter* presenter) {
    state_->presenter = presenter;
}

LeaderboardPresenter* OfflineGameServices::leaderboardPresenter() const {
    return state_->presenter;
}

bool OfflineGameServices::isValidSlotName(const std::string& name) {
    return isPlainName(name);
}
bool OfflineGameServices::isValidLeaderboardId(const std::string& id) {
    return isPlainName(id);
}

namespace {

// Queues fn for the main loop; it is dropped when the services are gone by then.
template <typename Fn>
void deliver(const std::shared_ptr<OfflineGameServices::State>& state, double delay, Fn fn) {
    // Weak, so that the queue does not prolong the life of the services. The lock keeps the state
    // valid while fn runs, even if the callback destroys the services.
    std::weak_ptr<OfflineGameServices::State> weak = state;
    MainQueue::post(
        [weak, fn = std::move(fn)]() mutable {
            if (auto s = weak.lock()) fn(*s);
        },
        delay);
}

}  // namespace

void OfflineGameServices::activate() {
    state_->activated = true;
}
bool OfflineGameServices::isActivated() const {
    return state_->activated;
}

void OfflineGameServices::authenticate(SignInCallback callback) {
    SignInStatus status = SignInStatus::Success;
    if (!state_->activated) {
        // A missing activate call is a mistake in the calling code, hence an error in the log,
        // while a refusal by setting is an expected outcome and only noted.
        Log::error("game services: sign-in asked for before the platform was activated");
        status = SignInStatus::InternalError;
    } else if (!state_->config.authSucceeds) {
        Log::info(std::string("game services (offline): sign-in refused (") + keys::kAuth + ")");
        status = SignInStatus::Canceled;
    }
    deliver(state_, state_->config.callbackDelay,
            [status, callback = std::move(callback)](State& s) {
                // The user counts as signed in from the moment the answer arrives, as with a
                // real sign-in dialog.
                if (status == SignInStatus::Success) s.signedIn = true;
                if (callback) callback(status);
            });
}

bool OfflineGameServices::isAuthenticated() const {
    return state_->signedIn;
}

// Whether a user is signed in is looked up at delivery, not at the call. Without one the callback
// receives an empty code.
void OfflineGameServices::requestServerSideAccess(bool forceRefreshToken, CodeCallback callback) {
    deliver(state_, state_->config.callbackDelay,
            [forceRefreshToken, callback = std::move(callback)](State& s) {
                std::string code;
                if (s.signedIn) {
                    // A code that is still pending is handed out again unless a refresh is forced,
                    // so repeated requests do not pile up new codes.
                    code = forceRefreshToken || s.account->pendingCode().empty()
                               ? s.account->issueCode()
                               : s.account->pendingCode();
                }
                if (callback) callback(code);
            });
}

// Opening can write: when a slot holds several versions, one is chosen and the file is reduced to
// it. The returned metadata carries the version that later reads and commits are checked against.
// On failure it holds just the filename and is not marked open.
void OfflineGameServices::openWithAutomaticConflictResolution(const std::string& filename,
                                                              DataSource,
                                                              ConflictResolutionStrategy strategy,
                                                              SavedGameCallback callback) {
    // The cloud folder is both the cache and the network here, so the data source changes nothing.
    const GameServicesConfig& config = state_->config;
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    SavedGameMetadata metadata;
    metadata.filename = filename;
    if (!state_->signedIn) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!isPlainName(filename)) {
        Log::error("saved games: \"" + filename + "\" is not a valid slot name");
        status = SavedGameRequestStatus::BadInputError;
    } else if (!config.openSucceeds) {
        Log::info(std::string("game services (offline): open failed (") + keys::kSavedGameOpen +
                  ")");
        status = SavedGameRequestStatus::InternalError;
    } else {
        std::string path = slotPath(config, filename);
        Slot slot = loadSlot(path);
        // Reporting a damaged slot as empty would lead the game to start afresh over a save that
        // may still be recoverable.
        if (!slot.writable) {
            status = SavedGameRequestStatus::InternalError;
        } else if (slot.versions.empty()) {
            metadata = metadataOf(filename, nullptr, true);
        } else if (slot.versions.size() == 1) {
            metadata = metadataOf(filename, &slot.versions.front(), true);
        } else {
            // A copy, since its version number is changed below. With versions 4 and 5 in the slot
            // the winner is stored as 6.
            SlotVersion winner = resolve(slot.versions, strategy);
            std::size_t count = slot.versions.size();
            // The winner gets a new version number, so a write based on any of the losing
            // versions is seen as a conflict again instead of silently replacing it.
            winner.version = newestVersion(slot.versions) + 1;
            // Success is reported only once the choice is on disk; otherwise the caller would hold
            // a version number the file does not contain.
            if (writeSlot(path, {winner})) {
                Log::info("cloud slot " + filename + ": " + std::to_string(count) +
                          " conflicting versions resolved");
                metadata = metadataOf(filename, &winner, true);
            } else {
                status = SavedGameRequestStatus::InternalError;
            }
        }
    }
    deliver(state_, config.callbackDelay,
            [status, metadata, callback = std::move(callback)](State&) {
                if (callback) callback(status, metadata);
            });
}

// Stores data as a new version of the slot. Example: the slot holds version 3 and two devices
// opened it. The first commit replaces 3 with 4; the second still names 3, so the slot then holds
// 4 and 5 until the next open settles on one and stores it as 6.
void OfflineGameServices::commitUpdate(const SavedGameMetadata& metadata,
                                       const SavedGameMetadataUpdate& update, Bytes data,
                                       SavedGameCallback callback) {
    const GameServicesConfig& config = state_->config;
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    SavedGameMetadata committed = metadata;
    // A commit closes the slot whatever its outcome, so the returned metadata is refused by
    // further commits and reads until the slot is opened again.
    committed.isOpen = false;
    if (!state_->signedIn) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!metadata.isOpen || !isPlainName(metadata.filename)) {
        Log::error("saved games: commit of a slot that is not open (\"" + metadata.filename +
                   "\")");
        status = SavedGameRequestStatus::BadInputError;
    } else if (data.size() > kMaxSlotBytes) {
        Log::error("saved games: " + std::to_string(data.size()) + " bytes for \"" +
                   metadata.filename + "\", more than the " + std::to_string(kMaxSlotBytes) +
                   " a slot holds");
        status = SavedGameRequestStatus::BadInputError;
    } else if (!config.commitSucceeds) {
        Log::info(std::string("game services (offline): commit failed (") + keys::kSavedGameCommit +
                  ")");
        status = SavedGameRequestStatus::InternalError;
    } else {
        std::string path = slotPath(config, metadata.filename);
        Slot slot = loadSlot(path);
        SlotVersion next;
        next.version = newestVersion(slot.versions) + 1;
        // Fields left out of the update keep the values from when the slot was opened.
        next.description = update.description.value_or(metadata.description);
        next.playedSeconds =
            update.totalTimePlayedSeconds.value_or(metadata.totalTimePlayedSeconds);
        next.modifiedMs = nowMs();
        next.data = std::move(data);
        // True if nothing has been written since the open: the slot is still empty and was opened
        // as version 0, or its single version is the one that was opened.
        bool basedOnHead =
            slot.versions.empty()
                ? metadata.version == 0
                : slot.versions.size() == 1 && slot.versions.front().version == metadata.version;
        // A write from a version that is no longer the slot's only one is kept beside the others;
        // the next open picks one by its strategy, so neither write is lost.
        if (basedOnHead) slot.versions.clear();
        // Copied before next is moved into the list, because the metadata is built from it after
        // the write.
        SlotVersion written = next;
        slot.versions.push_back(std::move(next));
        // A slot that is not writable was loaded as empty, so writing it would replace the damaged
        // file with this version alone.
        if (!slot.writable || !writeSlot(path, slot.versions)) {
            status = SavedGameRequestStatus::InternalError;
        } else {
            committed = metadataOf(metadata.filename, &written, false);
        }
    }
    deliver(state_, config.callbackDelay,
            [status, committed, callback = std::move(callback)](State&) {
                if (callback) callback(status, committed);
            });
}

// Returns the bytes of exactly the version that was opened, not of the newest. If a commit has
// replaced that version since, the read fails instead of pairing old metadata with new data.
void OfflineGameServices::readBinaryData(const SavedGameMetadata& metadata, ReadCallback callback) {
    const GameServicesConfig& config = state_->config;
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    Bytes data;
    if (!state_->signedIn) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!metadata.isOpen || !isPlainName(metadata.filename)) {
        Log::error("saved games: read of a slot that is not open (\"" + metadata.filename + "\")");
        status = SavedGameRequestStatus::BadInputError;
    } else if (!config.readSucceeds) {
        Log::info(std::string("game services (offline): read failed (") + keys::kSavedGameRead +
                  ")");
        status = SavedGameRequestStatus::InternalError;
    } else if (metadata.version != 0) {
        Slot slot = loadSlot(slotPath(config, metadata.filename));
        // Searches the whole list, because a conflicting write leaves the opened version in place
        // beside the new one, where it can still be read.
        auto it = std::find_if(slot.versions.begin(), slot.versions.end(),
                               [&](const SlotVersion& v) { return v.version == metadata.version; });
        if (it == slot.versions.end()) {
            Log::error("saved games: \"" + metadata.filename +
                       "\" changed since it was opened; open it again");
            status = SavedGameRequestStatus::InternalError;
        } else {
            data = std::move(it->data);
        }
    }
    // Version 0 is a slot that had never been written when it was opened: no bytes.
    deliver(state_, config.callbackDelay,
            [status, data = std::move(data), callback = std::move(callback)](State&) {
                if (callback) callback(status, data);
            });
}

// Reads the file during the call and needs no sign-in; the callers check that. An unknown id gives
// a view without entries.
LeaderboardView OfflineGameServices::leaderboard(const std::string& leaderboardId) const {
    LeaderboardView view;
    view.leaderboardId = leaderboardId;
    Boards boards = loadBoards(leaderboardPath(state_->config));
    auto it = boards.scores.find(leaderboardId);
    if (it == boards.scores.end()) return view;
    // The stored order may come from a run with the other setting, so it is not relied on.
    sortScores(it->second, state_->config.lowerScoreIsBetter);
    int rank = 0;
    // Ranks run from 1 without sharing: two equal scores get, say, 2 and 3.
    for (const Score& s : it->second) view.entries.push_back({++rank, s.score, s.timeMs});
    return view;
}

void OfflineGameServices::showLeaderboardUI() {
    if (!state_->signedIn) {
        Log::error("game services: the leaderboard needs a signed-in user");
        return;
    }
    // The board is a snapshot taken now; a score reported before the panel opens is not on it.
    LeaderboardView view = leaderboard(state_->config.leaderboardId);
    deliver(state_, state_->config.callbackDelay, [view = std::move(view)](State& s) {
        if (s.presenter) {
            s.presenter->showLeaderboard(view);
            return;
        }
        // Without a panel (a headless run) the board goes to the log.
        Log::info("leaderboard " + view.leaderboardId + ": " + std::to_string(view.entries.size()) +
                  " entries");
        for (const auto& e : view.entries) {
            Log::info("  " + std::to_string(e.rank) + ". " + std::to_string(e.score));
        }
    });
}

// Not being signed in, an invalid id and an empty board all give nullopt, without an error in the
// log.
void OfflineGameServices::loadBestScore(const std::string& leaderboardId,
                                        BestScoreCallback callback) {
    std::optional<std::int64_t> best;
    if (state_->signedIn && isPlainName(leaderboardId)) {
        LeaderboardView view = leaderboard(leaderboardId);
        if (!view.entries.empty()) best = view.entries.front().score;
    }
    deliver(state_, state_->config.callbackDelay, [best, callback = std::move(callback)](State&) {
        if (callback) callback(best);
    });
}

// Adds the score to its board and rewrites the file with all boards. The callback gets true only
// after the write succeeded.
void OfflineGameServices::reportScore(std::int64_t score, const std::string& leaderboardId,
                                      ReportCallback callback) {
    const GameServicesConfig& config = state_->config;
    bool ok = false;
    if (!state_->signedIn) {
        Log::error("game services: a score report needs a signed-in user");
    } else if (!isPlainName(leaderboardId)) {
        Log::error("game services: \"" + leaderboardId + "\" is not a valid leaderboard id");
    } else if (!config.reportSucceeds) {
        Log::info(std::string("game services (offline): score report failed (") +
                  keys::kLeaderboardReport + ")");
    } else {
        std::string path = leaderboardPath(config);
        Boards boards = loadBoards(path);
        // Creates the board on its first report.
        auto& scores = boards.scores[leaderboardId];
        scores.push_back({score, nowMs()});
        sortScores(scores, config.lowerScoreIsBetter);
        // Must follow the sort, so that the worst entries are cut off. On a full board the new
        // score may itself be the one dropped, and the report still counts as successful.
        if (scores.size() > kMaxLeaderboardEntries) scores.resize(kMaxLeaderboardEntries);
        json out = json::object();
        // The other boards are written back as well; leaving them out would delete them from the
        // shared file.
        for (const auto& [id, list] : boards.scores) {
            json entries = json::array();
            for (const Score& s : list)
                entries.push_back({{"score", s.score}, {"timeMs", s.timeMs}});
            out[id] = entries;
        }
        std::string error;
        // As with slots, a damaged file that could not be moved aside is left untouched, and the
        // report fails.
        if (!boards.writable) {
            Log::error("leaderboard " + path + " not written");
        } else if (!files::writeAtomic(path, dumpJson(json{{"boards", out}}), &error)) {
            Log::error("leaderboard not written: " + error);
        } else {
            ok = true;
        }
    }
    deliver(state_, config.callbackDelay, [ok, callback = std::move(callback)](State&) {
        if (callback) callback(ok);
    });
}

}  // namespace md::services
