#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zalvoria {

// What the player sends from the game: a picture (a file) or an invitation (text and a link).
struct ShareRequest {
    std::string subject;
    std::string title;
    std::string text;
    std::string link;
    std::filesystem::path file;  // empty: no picture attached
};

enum class ShareResult { unknown, shared, notShared };
// "Unknown", "Shared", "NotShared".
const char* ShareResultName(ShareResult result);

// How a share ended: the result, the application the player chose (the clipboard, a folder,
// a messaging app) and one sentence for the player saying where the share went.
struct ShareOutcome {
    ShareResult result = ShareResult::unknown;
    std::string app;
    std::string message;
};

// The platform's share sheet. A phone puts its native sheet behind it; the desktop has its own
// (DesktopShareSheet). `done` is called once, on the frame loop's thread, when the sheet closes;
// it may be called before Show returns.
class ShareSheet {
public:
    using Done = std::function<void(const ShareOutcome&)>;
    virtual ~ShareSheet() = default;
    virtual void Show(const ShareRequest& request, Done done) = 0;
};

// A sheet for a platform that has none: every share ends as not shared.
class NoShareSheet final : public ShareSheet {
public:
    void Show(const ShareRequest& request, Done done) override;
};

}  // namespace zalvoria
