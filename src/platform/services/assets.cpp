/*
 * Finds the folder of shipped files and reads files from it by name. Read goes through Path and
 * Path through Has, so a name must be a regular file before it is opened. The folder checks take
 * an error_code, so a folder that cannot be examined counts as missing instead of throwing a
 * different exception.
 */
#include "platform/services/assets.h"

#include <fstream>
#include <sstream>

namespace zalvoria {

namespace {

bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "art", error) &&
           std::filesystem::is_directory(folder / "sets", error);
}

}  // namespace

void Assets::Missing(std::string_view name, std::string_view why) const {
    std::string where = folder_.empty() ? "no asset folder was set" : "in " + folder_.string();
    throw MissingAsset("missing asset \"" + std::string(name) + "\" (" + std::string(why) + ", " +
                       where + ")");
}

bool Assets::Has(std::string_view name) const {
    std::error_code error;
    // With an empty folder_ the joined path would be relative and could match a file in the
    // current directory.
    return !folder_.empty() && !name.empty() &&
           std::filesystem::is_regular_file(folder_ / name, error);
}

std::filesystem::path Assets::Path(std::string_view name) const {
    if (!Has(name)) {
        Missing(name, "not found");
    }
    return folder_ / name;
}

std::string Assets::Read(std::string_view name) const {
    const std::filesystem::path file = Path(name);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the file stream, not the string stream: copying an empty file sets the fail bit on
    // text only, so an empty asset reads as an empty string.
    if (!in || in.bad()) {
        Missing(name, "cannot be read");
    }
    return text.str();
}

std::filesystem::path FindAssetFolder(const std::optional<std::filesystem::path>& chosen,
                                      const std::filesystem::path& executable) {
    // A chosen folder without the assets throws at once, so the other places are not used silently
    // in its stead.
    if (chosen) {
        if (HoldsAssets(*chosen)) {
            return *chosen;
        }
        throw MissingAsset("missing assets: " + chosen->string() +
                           " (from --assets) has no art/ and sets/ folders");
    }
    const std::filesystem::path home = executable.parent_path();
    // For /usr/bin/game these are /usr/bin/assets and then /usr/share/zalvoria/assets.
    const std::filesystem::path tries[] = {home / "assets",
                                           home.parent_path() / "share" / "zalvoria" / "assets"};
    std::string tried;
    for (const auto& folder : tries) {
        if (HoldsAssets(folder)) {
            return folder;
        }
        tried += (tried.empty() ? "" : ", ") + folder.string();
    }
    throw MissingAsset("missing assets: no art/ and sets/ folders in " + tried +
                       " (give the folder with --assets DIR)");
}

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return self;
    }
    return std::filesystem::absolute(argv0 ? argv0 : "", error);
}

}  // namespace zalvoria
