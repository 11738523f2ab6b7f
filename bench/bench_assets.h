#pragma once

#include <optional>

#include "platform/services/assets.h"

namespace zalvoria {

// The assets the build placed beside the benchmark programs.
inline const Assets& BenchAssets() {
    static const Assets assets(FindAssetFolder(std::nullopt, ExecutablePath(nullptr)));
    return assets;
}

}  // namespace zalvoria
