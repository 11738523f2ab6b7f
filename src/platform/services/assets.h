#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// An asset the game needs and cannot find; the message names it and where it was looked for.
class MissingAsset : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's shipped files (its pictures under art/, its question sets under sets/), found in
// one folder. Assets are named by their path inside it, with "/": "art/star.svg",
// "sets/add/easy-set1.txt".
//
// Rules:
// - Nothing is read from a path fixed when the game was built: the folder is found when it
//   starts (FindAssetFolder), so a build tree that was moved and an installed game both work.
class Assets {
public:
    Assets() = default;
    explicit Assets(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    bool Has(std::string_view name) const;
    // The file of an asset; throws MissingAsset when there is none.
    std::filesystem::path Path(std::string_view name) const;
    // The whole content of an asset, as stored; throws MissingAsset when it cannot be read.
    std::string Read(std::string_view name) const;

private:
    [[noreturn]] void Missing(std::string_view name, std::string_view why) const;

    std::filesystem::path folder_;
};

// Where the assets folder is, first match wins:
// 1. `chosen` (from --assets DIR), which must then hold the assets;
// 2. "assets" beside the executable (the build places a copy there);
// 3. "../share/zalvoria/assets" from the executable's folder (an installed game).
// A folder holds the assets when it has art/ and sets/ in it. Throws MissingAsset naming every
// place tried when none does.
std::filesystem::path FindAssetFolder(const std::optional<std::filesystem::path>& chosen,
                                      const std::filesystem::path& executable);
// The running program's own file (from /proc/self/exe), or `argv0` where that cannot be read.
std::filesystem::path ExecutablePath(const char* argv0);

}  // namespace zalvoria
