#pragma once
// Facts about the running program that game code asks for. The screen's size, mode and frame
// rate are in engine/render/Screen.h.
#include <string>

namespace md::Application {

// "0.1.0": the build's version, shown on the title screen and compared with the remote one.
const std::string& version();
// Always false: there is no editor around this build.
inline bool isEditor() {
    return false;
}

}  // namespace md::Application
