/*
 * Shares by leaving things where the player can pick them up: a picture is copied into a folder,
 * text goes to the clipboard. Show chooses one of the two, finishes it and calls `done` before it
 * returns. PicturesFolder works apart from the class and finds a folder fit for its constructor;
 * when that path is empty, sharing a picture fails while text can still be copied.
 */
#include "platform/services/desktop_share_sheet.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {

using Getenv = std::function<const char*(const char*)>;

std::optional<std::filesystem::path> AbsoluteVariable(const Getenv& getenv, const char* name) {
    const char* value = getenv(name);
    if (value == nullptr || *value == '\0' || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

// The folder a user-dirs.dirs line names: `"$HOME/..."` or `"/..."`. A line that names the home
// folder itself means the folder is switched off, which the desktop reads as "use the default".
std::optional<std::filesystem::path> NamedFolder(std::string value,
                                                 const std::filesystem::path& home) {
    // A lone quote mark is both front and back; without the size check, size() - 2 below would
    // wrap around.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::nullopt;
    }
    value = value.substr(1, value.size() - 2);
    // "$HOME/Bilder" gives "Bilder" under home. The slash is cut off too, since joining an
    // absolute path would discard home. "$HOME/" alone is six characters and names nothing.
    if (value.rfind("$HOME/", 0) == 0 && value.size() > 6) {
        return home / value.substr(6);
    }
    if (!value.empty() && value[0] == '/') {
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path PicturesFolder(const Getenv& getenv) {
    const auto home = AbsoluteVariable(getenv, "HOME");
    if (!home) {
        return {};
    }
    const auto config = AbsoluteVariable(getenv, "XDG_CONFIG_HOME").value_or(*home / ".config");
    // A missing file needs no check: the first getline fails and the default below is used.
    std::ifstream dirs(config / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(dirs, line);) {
        if (line.rfind(key, 0) == 0) {
            // A line with no usable folder does not end the search; the first usable one wins.
            if (auto folder = NamedFolder(line.substr(key.size()), *home)) {
                return *folder;
            }
        }
    }
    return *home / "Pictures";
}

DesktopShareSheet::DesktopShareSheet(std::filesystem::path picturesFolder, Clipboard clipboard)
    : pictures_(std::move(picturesFolder)), clipboard_(std::move(clipboard)) {}

void DesktopShareSheet::Show(const ShareRequest& request, Done done) {
    ShareOutcome outcome{ShareResult::unknown, "", "There was nothing to share."};
    // A file goes first: when a request has one, its text and link are not copied.
    if (!request.file.empty()) {
        outcome = SavePicture(request.file);
    } else if (!request.text.empty() || !request.link.empty()) {
        // Text and link are joined with nothing between them, so any space has to be in the
        // request.
        outcome = CopyText(request.text + request.link);
    }
    if (done) {
        done(outcome);
    }
}

ShareOutcome DesktopShareSheet::SavePicture(const std::filesystem::path& file) const {
    const ShareOutcome failed{ShareResult::notShared, "Pictures folder",
                              "The picture could not be saved."};
    if (pictures_.empty()) {
        return failed;
    }
    std::error_code error;
    // The error is not looked at here, because without the folder the first copy fails and returns
    // `failed`.
    std::filesystem::create_directories(pictures_, error);
    // A name already taken is skipped: the player's earlier pictures stay as they are.
    for (int n = 1; n < 10000; ++n) {
        const auto target = pictures_ / ("Zalvoria " + std::to_string(n) + ".png");
        error.clear();
        // The copy itself finds out whether the name is free. With "Zalvoria 1.png" and "Zalvoria
        // 2.png" there, two tries end in file_exists and the third saves.
        if (std::filesystem::copy_file(file, target, std::filesystem::copy_options::none, error)) {
            // The child reads where it went in one short line; the whole path is in the log.
            Log("the picture is saved as " + target.string());
            return {ShareResult::shared, "Pictures folder",
                    "Saved to " + pictures_.filename().string() + "/" + target.filename().string()};
        }
        // Another number would not help against any other error, such as a full disk.
        if (error != std::errc::file_exists) {
            return failed;
        }
    }
    return failed;
}

ShareOutcome DesktopShareSheet::CopyText(const std::string& text) const {
    // An empty function is tested first, since calling it would throw.
    if (!clipboard_ || !clipboard_(text)) {
        return {ShareResult::notShared, "Clipboard", "The invitation could not be copied."};
    }
    return {ShareResult::shared, "Clipboard",
            "The invitation is copied: paste it into a message or an email."};
}

}  // namespace zalvoria
