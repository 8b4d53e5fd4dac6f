/*
 * Builds the version string once from the MD_VERSION macro and hands out a reference.
 */
#include "engine/core/Application.h"

namespace md {

const std::string& Application::version() {
    static const std::string v = MD_VERSION;
    return v;
}

}  // namespace md
