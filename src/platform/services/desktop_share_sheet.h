#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/share_sheet.h"

namespace zalvoria {

// The desktop's way to share, for a computer with no share sheet: a picture is copied into the
// player's pictures folder as "Zalvoria N.png" (the first N not taken, so no earlier picture is
// ever replaced) and an invitation's text and link go to the clipboard. The outcome's message
// tells the player where the share went.
class DesktopShareSheet final : public ShareSheet {
public:
    // Puts text on the clipboard; false when there is none.
    using Clipboard = std::function<bool(const std::string&)>;

    DesktopShareSheet(std::filesystem::path picturesFolder, Clipboard clipboard);
    void Show(const ShareRequest& request, Done done) override;

private:
    ShareOutcome SavePicture(const std::filesystem::path& file) const;
    ShareOutcome CopyText(const std::string& text) const;

    std::filesystem::path pictures_;
    Clipboard clipboard_;
};

// The player's pictures folder as the desktop names it: XDG_PICTURES_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else $HOME/Pictures. Empty
// when $HOME is unset or relative. `getenv` reads the environment; tests hand in their own.
std::filesystem::path PicturesFolder(
    const std::function<const char*(const char*)>& getenv = std::getenv);

}  // namespace zalvoria
