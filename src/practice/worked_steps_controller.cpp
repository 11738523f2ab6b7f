/*
 * Shows the working of a question in a panel, in one of two modes. The example mode works a
 * similar line and lets the child page through its steps; the other mode works the child's own
 * question and takes the keypad through `keyCatcher`. There, keys go to TakeKey, which compares
 * them with what the step expects, and AskNext moves on until Finish solves the question. Update
 * watches for a new or solved question and closes the panel. The mode, the solution and the step
 * index belong together: Close comes before each new start, and Open before the new solution is
 * stored.
 */
#include "practice/worked_steps_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/language.h"
#include "platform/services/number_words.h"
#include "practice/gameplay_controller.h"
#include "practice/steps/same_shape.h"
#include "practice/typed_answer.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {

namespace {

// The search goes on after the text just put in, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: it would be found at every place and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The line as a school book prints it, without its answer: "345 + 278", "802 − 457".
std::string QuestionOf(const std::string& line) {
    // Without " = " the search gives npos, and the whole line is kept.
    std::string text = line.substr(0, line.rfind(" = "));
    // Only a sign with a space on both sides is changed; a hyphen that touches a digit stays as it
    // is.
    ReplaceAll(text, " - ", " \u2212 ");
    ReplaceAll(text, " x ", " \u00d7 ");
    return text;
}

// Breaks `text` into lines of at most `length` characters (code points), between words, and
// at every line feed it has.
std::string Wrapped(const std::string& text, int length) {
    std::string out;
    int lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            out += '\n';
            lineLength = 0;
            ++at;
            continue;
        }
        std::size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(at, end - at);
        int count = 0;
        // Continuation bytes are not counted, so a sign of two or three bytes is one character.
        for (unsigned char c : word) {
            count += (c & 0xC0) != 0x80 ? 1 : 0;
        }
        // The 1 is the space before the word. At a length of 8, "one two" takes 7, and "three"
        // would make 13, so it starts a new line. A word longer than the length is not split but
        // gets a line to itself.
        if (lineLength > 0 && lineLength + 1 + count > length) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += count;
        // The space is used up here, but a line feed is left for the top of the loop, which breaks
        // the line.
        at = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    return out;
}

// A step's sentence as a voice reads it: its signs by their names, its numbers in words.
std::string SpokenStep(std::string text) {
    // The names put in below are English, so a text in another language goes to the voice with its
    // signs as they are.
    if (CurrentLanguage().code != kEnglish) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return VoiceLine(text);
    }
    ReplaceAll(text, " \u2212 ", " minus ");
    ReplaceAll(text, " \u00d7 ", " times ");
    ReplaceAll(text, " \u00f7 ", " divided by ");
    ReplaceAll(text, " + ", " plus ");
    ReplaceAll(text, " = ", " is ");
    std::replace(text.begin(), text.end(), '\n', ' ');
    return SpokenSentence(text);
}

}  // namespace

void WorkedStepsController::Start() {
    if (panelSteps) {
        panelSteps->SetActive(false);
    }
    if (btnShowMeHow) {
        btnShowMeHow->SetActive(false);
    }
}

void WorkedStepsController::OnDestroy() {
    // The key catcher holds a pointer to this object, so it must not outlive it.
    if (mode_ != Mode::none && gameplay) {
        gameplay->keyCatcher = nullptr;
    }
}

void WorkedStepsController::Update() {
    if (!gameplay) {
        return;
    }
    GameplayController& c = *gameplay;
    // Another question (or the same line shown again after it was solved): whatever the board
    // showed belongs to the one before.
    const bool shownAgain = wasSolved_ && !c.solved();
    wasSolved_ = c.solved();
    if (c.questionFull != question_ || shownAgain) {
        Close();
        question_ = c.questionFull;
        // Worked out once for each question shown, not on every update; a line without a written
        // working is not offered at all.
        offered_ = !c.answerProblem() && !c.autoplayTesting &&
                   WorkLine(question_, c.operators).has_value();
        if (offered_ && preferences().GetInt(prefNameStepByStep) != 0) {
            StepByStep();
        }
    }
    if (c.solved() && mode_ == Mode::example) {
        Close();
    }
    // Finish moves `step_` past the last step before it solves the question, so a working the
    // child completed fails this test and stays on the board until the next question.
    if (c.solved() && mode_ == Mode::ownQuestion && step_ >= 0 && solution_ &&
        step_ < int(solution_->steps.size())) {
        // Answered some other way (the help bought it) while the working was under way.
        Close();
    }
    if (btnShowMeHow) {
        const bool show = offered_ && !c.solved() && c.wrongTries() > 0 && mode_ == Mode::none;
        // Acts only on a change; otherwise the animation would start again on every update.
        if (btnShowMeHow->activeSelf() != show) {
            btnShowMeHow->SetActive(show);
            if (show) {
                engine().tweens().Restart(*btnShowMeHow, "appear");
            }
        }
    }
}

void WorkedStepsController::Open(Mode mode) {
    mode_ = mode;
    if (gameplay) {
        gameplay->NoteWorkedSteps();
    }
    if (panelSteps) {
        panelSteps->SetActive(true);
        engine().tweens().Restart(*panelSteps, "move in");
    }
    const bool example = mode == Mode::example;
    // The four buttons page through or leave an example, so they are hidden for the child's own
    // question. Those the scene lacks are null in the list and are skipped.
    for (GameObject* o :
         {btnNext ? &btnNext->gameObject() : nullptr, btnBack ? &btnBack->gameObject() : nullptr,
          btnAgain ? btnAgain.get() : nullptr, btnStepByStep ? btnStepByStep.get() : nullptr}) {
        if (o != nullptr) {
            o->SetActive(example);
        }
    }
    if (textTyped) {
        textTyped->text.clear();
        textTyped->gameObject().SetActive(mode == Mode::ownQuestion);
    }
}

void WorkedStepsController::Close() {
    // With nothing open this does nothing, so callers need not check first. `step_` keeps its old
    // value, and whoever opens the panel next must set it.
    if (mode_ == Mode::none) {
        return;
    }
    mode_ = Mode::none;
    solution_.reset();
    typed_.clear();
    if (gameplay) {
        gameplay->keyCatcher = nullptr;
    }
    DestroyChildren({&parentDrawing});
    if (panelSteps) {
        panelSteps->SetActive(false);
    }
}

void WorkedStepsController::ShowMeHow() {
    if (!gameplay || !offered_ || gameplay->solved()) {
        return;
    }
    Close();
    const auto line = MakeSameShapeLine(gameplay->questionFull, gameplay->operators, random());
    std::optional<WorkedSolution> worked;
    if (line) {
        worked = WorkLine(*line, gameplay->operators);
    }
    // Both a line that could not be made and one that has no working end here, with the panel
    // closed.
    if (!worked) {
        Log("no worked example for " + gameplay->questionFull);
        return;
    }
    exampleLine_ = *line;
    Log("worked example: " + exampleLine_);
    Open(Mode::example);
    // Stored only now because Close, called above, empties `solution_`.
    solution_ = std::move(worked);
    step_ = 0;
    if (textTitle) {
        textTitle->text =
            Fill(T("How to work {question}"), {{"question", QuestionOf(exampleLine_)}});
    }
    ShowExampleStep();
}

void WorkedStepsController::ShowExampleStep() {
    if (!solution_) {
        return;
    }
    // `step_` must be a valid index here; NextStep and BackStep check the bounds before they move
    // it.
    const WorkedStep& s = solution_->steps[std::size_t(step_)];
    Draw(s.board);
    Say(s.say);
    const int last = int(solution_->steps.size()) - 1;
    if (btnBack) {
        btnBack->interactable = step_ > 0;
    }
    if (btnNext) {
        btnNext->interactable = step_ < last;
    }
}

void WorkedStepsController::NextStep() {
    if (mode_ == Mode::example && solution_ && step_ + 1 < int(solution_->steps.size())) {
        ++step_;
        ShowExampleStep();
    }
}

void WorkedStepsController::BackStep() {
    if (mode_ == Mode::example && step_ > 0) {
        --step_;
        ShowExampleStep();
    }
}

void WorkedStepsController::Again() {
    if (mode_ == Mode::example) {
        step_ = 0;
        ShowExampleStep();
    }
}

void WorkedStepsController::BackToMyQuestion() {
    Close();
}

void WorkedStepsController::StepByStep() {
    if (!gameplay || !offered_ || gameplay->solved()) {
        return;
    }
    // Worked out before Close, so that a failure leaves whatever is open as it was.
    auto worked = WorkLine(gameplay->questionFull, gameplay->operators);
    if (!worked) {
        return;
    }
    Close();
    Open(Mode::ownQuestion);
    solution_ = std::move(worked);
    Log("step by step: " + QuestionOf(gameplay->questionFull));
    if (textTitle) {
        textTitle->text = "Your question, step by step";
    }
    // What was typed before is not this working's; the keypad's digits come here now.
    gameplay->Erase();
    gameplay->keyCatcher = [this](const std::string& key) { return TakeKey(key); };
    step_ = 0;
    // The title says what this is; the board starts with what it does by itself, then asks.
    AskNext({});
}

void WorkedStepsController::AskNext(std::string before) {
    const std::vector<WorkedStep>& steps = solution_->steps;
    // The search starts after the current step, so the first step of a solution is neither asked
    // nor said.
    int k = step_ + 1;
    // What the board does by itself (a borrow, the point, a digit brought down) is said: the
    // last two of such steps, which lead to the one asked.
    std::vector<std::string> said;
    while (k < int(steps.size()) && steps[std::size_t(k)].expect.empty()) {
        // The very last step is left out because Finish says it.
        if (k + 1 < int(steps.size())) {
            said.push_back(steps[std::size_t(k)].say);
        }
        ++k;
    }
    // With four sentences collected the loop starts at index 2; with one or two it starts at 0.
    for (std::size_t i = said.size() > 2 ? said.size() - 2 : 0; i < said.size(); ++i) {
        before += said[i] + " ";
    }
    typed_.clear();
    // Nothing is left to ask. `before` is dropped, since Finish has a sentence of its own.
    if (k >= int(steps.size())) {
        step_ = int(steps.size()) - 1;
        Finish();
        return;
    }
    // Set before ShowTyped, which reads the asked step from it.
    step_ = k;
    const WorkedStep& asked = steps[std::size_t(k)];
    Log("step by step asks: " + asked.loggedHint);
    ShowTyped(false);
    Say(before.empty() ? asked.hint : before + "\n" + asked.hint);
}

// The asked step's board with the digits it writes left empty, and what the child has typed
// in their places so far.
void WorkedStepsController::ShowTyped(bool wrong) {
    const WorkedStep& asked = solution_->steps[std::size_t(step_)];
    // A copy, because the solution's own board must keep its digits for later calls.
    StepBoard board = asked.board;
    std::size_t next = 0;
    for (StepRow& row : board.rows) {
        for (StepCell& cell : row.cells) {
            if (!cell.fresh) {
                continue;
            }
            // A carry this step writes comes with its digit.
            cell.above.clear();
            if (cell.digit == 0) {
                continue;
            }
            // `next` counts the fresh digits row by row, from left to right, and typed characters
            // fill them in that order. With two such cells and "1" typed, the first shows 1 and
            // the second is emptied.
            if (next < typed_.size()) {
                cell.digit = typed_[next];
                // Only the last character can be wrong: the ones before it were accepted as the
                // start of the expected text.
                cell.wrong = wrong && next + 1 == typed_.size();
            } else {
                cell.digit = 0;
                cell.fresh = false;
            }
            ++next;
        }
    }
    Draw(board);
    if (textTyped) {
        textTyped->text = typed_;
        textTyped->color = wrong ? colorWrong : colorFresh;
    }
}

bool WorkedStepsController::TakeKey(const std::string& key) {
    // False means that the key was not taken here. After Finish `step_` equals the number of
    // steps, which also ends up here.
    if (mode_ != Mode::ownQuestion || !solution_ || step_ >= int(solution_->steps.size())) {
        return false;
    }
    const WorkedStep& asked = solution_->steps[std::size_t(step_)];
    if (asked.expect.empty()) {
        return true;
    }
    if (key == "Backspace") {
        if (!typed_.empty()) {
            typed_.pop_back();
        }
        ShowTyped(false);
        return true;
    }
    // Any other key is taken without effect, so it does not reach the usual typing during a
    // working.
    if (key.size() != 1 || key[0] < '0' || key[0] > '9') {
        return true;
    }
    typed_ += key;
    // Checked at every key, not only at full length. With "56" expected, "5" passes and waits for
    // more, while "57" is wrong at once.
    if (!asked.expect.starts_with(typed_)) {
        // Marked at once; the next key takes its place.
        Log("step by step: " + key + " is not it");
        ShowTyped(true);
        Say(Fill(T("Not quite. {hint}"), {{"hint", asked.hint}}));
        // Removed only after it was drawn, so the wrong digit stays visible while `typed_` is
        // again a correct start: "57" goes back to "5".
        typed_.pop_back();
        return true;
    }
    if (typed_ != asked.expect) {
        ShowTyped(false);
        return true;
    }
    AskNext(T("Yes!") + " ");
    return true;
}

void WorkedStepsController::Finish() {
    const WorkedStep& last = solution_->steps.back();
    Draw(last.board);
    Say(Fill(T("{step} Well done!"), {{"step", last.say}}));
    if (textTyped) {
        textTyped->text.clear();
    }
    Log("step by step done");
    gameplay->keyCatcher = nullptr;
    // The working is the child's answer: the verdict and every reward of a typed one.
    step_ = int(solution_->steps.size());
    gameplay->SolveQuestion();
}

void WorkedStepsController::Say(const std::string& text) {
    // Without the label nothing is read aloud either.
    if (!textSay) {
        return;
    }
    // Read as the verdict is, for a child who cannot read it yet.
    ReadAloud(SpokenStep(text));
    // More lines than the label's room holds at its size: smaller, and so more to a line.
    if (saySize_ <= 0) {
        saySize_ = textSay->fontSize;
    }
    const float room = textSay->gameObject().size.y;
    float size = saySize_;
    std::string lines;
    while (true) {
        // Smaller letters leave room for more of them: 40 characters at size 30 become 50 at size
        // 24. The floor of 8 keeps very large letters from giving a line of almost nothing.
        lines = Wrapped(text, std::max(8, int(float(sayLineLength) * sayLineSize / size)));
        const auto count = float(std::count(lines.begin(), lines.end(), '\n') + 1);
        // Stops when the lines fit, when the label has no height to measure against, or at half
        // the first size, where the text is shown even if it is still too tall.
        if (room <= 0 || count * size * sayLineHeight <= room || size <= saySize_ * 0.5f) {
            break;
        }
        size -= 2;
    }
    textSay->fontSize = size;
    textSay->text = lines;
}

void WorkedStepsController::Draw(const StepBoard& board) {
    if (!parentDrawing) {
        return;
    }
    // Each call draws the whole board anew, so nothing of the step before is left. The lit column
    // is made first and the strokes last, with the digits between them in child order.
    DestroyChildren({&parentDrawing});
    GameObject& holder = *parentDrawing;
    const StepLayout layout = LayOutStep(board, style);
    auto box = [&](const PlacedBox& b, Color color) {
        GameObject& o = prefabBox.Instantiate(&holder, b.at);
        o.size = b.size;
        if (auto* sprite = o.GetComponent<SpriteRenderer>()) {
            sprite->color = color;
            sprite->cornerRadius = std::min(b.size.x, b.size.y) / 4;
        }
    };
    if (layout.lit) {
        box(layout.litColumn, colorLit);
    }
    for (const PlacedBox& rule : layout.rules) {
        box(rule, colorInk);
    }
    if (!layout.bracket.empty() && prefabLine) {
        // Placed at the holder's origin, so the layout's points can be used as they are.
        GameObject& o = prefabLine.Instantiate(&holder, {0, 0});
        if (auto* line = o.GetComponent<LineRenderer>()) {
            line->points = layout.bracket;
            line->width = layout.bracketWidth;
            line->color = colorInk;
        }
    }
    for (const PlacedGlyph& g : layout.glyphs) {
        GameObject& o = prefabText.Instantiate(&holder, g.at);
        // One digit at size 100 gets a box 110 wide and 120 high.
        o.size = {g.size * 0.9f * float(g.text.size()) + g.size * 0.2f, g.size * 1.2f};
        if (auto* label = o.GetComponent<TextLabel>()) {
            label->text = g.text;
            label->fontSize = g.size;
            // Marks stay ink: small, they need its contrast on the lit column too.
            Color color = colorInk;
            // The order of the tests decides: a sign keeps its colour in any state, and wrong
            // comes before fresh because a digit typed wrong is both.
            if (g.role == GlyphRole::mark) {
                color = colorInk;
            } else if (g.role == GlyphRole::sign) {
                color = colorSign;
            } else if (g.wrong) {
                color = colorWrong;
            } else if (g.crossed) {
                color = colorCrossed;
            } else if (g.fresh) {
                color = colorFresh;
            }
            label->color = color;
        }
    }
    for (const PlacedBox& stroke : layout.crossings) {
        box(stroke, colorCrossed);
    }
}

}  // namespace zalvoria
