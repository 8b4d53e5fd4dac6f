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

// Layers listed under "sortByFeet" draw a top-down scene's standing things: within such a
// layer whatever stands higher on screen is drawn first, so that a thing in front covers one
// behind it. The height is that of the object's feet: the position of the nearest object up
// from the renderer that has a body or a collider (the thing that stands in the world), so all
// the parts of one character or prop sort together; a renderer without one uses its own
// object. At the same height the order number and then the distance decide as on any layer.
bool sortsByFeet(int layerIndex);

// Replaces the list (tests); an empty list goes back to the project's file.
void set(std::vector<std::string> names, std::vector<std::string> sortByFeet = {});

}  // namespace md::SortingLayers
