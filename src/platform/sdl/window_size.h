#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zalvoria {

// How big the game's window opens, and the size the player last gave it.
struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The window's own size when the screen has room: half the portrait canvas.
inline constexpr WindowSize kPreferredWindowSize{540, 960};

// The size to open at on a display whose usable area (without panels and docks) is `usable`:
// the player's `remembered` size when it fits there with the title bar, else the preferred
// portrait size, shrunk (keeping its shape) until it fits.
WindowSize OpeningWindowSize(WindowSize usable, std::optional<WindowSize> remembered);

// Whether the window opens full screen: as the command line says (`asked`), else as the player
// last left it (`remembered`, toggled with F11), else when the fitted window would be so small
// on the `screen` that it takes at most 60 % of its height (a portrait tablet, whose usable
// area is wide but not tall enough for the portrait window to grow).
bool OpensFullscreen(std::optional<bool> asked, std::optional<bool> remembered, WindowSize opening,
                     WindowSize screen);

// Whether the window was last left full screen, kept in a small file ("1" or "0"); nothing when
// the file is missing or holds something else.
std::optional<bool> LoadFullscreen(const std::filesystem::path& file);
bool SaveFullscreen(const std::filesystem::path& file, bool fullscreen);

// The remembered size kept in a small file of the data folder ("540 960"); nothing when the
// file is missing or does not hold a plausible size. Saving writes the file whole, so a cut-off
// write leaves the old size; false when it cannot be written.
std::optional<WindowSize> LoadWindowSize(const std::filesystem::path& file);
// What the file's bytes say: two whole numbers with blanks around them and nothing else. Only
// the file's first 64 bytes are ever read.
std::optional<WindowSize> ParseWindowSize(std::string_view bytes);
bool SaveWindowSize(const std::filesystem::path& file, WindowSize size);

}  // namespace zalvoria
