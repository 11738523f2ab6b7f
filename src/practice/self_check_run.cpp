#include "practice/self_check_run.h"

#include <ostream>

#include "platform/engine/engine.h"
#include "practice/gameplay_controller.h"

namespace zalvoria {

namespace {
// Ten frames a second: every wait of the practice is a whole number of tenths, so the run goes
// through the same steps as at sixty frames a second, in a sixth of the frames.
constexpr float kStep = 0.1f;
}  // namespace

int RunSelfCheck(Engine& engine, const std::string& setName, std::ostream& out, std::ostream& err) {
    // The scene's start step runs on the first frame.
    engine.Tick(kStep);
    if (!GameplayController::instance || !GameplayController::instance->attached()) {
        err << "error: " << setName << ": there is no practice to check\n";
        return 2;
    }
    const GameplayController& practice = *GameplayController::instance;
    if (!practice.setProblem.empty()) {
        err << "error: " << practice.setProblem << "\n";
        return 2;
    }

    // A question takes under 4 seconds of game time (its drawing, the verdict's panel, the
    // move); 10 means it is stuck.
    constexpr int kFramesPerQuestion = 100;
    std::size_t written = 0;
    int lastChecked = practice.selfCheck().checked;
    int framesOnThisQuestion = 0;
    while (true) {
        const auto& report = practice.selfCheck();
        for (; written < report.findings.size(); ++written) {
            out << setName << ": " << report.findings[written] << "\n";
        }
        if (report.finished) {
            break;
        }
        if (report.checked != lastChecked) {
            lastChecked = report.checked;
            framesOnThisQuestion = 0;
        }
        if (framesOnThisQuestion > kFramesPerQuestion || engine.quitRequested()) {
            out.flush();
            err << "error: " << setName << ": the self-check stopped moving at question "
                << practice.currentQuestionIndex + 1 << "\n";
            return 2;
        }
        engine.Tick(kStep);
        ++framesOnThisQuestion;
    }
    const std::size_t slots = practice.expressions.size();
    const std::size_t found = practice.selfCheck().findings.size();
    out << setName << ": " << slots << (slots == 1 ? " question, " : " questions, ")
        << (found == 0 ? std::string("all right") : std::to_string(found) + " wrong or unplayable")
        << "\n";
    out.flush();
    return found == 0 ? 0 : 1;
}

}  // namespace zalvoria
