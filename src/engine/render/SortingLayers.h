#pragma once
// The project's sorting layers, back to front, read from assets/sorting_layers.json. A renderer
// names its layer; an unknown name draws as "Default" (reported once).
#include <string>
#include <string_view>
#include <vector>

namespace md::SortingLayers {

// Position of the layer in the list; unknown names give the position of "Default".
int index(std::string_view name);
bool exists(std::string_view name);
const std::vector<std::string>& names();

// Replaces the list (tests); an empty list goes back to the project's file.
void set(std::vector<std::string> names);

}  // namespace md::SortingLayers
