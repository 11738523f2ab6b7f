/*
 * Runs a question panel together with a wait that outlives it. Ask keeps the two callbacks and
 * either draws a question through AskNow or, while the wait runs, shows the time left until Update
 * finds it over. Answer uses up the callbacks, records or clears the misses and hides the panel
 * before calling back. The wait sits in one GateLock shared by all gates and mirrored in the
 * preferences, while the question and its callbacks belong to each gate.
 */
#include "outreach/parent_gate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/instance_slot.h"
#include "platform/engine/services.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

std::vector<GateQuestion> ParentGate::GrownUpQuestions() {
    return {
        {"Which of these do you show at the border to enter another country?",
         "A passport",
         {"A report card", "A colouring book", "A swimming badge"}},
        {"Which of these is a loan for buying a house?",
         "A mortgage",
         {"A sandcastle", "A lullaby", "A seesaw"}},
        {"Which of these do you sign to rent a flat?",
         "A tenancy agreement",
         {"A birthday card", "A drawing", "A spelling test"}},
        {"Which of these is taken from a salary by the government?",
         "Income tax",
         {"Pocket money", "A lunch box", "Sticker points"}},
        {"Which of these do you need before you may drive a car?",
         "A driving licence",
         {"A bicycle bell", "A sticker album", "A school badge"}},
        {"Which of these covers the cost if your home is damaged?",
         "Home insurance",
         {"A toy box", "A nursery rhyme", "A play tent"}},
    };
}

namespace {

// The gate's wait for the run: when it ends in game time, taken from the store at first use
// and forgotten when the engine shuts down.
struct GateLock {
    // A moment on the game clock. The store gets the seconds left instead, and Run() turns them
    // back into a moment.
    double endsAt = 0.0;
    double stored = 0.0;  // the seconds left as last stored

    static GateLock& Run() {
        static std::unique_ptr<GateLock> lock;
        if (!lock) {
            // The static registers the reset once, though Run() may build the lock again after a
            // reset.
            static const bool registered = [] {
                RegisterInstanceSlot([] { lock.reset(); });
                return true;
            }();
            (void)registered;
            lock = std::make_unique<GateLock>();
            const float left = preferences().GetFloat(ParentGate::kWaitKey);
            // A stored value that is not finite counts as the longest wait, as NaN would pass
            // through the clamp. Others are held to the range: 5000 becomes 600, -3 becomes 0.
            lock->stored = std::isfinite(left) ? std::clamp(double(left), 0.0, 600.0) : 600.0;
            lock->endsAt = Time().time + lock->stored;
        }
        return *lock;
    }

    // Reading the time left is also what moves the stored copy on; no timer does it.
    double Left() {
        const double left = std::max(0.0, endsAt - Time().time);
        // The store follows every few seconds, so a restart goes on about where it was (never
        // sooner).
        if (stored > 0.0 && (left == 0.0 || stored - left >= 5.0)) {
            // After 30 was stored, the next write comes at 25 or just below. At 0 the key is
            // deleted once, because `stored` is then 0 and the test above fails.
            stored = left;
            if (left == 0.0) {
                preferences().DeleteKey(ParentGate::kWaitKey);
            } else {
                preferences().SetFloat(ParentGate::kWaitKey, float(left));
            }
        }
        return left;
    }
};

}  // namespace

double ParentGate::WaitAfter(int misses) {
    // The longest wait equals the upper bound in GateLock::Run; a longer one here would be cut to
    // 600 on loading.
    return misses <= 1 ? 30.0 : misses == 2 ? 120.0 : 600.0;
}

double ParentGate::WaitLeft() {
    return GateLock::Run().Left();
}

std::string ParentGate::WaitText(double seconds) {
    // Rounded up, so 0.2 seconds left still reads as 1 second, and 89.5 becomes 90, which gives 1
    // minute 30 seconds.
    const int whole = int(std::ceil(seconds));
    const int minutes = whole / 60;
    const int rest = whole % 60;
    const auto unit = [](int n, const char* one) {
        return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
    };
    std::string text = "Please wait ";
    if (minutes > 0) {
        text += unit(minutes, "minute");
    }
    // Whole minutes drop the seconds, but a text without minutes keeps them: 120 gives "2
    // minutes", 0 gives "0 seconds".
    if (rest > 0 || minutes == 0) {
        text += (minutes > 0 ? " " : "") + unit(rest, "second");
    }
    return text + ", then try again.";
}

void ParentGate::ShowAnswers(bool shown) {
    for (const Ref<GameObject>& answer : goAnswers) {
        if (answer) {
            answer->SetActive(shown);
        }
    }
}

void ParentGate::Ask(std::function<void()> onCorrect, std::function<void()> onWrong) {
    if (questions.empty() || textAnswers.empty()) {
        return;
    }
    onCorrect_ = std::move(onCorrect);
    onWrong_ = std::move(onWrong);
    // Makes Answer ignore taps until AskNow has drawn a question.
    correct_ = -1;
    waiting_ = WaitLeft() > 0.0;
    if (waiting_) {
        ShowAnswers(false);
        // The labels are blanked as well, since `goAnswers` may be empty and the buttons then stay
        // in view.
        for (const Ref<TextLabel>& label : textAnswers) {
            if (label) {
                label->text.clear();
            }
        }
        if (textQuestion) {
            textQuestion->text = WaitText(WaitLeft());
        }
        // The callbacks stay held, so the question that Update brings later still answers this
        // request.
        gameObject().SetActive(true);
        return;
    }
    AskNow();
}

void ParentGate::AskNow() {
    waiting_ = false;
    ShowAnswers(true);
    const auto slots = static_cast<int>(textAnswers.size());
    // Never the question of the last time: a new one each time.
    const int count = int(questions.size());
    // Draws from one value fewer and shifts those from the last question up by one. With 6
    // questions and the last being 2, draws 0 to 4 become 0, 1, 3, 4, 5. A single question has to
    // repeat.
    int drawn = random().Range(0, count > 1 && lastQuestion_ >= 0 ? count - 1 : count);
    if (count > 1 && lastQuestion_ >= 0 && drawn >= lastQuestion_) {
        ++drawn;
    }
    lastQuestion_ = drawn;
    const GateQuestion& q = questions[std::size_t(drawn)];
    correct_ = random().Range(0, slots);
    if (textQuestion) {
        textQuestion->text = q.prompt;
    }
    // Wrong answers fill the other labels in their listed order; labels beyond them are left
    // blank.
    std::size_t nextWrong = 0;
    for (int i = 0; i < slots; ++i) {
        const Ref<TextLabel>& label = textAnswers[std::size_t(i)];
        if (!label) {
            continue;
        }
        if (i == correct_) {
            label->text = q.answer;
        } else {
            label->text = nextWrong < q.wrong.size() ? q.wrong[nextWrong++] : std::string();
        }
    }
    gameObject().SetActive(true);
}

void ParentGate::Update() {
    if (!waiting_) {
        return;
    }
    const double left = WaitLeft();
    if (left > 0.0) {
        if (textQuestion) {
            textQuestion->text = WaitText(left);
        }
        return;
    }
    AskNow();
}

void ParentGate::Answer(int index) {
    // Before a question, during the wait and after an answer, a tap is neither right nor a miss.
    if (correct_ < 0) {
        return;
    }
    const bool right = index == correct_;
    // Taken out, and the state cleared, before the call below, so a callback that asks this gate
    // again keeps its new question.
    auto run = right ? std::move(onCorrect_) : std::move(onWrong_);
    onCorrect_ = nullptr;
    onWrong_ = nullptr;
    correct_ = -1;
    PreferenceStore& store = preferences();
    if (right) {
        store.DeleteKey(kMissesKey);
    } else {
        // Closed for a while, longer after each wrong answer in a row; stored together.
        const int misses = store.GetInt(kMissesKey) + 1;
        const double wait = WaitAfter(misses);
        store.WriteTogether([&] {
            store.SetInt(kMissesKey, misses);
            store.SetFloat(kWaitKey, float(wait));
        });
        GateLock& lock = GateLock::Run();
        lock.endsAt = Time().time + wait;
        // The store already holds this wait, so Left() writes again only once five seconds have
        // passed.
        lock.stored = wait;
    }
    // Hidden before the callback runs; the other way round, a panel shown again by the callback
    // would be closed.
    if (attached()) {
        gameObject().SetActive(false);
    }
    if (run) {
        run();
    }
}

void ParentGate::Cancel() {
    onCorrect_ = nullptr;
    onWrong_ = nullptr;
    correct_ = -1;
    // Otherwise Update could still bring up the cancelled question. The wait itself runs on, and
    // no miss is counted.
    waiting_ = false;
    if (attached()) {
        gameObject().SetActive(false);
    }
}

void AskForGrownUp(ParentGate& gate, Component& owner, std::function<void()> onCorrect,
                   const Ref<GameObject>& wrongPanel) {
    // Held weakly, so a pending question does not keep its owner alive. Locking it in the callback
    // keeps the owner there while `onCorrect` runs, which matters for callbacks that capture the
    // owner's `this`.
    std::weak_ptr<Component> self = owner.weak_from_this();
    gate.Ask(
        [self, onCorrect = std::move(onCorrect)] {
            if (auto held = self.lock(); held && held->attached() && onCorrect) {
                onCorrect();
            }
        },
        [self, wrongPanel] {
            if (auto held = self.lock(); held && held->attached() && wrongPanel) {
                wrongPanel->SetActive(true);
            }
        });
}

}  // namespace zalvoria
