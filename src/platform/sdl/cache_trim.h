#pragma once

#include <cstddef>
#include <cstdint>

namespace zalvoria {

// Once a cache holds more than `kept` entries, drops those no frame has used in the last
// `unusedFrames` frames (sizes seen only while something was scaling), freeing each with
// `release` first. Entries carry the frame they were last used in as `lastUsed`.
template <class Cache, class Release>
void TrimUnused(Cache& cache, std::size_t kept, std::uint64_t frame, std::uint64_t unusedFrames,
                Release release) {
    if (cache.size() <= kept) {
        return;
    }
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.lastUsed + unusedFrames < frame) {
            release(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zalvoria
