#pragma once
// Every sprite frame of the project by name. The sheets under assets/sprites/ are read on first
// use (and again when the assets folder changes); the renderer turns them into textures, the rest
// of the engine only needs a frame's size, pivot and pixels per unit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteSheet.h"

namespace md::Sprites {

// The frame with this exact name, or null (a missing name is logged once).
const SpriteFrame* find(std::string_view frameName);
// Like find, without the log line.
const SpriteFrame* tryFind(std::string_view frameName);

// The loaded sheets in load order; a sheet's frames keep their addresses until reset().
struct Sheet {
    std::string name;  // file name without ".sprite", or the name given to add()
    SpriteSheet sheet;
    bool fromFile = false;
};
const std::vector<const Sheet*>& sheets();

// Adds a sheet built in code (tests, tools). A frame name already taken keeps its first owner.
void add(std::string name, SpriteSheet sheet);

// Bumped whenever sheets are added or dropped, so texture caches know to rebuild.
std::uint64_t generation();

// Drops every sheet; the next find reads the assets folder again.
void reset();

}  // namespace md::Sprites
