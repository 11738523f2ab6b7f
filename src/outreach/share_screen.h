#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/services/device_platform.h"

namespace zalvoria {

class GameObject;
class ParentGate;
struct ShareOutcome;
struct TextLabel;

// Shares a picture of the screen or an invitation to the game through the platform's share
// sheet. Each share waits for the end of the frame, so the picture shows the screen as drawn.
//
// The picture is written to "shared img.png" in the temporary folder, replacing the one before.
// When the sheet closes, one debug line says how it went ("Share result: Shared, selected app:
// Clipboard") and `textShareResult`, when there is one, tells the player where the share went
// for kMessageSeconds, then goes blank.
class ShareScreen final : public Behaviour {
public:
    static constexpr float kMessageSeconds = 4.0f;

    std::string urlGameAndroid;  // the store links sent with the invitation
    std::string urlGameIOS;
    std::string subject = "Zalvoria";
    std::string descriptions =
        "Banyaknya soalan Hasil Tolak untuk dijadikan latihan. Jom download aplikasi ini untuk "
        "anak-anak di ";
    Ref<TextLabel> textShareResult;  // optional
    DevicePlatform platform = RunningPlatform();
    // The grown-ups' gate an invitation passes, and what a wrong answer shows (optional).
    Ref<ParentGate> gate;
    Ref<GameObject> panelWrongAnswer;

    void ShareScreenshot();
    void ShareThisGame();
    // The invitation button's call: asks the gate, and only its right answer shares the game
    // (the invitation carries a store link). Without a gate nothing is shared.
    void AskToShareThisGame();

    // The invitation's link on this device: the iPhone store's on an iPhone, else Android's.
    const std::string& GameLink() const;

    void Update() override;

private:
    std::string shownMessage_;
    double shownSince_ = 0;
    Routine TakeScreenshotAndShare();
    Routine IEShareThisGame();
};

}  // namespace zalvoria
