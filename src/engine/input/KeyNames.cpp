#include "engine/input/KeyNames.h"

#include <SDL.h>

namespace md::Input {

std::string keyNameOf(int keycode) {
    std::string n = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    for (char& c : n) {
        if (c == ' ')
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return n;
}

// A name is one the presenter can produce: it leads to a key, and that key's name is the same
// text again (so "W", "Left_Shift" and names of no key are refused).
bool isKeyName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    std::string spaced(name);
    for (char& c : spaced)
        if (c == '_') c = ' ';
    const SDL_Keycode key = SDL_GetKeyFromName(spaced.c_str());
    return key != SDLK_UNKNOWN && keyNameOf(key) == name;
}

bool isPadButtonName(std::string_view name) {
    const std::string text(name);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(text.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    const char* canonical = SDL_GameControllerGetStringForButton(b);
    return canonical && text == canonical;
}

bool isPadAxisName(std::string_view name) {
    const std::string text(name);
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(text.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID) return false;
    const char* canonical = SDL_GameControllerGetStringForAxis(a);
    return canonical && text == canonical;
}

}  // namespace md::Input
