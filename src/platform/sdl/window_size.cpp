/*
 * Decides how large the window opens and whether it fills the screen, and keeps both choices in
 * small text files. Loading distrusts the files: whatever does not parse completely or lies out of
 * range counts as nothing remembered, and the caller falls back on its defaults. Saving goes
 * through WriteWholeFile.
 */
#include "platform/sdl/window_size.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sdl/whole_file.h"

namespace zalvoria {

namespace {

// Room left for the title bar and the window's borders, which the usable area still counts.
constexpr int kTitleBar = 48, kBorders = 16;
// Bounds for each side of a remembered size, both inclusive.
constexpr int kSmallest = 120, kLargest = 16384;

bool Plausible(WindowSize s) {
    return s.width >= kSmallest && s.height >= kSmallest && s.width <= kLargest &&
           s.height <= kLargest;
}

}  // namespace

WindowSize OpeningWindowSize(WindowSize usable, std::optional<WindowSize> remembered) {
    const int roomWidth = std::max(usable.width - kBorders, kSmallest);
    const int roomHeight = std::max(usable.height - kTitleBar, kSmallest);
    if (remembered && Plausible(*remembered) && remembered->width <= roomWidth &&
        remembered->height <= roomHeight) {
        return *remembered;
    }
    // One factor for both sides keeps the shape, and 1.0 stops it from growing. A usable area of
    // 1366 by 768 leaves 1350 by 720, so the factor is 0.75 and the window 405 by 720.
    const double shrink = std::min({1.0, double(roomWidth) / kPreferredWindowSize.width,
                                    double(roomHeight) / kPreferredWindowSize.height});
    return {int(std::floor(kPreferredWindowSize.width * shrink)),
            int(std::floor(kPreferredWindowSize.height * shrink))};
}

bool OpensFullscreen(std::optional<bool> asked, std::optional<bool> remembered, WindowSize opening,
                     WindowSize screen) {
    if (asked) {
        return *asked;
    }
    if (remembered) {
        return *remembered;
    }
    // On a screen 1280 high the limit is 768: a window 720 high opens full screen, one 960 high
    // does not.
    constexpr double kSmallPart = 0.6;
    return screen.height > 0 && double(opening.height) <= kSmallPart * double(screen.height);
}

std::optional<bool> LoadFullscreen(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word, rest;
    // A second word makes the file invalid, as does a missing file, where the first read fails.
    if (!(in >> word) || (in >> rest) || (word != "0" && word != "1")) {
        return std::nullopt;
    }
    return word == "1";
}

bool SaveFullscreen(const std::filesystem::path& file, bool fullscreen) {
    return WriteWholeFile(file, fullscreen ? "1\n" : "0\n");
}

// "16384 16384\n" and some blanks to spare; a longer file holds no size of ours.
constexpr std::size_t kLongestSizeFile = 64;

std::optional<WindowSize> ParseWindowSize(std::string_view bytes) {
    if (bytes.size() > kLongestSizeFile) {
        return std::nullopt;
    }
    std::istringstream in{std::string(bytes)};
    WindowSize size;
    std::string rest;
    // "540 960" passes; "540x960", "540 960 x" and numbers too big for an int do not.
    if (!(in >> size.width >> size.height) || (in >> rest) || !Plausible(size)) {
        return std::nullopt;
    }
    return size;
}

std::optional<WindowSize> LoadWindowSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // One byte beyond the limit, so that an overlong file is refused instead of being cut to
    // something that parses. A missing file yields no bytes, which do not parse either.
    std::string bytes(kLongestSizeFile + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return ParseWindowSize(bytes);
}

bool SaveWindowSize(const std::filesystem::path& file, WindowSize size) {
    return WriteWholeFile(file,
                          std::to_string(size.width) + " " + std::to_string(size.height) + "\n");
}

}  // namespace zalvoria
