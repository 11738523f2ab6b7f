/*
 * Hands a picture of the screen or an invitation to the share sheet from coroutines that go on at
 * the end of the frame. Both give the sheet a callback made by Report, which writes the outcome
 * into the label; Update watches that label and times the message, so the two sides meet only in
 * its text.
 */
#include "outreach/share_screen.h"

#include <memory>

#include "outreach/parent_gate.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {

// The sheet may answer after the screen has gone: the label is looked at only if it is still
// there.
ShareSheet::Done Report(Ref<TextLabel> label) {
    return [label](const ShareOutcome& outcome) {
        Log(std::string("Share result: ") + ShareResultName(outcome.result) +
            ", selected app: " + outcome.app);
        if (label) {
            label->text = outcome.message;
        }
    };
}

}  // namespace

void ShareScreen::Update() {
    if (!textShareResult) {
        return;
    }
    const double now = Time().time;
    // A change of text restarts the clock, whoever made it. The same message written again while
    // still shown does not, so it goes blank four seconds after it was first seen.
    if (textShareResult->text != shownMessage_) {
        shownMessage_ = textShareResult->text;
        shownSince_ = now;
    } else if (!shownMessage_.empty() && now - shownSince_ >= kMessageSeconds) {
        textShareResult->text.clear();
        // Forgotten along with the label, so the same message coming later counts as new and gets
        // its full time.
        shownMessage_.clear();
    }
}

const std::string& ShareScreen::GameLink() const {
    return platform == DevicePlatform::iphone ? urlGameIOS : urlGameAndroid;
}

void ShareScreen::ShareScreenshot() {
    StartCoroutine(TakeScreenshotAndShare());
}

void ShareScreen::ShareThisGame() {
    StartCoroutine(IEShareThisGame());
}

Routine ShareScreen::TakeScreenshotAndShare() {
    co_await EndOfFrame{};
    Services& s = services();
    // Without a capture function or a temporary folder the sheet does not open and the label keeps
    // its text; a failed capture below ends the same way.
    if (!s.captureScreen || s.folders.temporary.empty()) {
        Log("no screen to take a picture of");
        co_return;
    }
    const auto file = s.folders.temporary / "shared img.png";
    std::string error;
    if (!s.captureScreen(file, error)) {
        Log("the picture of the screen could not be made: " + error);
        co_return;
    }
    ShareRequest request;
    request.file = file;
    request.subject = subject;
    request.title = subject;
    s.shareSheet->Show(request, Report(textShareResult));
}

Routine ShareScreen::IEShareThisGame() {
    co_await EndOfFrame{};
    ShareRequest request;
    request.subject = subject;
    request.text = descriptions;
    request.link = GameLink();
    shareSheet().Show(request, Report(textShareResult));
}

void ShareScreen::AskToShareThisGame() {
    if (!gate) {
        return;
    }
    AskForGrownUp(
        *gate, *this, [this] { ShareThisGame(); }, panelWrongAnswer);
}

}  // namespace zalvoria
