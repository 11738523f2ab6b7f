/*
 * Decides between drawing on the card and on the CPU at the least cost. ReadGraphicsSigns gathers
 * hints from the environment and device nodes, and ChooseRenderer tries the cheap answers first,
 * running the probe when neither the request, the signs nor the cache settle it. The cache is a
 * text file read whole and written whole, keyed by GraphicsSigns::Key().
 */
#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "platform/sdl/whole_file.h"

namespace zalvoria {

namespace {

// An empty driver name counts as one without OpenGL.
bool DrawsWithoutGl(const std::string& videoDriver) {
    return videoDriver == "dummy" || videoDriver == "offscreen" || videoDriver.empty();
}

// The cache: one line per set of signs, "KEY<TAB>ANSWER".
std::map<std::string, RendererKind> ReadCache(const std::filesystem::path& file) {
    std::map<std::string, RendererKind> answers;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The last tab splits the line. Lines without one or with an unknown answer are skipped,
        // so their signs get probed again. A file that cannot be opened gives no lines and an
        // empty map.
        const std::size_t tab = line.rfind('\t');
        if (tab == std::string::npos) {
            continue;
        }
        if (auto kind = ParseRendererKind(std::string_view(line).substr(tab + 1))) {
            answers[line.substr(0, tab)] = *kind;
        }
    }
    return answers;
}

void WriteCache(const std::filesystem::path& file,
                const std::map<std::string, RendererKind>& answers) {
    std::string text;
    for (const auto& [key, kind] : answers) {
        text += key + '\t' + RendererName(kind) + '\n';
    }
    // The choice does not depend on this write succeeding: without the file the next run just
    // probes again.
    WriteWholeFile(file, text);
}

}  // namespace

std::optional<RendererKind> ParseRendererKind(std::string_view name) {
    if (name == "gpu") {
        return RendererKind::gpu;
    }
    if (name == "software") {
        return RendererKind::software;
    }
    return std::nullopt;
}

const char* RendererName(RendererKind kind) {
    return kind == RendererKind::gpu ? "gpu" : "software";
}

// softwareForced is left out because ChooseRenderer answers before the cache when it is set. Tabs
// and newlines become spaces, since they separate fields and lines in the cache; a key looks like
// "x11 :0 renderD128".
std::string GraphicsSigns::Key() const {
    std::string key = videoDriver + " " + display + " " + devices;
    std::replace(key.begin(), key.end(), '\t', ' ');
    std::replace(key.begin(), key.end(), '\n', ' ');
    return key;
}

GraphicsSigns ReadGraphicsSigns(std::string videoDriver,
                                const std::function<const char*(const char*)>& getenv,
                                const std::filesystem::path& devices) {
    GraphicsSigns signs;
    signs.videoDriver = std::move(videoDriver);
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const char* x = getenv("DISPLAY");
    signs.display = signs.videoDriver == "wayland" ? (wayland ? wayland : "") : (x ? x : "");
    const char* forced = getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty, "0" and "false" count as not forced.
    signs.softwareForced =
        forced && *forced && std::string_view(forced) != "0" && std::string_view(forced) != "false";
    std::vector<std::string> found;
    std::error_code error;
    // With the error code, a missing dri folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD")) {
            found.push_back(name);
        }
    }
    if (std::filesystem::exists(devices / "nvidia0", error)) {
        found.push_back("nvidia0");
    }
    // Directory order is unspecified; sorted, the same nodes give the same key, such as
    // "nvidia0,renderD128".
    std::sort(found.begin(), found.end());
    for (const std::string& name : found) {
        signs.devices += (signs.devices.empty() ? "" : ",") + name;
    }
    return signs;
}

RendererKind ChooseRenderer(std::optional<RendererKind> asked, const GraphicsSigns& signs,
                            const std::filesystem::path& cacheFile,
                            const std::function<std::optional<RendererKind>()>& probe) {
    if (asked) {
        return *asked;
    }
    if (signs.devices.empty() || signs.softwareForced || DrawsWithoutGl(signs.videoDriver)) {
        return RendererKind::software;
    }
    std::map<std::string, RendererKind> answers;
    if (!cacheFile.empty()) {
        answers = ReadCache(cacheFile);
        if (auto it = answers.find(signs.Key()); it != answers.end()) {
            return it->second;
        }
    }
    const std::optional<RendererKind> measured = probe ? probe() : std::nullopt;
    const RendererKind kind = measured.value_or(RendererKind::software);
    // A fallback is not stored, so a probe that could not tell runs again next time.
    if (measured && !cacheFile.empty()) {
        answers[signs.Key()] = kind;
        WriteCache(cacheFile, answers);
    }
    return kind;
}

}  // namespace zalvoria
