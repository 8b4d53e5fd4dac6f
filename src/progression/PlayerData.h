#pragma once
// The record the save file holds: one PlayerData object with 28 members in a fixed order (see
// PlayerDataFormat.h for its layout on disk). Built from the profile when saving, read back into
// it when loading.
#include <optional>
#include <string>

#include "engine/core/SharedList.h"
#include "engine/platform/nrbf/Nrbf.h"

namespace md {

class CharTracker;

class PlayerData {
  public:
    SharedIntList charExp;
    SharedIntList Levels;
    SharedIntList maxExp;
    int gems = 0;
    int keys = 0;
    int parts = 0;
    int buys = 0;
    int storyDone = 0;
    int tutorialDone = 0;
    SharedIntList gunCodes;
    SharedIntList charCodes;
    SharedIntList bunnyTrait;
    SharedIntList moleTrait;
    SharedIntList raccTrait;
    SharedIntList cptTrait;
    SharedIntList foxTrait;
    SharedIntList rangerTrait;
    SharedIntList coyoteTrait;
    SharedIntList bunnySkin;
    SharedIntList moleSkin;
    SharedIntList raccSkin;
    SharedIntList cptSkin;
    SharedIntList skinCodes;
    std::optional<std::string> vendingTime1;
    std::optional<std::string> vendingTime2;
    std::optional<std::string> vendingTime3;
    std::optional<std::string> storeItemTime1;
    double timeRecord = 0;

    PlayerData() = default;
    // Fills the record from the profile. The lists are the profile's own list objects; keys,
    // the three unused trait lists and the time record carry no data.
    explicit PlayerData(const CharTracker& progress);

    // The record in the serializer's terms, in member order. Members that are one list object
    // here are one object in the record too.
    nrbf::Record toRecord() const;
    // The reverse; a record that does not fit the PlayerData layout gives nothing (*error says
    // which member).
    static std::optional<PlayerData> fromRecord(const nrbf::Record& record,
                                                std::string* error = nullptr);
};

}  // namespace md
