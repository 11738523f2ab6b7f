#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// The game's one diagnostic sink: plain lines, no levels. Lines are kept so tests and the
// headless driver can read what was said; a listener (the driver's printer, stderr in a
// window) sees each line as it is written.
class DebugLog {
public:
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
