#pragma once

#include <cstdlib>
#include <stdexcept>

#include "platform/services/assets.h"

namespace zalvoria::testing {

// The game's assets in the source tree, as CTest hands their folder to every test in
// $ZALVORIA_ASSETS.
inline Assets TestAssets() {
    const char* folder = std::getenv("ZALVORIA_ASSETS");
    if (folder == nullptr || *folder == '\0') {
        throw std::runtime_error("ZALVORIA_ASSETS is not set: run the tests through ctest");
    }
    return Assets(folder);
}

}  // namespace zalvoria::testing
