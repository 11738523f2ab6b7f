#include "scenes/practice_scene.h"

#include <string>

#include "platform/core/template.h"
#include "platform/core/world.h"
#include "practice/gameplay_controller.h"
#include "scenes/kit/kit.h"
#include "scenes/practice_reward_parts.h"
#include "scenes/practice_steps_parts.h"
#include "shell/game_sounds.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

namespace {

using kit::Box;

// Where everything stands, top to bottom, in canvas units.
// The question's number, level with the back button: at the largest text size its letters fill
// the header's height, and a low one ("Aufgabe", "Question") keeps above the help button.
constexpr Box kHeader = kit::Across(110, {900, 110});
// A long set name shrinks down to this before it shows only its end.
constexpr float kSetNameFloor = 28;
constexpr Box kBoard = kit::Across(640, {1000, 720});
// The column drawing hangs from this point of the board; its height is set per question.
constexpr Vec2 kExpressionAnchor{0, 135};
// The speaker key in the board's top left corner, clear of every drawing.
constexpr Box kReadQuestion{{-430, -290}, {100, 100}};
// The verdict fills the gap between the board and the answer box, so a low letter of it
// ("Ergebnis") is never under the box's rim.
constexpr Box kResult = kit::Across(1032, {900, 62});
constexpr Box kAnswerBox{{470, 1140}, {800, 150}};
constexpr Vec2 kTypedSize{760, 150};
constexpr Box kResultMark{{970, 1140}, {140, 140}};
// The keypad: 4 columns by 5 rows under the answer box.
constexpr kit::Grid kKeys{{36, 1236}, {237, 118}, {20, 16}};
// The completion panel rises over the keypad, so the solved question stays in sight.
constexpr Box kPanel = kit::Across(1562, {1040, 680});

// The question's cells.
constexpr float kRowHeight = 118.0f;
constexpr float kRuleHeight = 24.0f;
constexpr Box kColumnCell{{0, 0}, {900, kRowHeight}};
// The long division keeps the divisor left of the bracket, the dividend right of it and the
// answer above the dividend.
constexpr Box kDivisorCell{{-300, kRowHeight / 2 + 6}, {400, kRowHeight}};
constexpr Box kDividendCell{{270, kRowHeight / 2 + 6}, {600, kRowHeight}};
constexpr Box kDivisionAnswerCell{{270, -kRowHeight / 2 - 6}, {600, kRowHeight}};
constexpr Vec2 kSignCell{120, kRowHeight};
constexpr Vec2 kRule{600, kRuleHeight};
constexpr float kBracketWidth = 16;
constexpr Vec2 kOneLineCell{960, 200};
// The column drawing keeps clear of the board's rim, however many operands a line has.
constexpr Vec2 kColumnRoom{kBoard.size.x - 80, kBoard.size.y - 80};

constexpr kit::TextStyle kDigits{kit::type::digits, kit::colour::ink, TextAlign::right};
constexpr kit::TextStyle kAnswerDigits{kit::type::digits, kit::colour::answer, TextAlign::right};

// The completion panel's pieces, in the panel's units.
// The middle of the completion panel holds the rewards (practice_reward_parts).
constexpr Box kStar{{0, -272}, {96, 96}};
constexpr Box kWellDone{{0, -175}, {900, 90}};
constexpr Box kNext{{0, 252}, {560, 130}};
// The self-checking run's report, and the notes of a slot or a set that cannot be played.
constexpr Box kCheckTitle{{0, -180}, {960, 90}};
constexpr Box kCheckReport{{0, 40}, {960, 200}};
constexpr Box kSetReason{{0, 60}, {960, 300}};

constexpr kit::CardLook kCompleteLook{kit::colour::card, kit::colour::go, kit::kPanelEdge,
                                      kit::radius::board};
constexpr kit::CardLook kSelfCheckLook{kit::colour::note, kit::colour::sign, kit::kPanelEdge,
                                       kit::radius::board};

// The question board and the templates of the cells the controller draws in it.
void BuildBoard(World& w, GameObject& canvas, GameplayController& c) {
    GameObject& board = kit::MakeCard(w, &canvas, "Board", kBoard, kit::look::board);
    GameObject& anchor = kit::Place(w, &board, "Expression Anchor", kExpressionAnchor);
    GameObject& expression = kit::Place(w, &anchor, "Expression", Vec2{0, -kExpressionAnchor.y});
    c.parentExpression = Ref<GameObject>(expression);
    kit::MakeButton(w, &board, "Read Question", kReadQuestion, "", kit::look::speakerKey,
                    [&c] { c.ReadQuestion(); }, {"", true, "read the question"});
    c.parentQuestion = Ref<GameObject>(kit::Place(w, &expression, "Question", kit::kOrigin));
    c.parentOperator = Ref<GameObject>(kit::Place(w, &expression, "Operator", kit::kOrigin));
    c.parentAnswerDivide =
        Ref<GameObject>(kit::Place(w, &expression, "Answer Divide", kit::kOrigin));
    GameObject& horizontal = kit::Place(w, &board, "Expression Horizontal", kit::kOrigin);
    c.parentExpressionHorizontal = Ref<GameObject>(horizontal);
    c.parentQuestionHorizontal =
        Ref<GameObject>(kit::Place(w, &horizontal, "Question Horizontal", kit::kOrigin));
    horizontal.SetActive(false);

    // Column cells are right-aligned in a wide area and lined up by the controller.
    c.prefabTextOperand = kit::MakeTextCellTemplate(w, "Operand", kColumnCell, kDigits);
    c.prefabTextAnswer = kit::MakeTextCellTemplate(w, "Answer", kColumnCell, kAnswerDigits);
    c.prefabTextOperandRightAlignment =
        kit::MakeTextCellTemplate(w, "Divisor", kDivisorCell, kDigits);
    c.prefabTextOperandLeftAlignment = kit::MakeTextCellTemplate(
        w, "Dividend", kDividendCell, {kit::type::digits, kit::colour::ink, TextAlign::left});
    c.prefabTextAnswerLeftAlignment =
        kit::MakeTextCellTemplate(w, "Answer", kDivisionAnswerCell,
                                  {kit::type::digits, kit::colour::answer, TextAlign::left});
    {
        Template sign = Template::Make(w, "Sign");
        sign.root().alpha = 0.0f;
        kit::AddAppear(sign.root());
        kit::MakeOperationSign(w, &sign.root(), "Text", {{0, 0}, kSignCell}, c.operators,
                               kit::kBoardSignStyle);
        c.prefabTextOperator = sign;
    }
    {
        Template bracket = Template::Make(w, "Division Sign");
        bracket.root().alpha = 0.0f;
        kit::AddAppear(bracket.root());
        auto& line = bracket.root().AddComponent<LineRenderer>();
        line.width = kBracketWidth;
        line.color = kit::colour::ink;
        c.prefabGoOperatorDivide = bracket;
    }
    {
        Template rule = Template::Make(w, "Rule");
        rule.root().size = kRule;
        rule.root().alpha = 0.0f;
        auto& bar = rule.root().AddComponent<SpriteRenderer>();
        bar.color = kit::colour::ink;
        bar.cornerRadius = kRuleHeight / 4;
        kit::AddAppear(rule.root());
        c.prefabEqualLine = rule;
    }
    c.prefabEmpty = Template::Make(w, "Spacer");
    // Still large text for WCAG: a line of a hard set that fits at this size stays on one line.
    c.oneLineMinFontSize = kit::type::large;
    c.columnRoom = kColumnRoom;
    {
        Template line = Template::Make(w, "Line");
        line.root().size = kOneLineCell;
        kit::AddLabel(line.root(), "",
                      {kit::type::line, kit::colour::ink, TextAlign::center, true, false})
            .groupDigits = true;
        c.prefabTextExpressionHorizontal = line;
    }
}

// The keypad: digits, the typing direction, erasing, and the tall check key on the right.
void BuildKeypad(World& w, GameObject& canvas, GameplayController& c) {
    constexpr kit::AnswerKeyPlaces kPlaces{{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, 4};
    kit::MakeAnswerKeypadFor(w, &canvas, kKeys, kPlaces, c);
}

void BuildPanels(World& w, GameObject& canvas, GameplayController& c) {
    GameObject& complete = kit::MakePanel(w, &canvas, "Panel Complete", kPanel, kCompleteLook);
    kit::MakePicture(w, &complete, "Star", kStar, "star");
    kit::MakeLabel(w, &complete, "Well Done", kWellDone, "Well done!",
                   {kit::type::heading, kit::colour::answer});
    kit::MakeButton(w, &complete, "Next", kNext, "Next \u2192", kit::look::goButton,
                    [&c] { c.NextQuestion(0.5f); }, {"Return", false});
    c.panelComplete = Ref<GameObject>(complete);

    GameObject& check = kit::MakePanel(w, &canvas, "Panel Self Check", kPanel, kSelfCheckLook);
    kit::MakeLabel(w, &check, "Title", kCheckTitle, "Self-check stopped",
                   {kit::type::subtitle, kit::colour::sign});
    c.textAutoPlayTesting = Ref<TextLabel>(
        kit::MakeLabel(w, &check, "Report", kCheckReport, "", {kit::type::body, kit::colour::ink}));
    c.panelAutoPlayTesting = Ref<GameObject>(check);

    // A slot whose answer cannot be given: say so and let the child go on.
    GameObject& cannotPlay =
        kit::MakePanel(w, &canvas, "Panel Cannot Play", kPanel, kSelfCheckLook);
    kit::MakeLabel(w, &cannotPlay, "Title", kCheckTitle, "This question cannot be played",
                   {kit::type::subtitle, kit::colour::ink});
    c.textCannotPlay = Ref<TextLabel>(kit::MakeLabel(w, &cannotPlay, "Reason", kCheckReport, "",
                                                     {kit::type::body, kit::colour::ink}));
    kit::MakeButton(w, &cannotPlay, "Next", kNext, "Next \u2192", kit::look::goButton,
                    [&c] { c.NextQuestion(0.5f); }, {"Return", false});
    c.panelCannotPlay = Ref<GameObject>(cannotPlay);

    // A set that could not be opened: why, naming the file.
    GameObject& setNote = kit::MakePanel(w, &canvas, "Panel Set Problem", kPanel, kSelfCheckLook);
    kit::MakeLabel(w, &setNote, "Title", kCheckTitle, "This question set cannot be opened",
                   {kit::type::subtitle, kit::colour::ink});
    c.textSetProblem = Ref<TextLabel>(
        kit::MakeLabel(w, &setNote, "Reason", kSetReason, "", {kit::type::body, kit::colour::ink}));
    c.panelSetProblem = Ref<GameObject>(setNote);
}

}  // namespace

std::string OperationFolder(Operators operators) {
    switch (operators) {
        case Operators::add:
            return "add";
        case Operators::minus:
            return "minus";
        case Operators::multiply:
            return "multiply";
        case Operators::divide:
            return "divide";
    }
    return "add";
}

std::string PracticeSceneName(Operators operators) {
    return "practice-" + OperationFolder(operators);
}

std::optional<Operators> PracticeSceneOperation(const std::string& sceneName) {
    for (const Operators op :
         {Operators::add, Operators::minus, Operators::multiply, Operators::divide}) {
        if (sceneName == PracticeSceneName(op)) {
            return op;
        }
    }
    return std::nullopt;
}

void BuildPracticeScene(World& w, const PracticeSceneSettings& settings) {
    // The level selection's part comes first, so it holds its slots before the practice wakes.
    const std::optional<std::string> setProblem = OpenChosenSet(w, settings);

    GameObject& canvas = kit::MakeCanvas(w);
    GameObject& gameplay = kit::Place(w, &canvas, "Gameplay", kit::kCentre);
    auto& c = gameplay.AddComponent<GameplayController>();
    c.operators = settings.operators;
    c.autoplayTesting = settings.autoplayTesting;
    c.selfCheckWalksOnce = settings.selfCheckWalksOnce;
    c.setProblem = setProblem.value_or("");
    c.clipCorrect = GameSound("correct");
    c.clipWrong = GameSound("wrong");
    c.clipAppear = GameSound("appear");
    c.clipSolve = GameSound("complete");

    GameObject& audio = kit::Place(w, &canvas, "Audio", kit::kCentre);
    audio.AddComponent<PlayAudio>().clipButtonClick = GameSound("click");

    // Header: the question number pops in with every question.
    GameObject& header = kit::Place(w, &canvas, "Header", kHeader);
    kit::AddAppear(header);
    c.textQuestion =
        Ref<TextLabel>(kit::MakeLabel(w, &header, "Question Label", {{0, 0}, kHeader.size},
                                      "Question", {kit::type::title, kit::colour::ink}));
    // The set's name sits between the help and the gems; a long one shrinks to fit there.
    c.textGameplaySetName =
        Ref<TextLabel>(kit::MakeLabel(w, &canvas, "Set Name", PracticeSetNameRoom(205, 50), "",
                                      {kit::type::small, kit::colour::softInk}));
    c.textGameplaySetName->fitFloor = kSetNameFloor;

    BuildBoard(w, canvas, c);

    // The typed answer and its verdict.
    c.textResult = Ref<TextLabel>(kit::MakeLabel(w, &canvas, "Result", kResult, "result",
                                                 {kit::type::body, kit::colour::softInk}));
    c.textAnswer = Ref<TextLabel>(kit::MakeAnswerBox(w, &canvas, kAnswerBox, kTypedSize));
    GameObject& mark = kit::Place(w, &canvas, "Result Mark", kResultMark);
    c.svgResult = Ref<VectorImage>(mark.AddComponent<VectorImage>());
    // The tick and the cross carry their own colours (and differ by shape); white keeps them.
    c.svgResultsColors = {colors::white, colors::white};
    kit::AddAppear(mark);
    mark.SetActive(false);

    BuildKeypad(w, canvas, c);
    BuildPanels(w, canvas, c);

    // The steps board lies under the help's question, which may be asked over it.
    AddWorkedStepsParts(w, canvas, c);
    AddPracticeRewardParts(w, canvas, c);
}

}  // namespace zalvoria
