#include "platform/storage/install_id.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace zalvoria {
namespace {

constexpr std::size_t kHexDigits = 32;

// Each draw must give 32 full bits, so that four draws make the 128.
static_assert(std::random_device::min() == 0 && std::random_device::max() == 0xffffffffu);

bool IsInstallId(const std::string& text) {
    return text.size() == kHexDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string MakeInstallId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device entropy;
    std::string id;
    id.reserve(kHexDigits);
    while (id.size() < kHexDigits) {
        std::uint32_t bits = entropy();
        for (int i = 0; i < 8; ++i, bits >>= 4) {
            id.push_back(kDigits[bits & 0xf]);
        }
    }
    return id;
}

}  // namespace

std::string InstallId(PreferenceStore& store) {
    std::string id = store.GetString(kInstallIdKey);
    if (!IsInstallId(id)) {
        id = MakeInstallId();
        store.SetString(kInstallIdKey, id);
    }
    return id;
}

}  // namespace zalvoria
