#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// The game's one diagnostic sink: plain lines, no levels. The recent lines are kept so tests
// and the headless driver can read what was said (at least kKept of them: an afternoon of play
// costs no more memory than its first minutes); a listener (the driver's printer, the window's
// log file) sees each line as it is written.
class DebugLog {
public:
    static constexpr std::size_t kKept = 4096;

    void Log(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }
    void SetListener(std::function<void(const std::string&)> listener) {
        listener_ = std::move(listener);
    }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> listener_;
};

// The engine's log; usable before and without an engine.
DebugLog& debugLog();
inline void Log(std::string line) {
    debugLog().Log(std::move(line));
}

}  // namespace zalvoria
