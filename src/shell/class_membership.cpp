/*
 * Joins and leaves a class on the server from the settings screen and shows which class the game
 * is in. The name in the preferences decides what is shown; Show reads it again after each change.
 * Join and Leave first check what they can locally, then wait for the grown-up's answer, then call
 * the server, and the kept state changes only once the server has agreed. Answers may arrive after
 * the screen has gone, so the class state is updated first and the labels only if the screen is
 * still there.
 */
#include "shell/class_membership.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "outreach/parent_gate.h"
#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {

// The code as typed, without the spaces and dashes a grown-up may copy with it.
std::string TypedCode(const std::string& text) {
    // Only spaces and dashes go: "AB-12 cd" becomes "AB12cd", with its letters' case kept. A text
    // of nothing else becomes empty, which Join treats as no code typed.
    std::string code;
    std::copy_if(text.begin(), text.end(), std::back_inserter(code),
                 [](char c) { return c != ' ' && c != '-'; });
    return code;
}

std::string FailureLine(const BackendError& error) {
    // Tested before the general refusal further down, which would otherwise take this case too and
    // show the server's raw report.
    if (error.kind == BackendError::Kind::final && error.report.find("Code") != std::string::npos) {
        return "No class has this code.";
    }
    if (error.kind == BackendError::Kind::throttled) {
        return "Too many tries. Please wait a little.";
    }
    if (error.kind == BackendError::Kind::final) {
        // Shows the first line of the report alone; with no line break, find gives npos and substr
        // takes the whole text.
        return "The server said no: " + error.report.substr(0, error.report.find('\n'));
    }
    return "Cannot reach the server. Try again later.";
}

}  // namespace

std::string ClassMembership::ClassName() {
    return ClassOutbox::ClassName();
}

void ClassMembership::Start() {
    // Shown before asking, so the kept name appears at once and stays if the server does not
    // answer.
    Show();
    // A joined game asks whether it is still in the class: the teacher may have removed the
    // child, or renamed the class. A game in no class asks nothing.
    if (ClassName().empty() || !backend().IsLoggedIn()) {
        return;
    }
    // Held weakly: the class name and the outbox are updated whatever became of the screen, and
    // only the redraw needs it.
    std::weak_ptr<Component> self = weak_from_this();
    backend().GetClassStatus(
        [self](const std::optional<std::string>& className) {
            if (className) {
                // Renamed by the teacher: the same class, so what waits still goes to it.
                preferences().SetString(kClassNameKey, *className);
                ClassOutbox::SendWaiting();
            } else {
                // Forgets the kept lessons too.
                ClassOutbox::Left();
            }
            auto held = self.lock();
            if (held && held->attached()) {
                static_cast<ClassMembership*>(held.get())->Show();
            }
        },
        {});
}

void ClassMembership::Show() {
    const std::string name = ClassName();
    // Each target is optional, so a screen may carry only some of them, such as just the class
    // name.
    if (goJoined) {
        goJoined->SetActive(!name.empty());
    }
    if (goNotJoined) {
        goNotJoined->SetActive(name.empty());
    }
    if (textClass) {
        textClass->text = name.empty() ? "In no class" : "Class: " + name;
    }
}

void ClassMembership::Say(const std::string& line) {
    if (textStatus) {
        textStatus->text = line;
    }
}

// Tells the player why nothing happens, so a caller can simply return on false.
bool ClassMembership::CanReachServer() {
    if (!backend().IsLoggedIn()) {
        Say("Not connected to the server. Try again later.");
        return false;
    }
    return true;
}

void ClassMembership::Join() {
    // A screen without the input field is treated like an empty one.
    const std::string code = inputCode ? TypedCode(inputCode->text) : std::string();
    if (code.empty()) {
        Say("Type the class's code first.");
        return;
    }
    const std::string name = preferences().GetString("Player Username");
    if (name.empty()) {
        Say("Choose your name on the leaderboard first.");
        return;
    }
    // The connection is checked before the gate opens, so a grown-up is not asked a question whose
    // answer could lead nowhere.
    if (!CanReachServer() || !gate) {
        return;
    }
    auto live = LiveHandle(*this);
    // The code and name are copied in as they were when Join was pressed; typing in the field
    // while the gate is up does not change what is sent.
    AskForGrownUp(
        *gate, *this,
        [this, live, code, name] {
            // Said ahead of the call, so that the line with the outcome replaces this one and not
            // the reverse.
            Say("Joining...");
            try {
                backend().JoinClass(
                    code, name,
                    [live](const std::string& className) {
                        // Kept even when the screen has gone: the server has the child now.
                        ClassOutbox::Joined(className);
                        Log("joined the class " + className);
                        if (ClassMembership* screen = live()) {
                            screen->Say("You are in the class " + className + ".");
                            screen->Show();
                        }
                    },
                    [live](const BackendError& error) {
                        if (ClassMembership* screen = live()) {
                            screen->Say(FailureLine(error));
                        }
                    });
            } catch (const NotLoggedInError&) {
                // The login checked before the gate may have ended while the question was being
                // answered, so the call can still throw here.
                Say("Not connected to the server. Try again later.");
            }
        },
        panelWrongAnswer);
}

void ClassMembership::Leave() {
    if (!CanReachServer() || !gate) {
        return;
    }
    auto live = LiveHandle(*this);
    AskForGrownUp(
        *gate, *this,
        [this, live] {
            Say("Leaving...");
            try {
                backend().LeaveClass(
                    [live] {
                        // The class is forgotten only on the server's yes. After a failure the
                        // game still counts as joined, matching the server, and Leave can be tried
                        // again.
                        ClassOutbox::Left();
                        Log("left the class");
                        if (ClassMembership* screen = live()) {
                            screen->Say("You left the class.");
                            screen->Show();
                        }
                    },
                    [live](const BackendError& error) {
                        if (ClassMembership* screen = live()) {
                            screen->Say(FailureLine(error));
                        }
                    });
            } catch (const NotLoggedInError&) {
                Say("Not connected to the server. Try again later.");
            }
        },
        panelWrongAnswer);
}

}  // namespace zalvoria
