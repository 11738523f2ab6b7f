#include "scenes/practice_scene.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/template.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"
#include "platform/ui/widgets.h"
#include "practice/gameplay_controller.h"
#include "scenes/practice_reward_parts.h"
#include "shell/play_audio.h"

namespace zalvoria {

namespace {

// The scene's palette: bright and calm.
namespace palette {
constexpr Color ink = Color::Hex(0x2b3a67);   // digits and text
constexpr Color soft = Color::Hex(0x7a86a8);  // quiet labels
constexpr Color card = colors::white;
constexpr Color cardEdge = Color::Hex(0xdfe7f5);
constexpr Color sign = Color::Hex(0xff7a59);    // operation signs
constexpr Color answer = Color::Hex(0x22a45d);  // the revealed answer
constexpr Color digit = Color::Hex(0x2f7de1);   // digit keys' labels
constexpr Color keyEdge = Color::Hex(0xbcdcff);
constexpr Color directionKey = colors::white;
constexpr Color litKey = Color::Hex(0xb3d8ff);
constexpr Color eraseKey = Color::Hex(0xffeadd);
constexpr Color eraseEdge = Color::Hex(0xffc3a3);
constexpr Color clearKey = Color::Hex(0xffe3ea);
constexpr Color clearText = Color::Hex(0xf0587c);
constexpr Color checkKey = Color::Hex(0x3fc07f);
constexpr Color checkEdge = Color::Hex(0x2ea56a);
constexpr Color report = Color::Hex(0xfff1d6);
}  // namespace palette

constexpr float kDigitFont = 100.0f;
constexpr float kRowHeight = 118.0f;
constexpr float kRuleHeight = 24.0f;

TextLabel& AddLabel(GameObject& o, const std::string& text, float fontSize, Color color,
                    TextAlign alignment = TextAlign::center, bool bold = true) {
    auto& label = o.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.bold = bold;
    return label;
}

GameObject& MakeObject(World& w, const std::string& name, GameObject* parent, Vec2 at,
                       Vec2 size = {}) {
    GameObject& o = w.Create(name, parent);
    o.localPosition = at;
    o.size = size;
    return o;
}

GameObject& MakeCard(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                     Color color, float radius = 48.0f) {
    GameObject& o = MakeObject(w, name, parent, at, size);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.color = color;
    sprite.shape = Shape::roundedRectangle;
    sprite.cornerRadius = radius;
    return o;
}

void AddEdge(GameObject& o, Color color, float width) {
    auto& edge = o.AddComponent<Outline>();
    edge.color = color;
    edge.width = width;
}

void AddAppear(GameObject& o) {
    o.AddComponent<NamedAnimations>().Add("appear", AnimationClip::Appear());
}

// A text cell template: hidden until its "appear" brings it in.
Template TextCell(World& w, const std::string& name, Vec2 at, Vec2 size, TextAlign alignment,
                  Color color) {
    Template t = Template::Make(w, name);
    GameObject& root = t.root();
    root.localPosition = at;
    root.size = size;
    root.alpha = 0.0f;
    AddLabel(root, "", kDigitFont, color, alignment);
    AddAppear(root);
    return t;
}

// How a key looks: its fill, edge and label colour, and the picture that stands for its label
// when the game's art has it.
struct KeyLook {
    Color fill;
    Color edge;
    Color text;
    const char* art = nullptr;
};

bool HasArt(const char* stem) {
    std::error_code error;
    return std::filesystem::exists(
        std::filesystem::path(ZALVORIA_ASSET_DIR) / "art" / (std::string(stem) + ".svg"), error);
}

Button& MakeKey(World& w, GameObject& keypad, const std::string& name, const std::string& text,
                const std::string& keyText, Vec2 at, Vec2 size, const KeyLook& look,
                std::function<void()> onClick, float fontSize = 88.0f) {
    GameObject& key = MakeCard(w, name, &keypad, at, size, look.fill, 40.0f);
    AddEdge(key, look.edge, 6);
    key.raycastTarget = true;
    auto& button = key.AddComponent<Button>();
    button.keyText = keyText;
    button.AddListener([] {
        if (PlayAudio::instance && PlayAudio::instance->attached())
            PlayAudio::instance->PlayAudioClipButton();
    });
    button.AddListener(std::move(onClick));
    if (look.art && HasArt(look.art)) {
        GameObject& picture =
            MakeObject(w, "Picture", &key, {0, 0}, {size.y * 0.7f, size.y * 0.7f});
        picture.AddComponent<VectorImage>().image = look.art;
    } else {
        AddLabel(MakeObject(w, "Label", &key, {0, 0}, size), text, fontSize, look.text);
    }
    return button;
}

AudioClip Sound(const char* name) {
    return HasServices() ? services().Sound(name) : nullptr;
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

void BuildPracticeScene(World& w, const PracticeSceneSettings& settings) {
    // The level selection's part comes first, so it holds its slots before the practice wakes.
    const std::string backScene = OpenChosenSet(w, settings);

    GameObject& canvas = MakeObject(w, "Canvas", nullptr, {0, 0}, {1080, 1920});
    GameObject& gameplay = MakeObject(w, "Gameplay", &canvas, {540, 960});
    auto& c = gameplay.AddComponent<GameplayController>();
    c.operators = settings.operators;
    c.autoplayTesting = settings.autoplayTesting;
    c.clipCorrect = Sound("correct");
    c.clipWrong = Sound("wrong");
    c.clipAppear = Sound("appear");
    c.clipSolve = Sound("complete");

    GameObject& audio = MakeObject(w, "Audio", &canvas, {540, 960});
    audio.AddComponent<PlayAudio>().clipButtonClick = Sound("click");

    // Header: the question number pops in with every question.
    GameObject& header = MakeObject(w, "Header", &canvas, {540, 120}, {900, 110});
    AddAppear(header);
    GameObject& questionLabel = MakeObject(w, "Question Label", &header, {0, 0}, {900, 110});
    c.textQuestion = Ref<TextLabel>(AddLabel(questionLabel, "Question", 84, palette::ink));
    GameObject& setName = MakeObject(w, "Set Name", &canvas, {540, 205}, {900, 50});
    c.textGameplaySetName = Ref<TextLabel>(AddLabel(setName, "", 40, palette::soft));

    // The question board.
    GameObject& board =
        MakeCard(w, "Board", &canvas, {540, 640}, {1000, 720}, palette::card, 56.0f);
    AddEdge(board, palette::cardEdge, 6);
    GameObject& anchor = MakeObject(w, "Expression Anchor", &board, {0, 135});
    GameObject& expression = MakeObject(w, "Expression", &anchor, {0, -135});
    c.parentExpression = Ref<GameObject>(expression);
    c.parentQuestion = Ref<GameObject>(MakeObject(w, "Question", &expression, {0, 0}));
    c.parentOperator = Ref<GameObject>(MakeObject(w, "Operator", &expression, {0, 0}));
    c.parentAnswerDivide = Ref<GameObject>(MakeObject(w, "Answer Divide", &expression, {0, 0}));
    GameObject& horizontal = MakeObject(w, "Expression Horizontal", &board, {0, 0});
    c.parentExpressionHorizontal = Ref<GameObject>(horizontal);
    c.parentQuestionHorizontal =
        Ref<GameObject>(MakeObject(w, "Question Horizontal", &horizontal, {0, 0}));
    horizontal.SetActive(false);

    // Cell templates. Column cells are right-aligned in a wide area and lined up by the
    // controller; the long division keeps the divisor left of the bracket, the dividend right
    // of it and the answer above the dividend.
    const Vec2 cell{900, kRowHeight};
    c.prefabTextOperand = TextCell(w, "Operand", {0, 0}, cell, TextAlign::right, palette::ink);
    c.prefabTextAnswer = TextCell(w, "Answer", {0, 0}, cell, TextAlign::right, palette::answer);
    c.prefabTextOperandRightAlignment = TextCell(w, "Divisor", {-300, kRowHeight / 2 + 6},
                                                 {400, kRowHeight}, TextAlign::right, palette::ink);
    c.prefabTextOperandLeftAlignment = TextCell(w, "Dividend", {270, kRowHeight / 2 + 6},
                                                {600, kRowHeight}, TextAlign::left, palette::ink);
    c.prefabTextAnswerLeftAlignment = TextCell(w, "Answer", {270, -kRowHeight / 2 - 6},
                                               {600, kRowHeight}, TextAlign::left, palette::answer);
    {
        Template sign = Template::Make(w, "Sign");
        sign.root().alpha = 0.0f;
        AddAppear(sign.root());
        GameObject& text = MakeObject(w, "Text", &sign.root(), {0, 0}, {120, kRowHeight});
        // A little larger than the digits: "-" is a short stroke.
        AddLabel(text, "", kDigitFont * 1.2f, palette::sign);
        c.prefabTextOperator = sign;
    }
    {
        Template bracket = Template::Make(w, "Division Sign");
        bracket.root().alpha = 0.0f;
        AddAppear(bracket.root());
        auto& line = bracket.root().AddComponent<LineRenderer>();
        line.width = 16;
        line.color = palette::ink;
        c.prefabGoOperatorDivide = bracket;
    }
    {
        Template rule = Template::Make(w, "Rule");
        rule.root().size = {600, kRuleHeight};
        rule.root().alpha = 0.0f;
        auto& bar = rule.root().AddComponent<SpriteRenderer>();
        bar.color = palette::ink;
        bar.cornerRadius = kRuleHeight / 4;
        AddAppear(rule.root());
        c.prefabEqualLine = rule;
    }
    c.prefabEmpty = Template::Make(w, "Spacer");
    {
        Template line = Template::Make(w, "Line");
        line.root().size = {920, 200};
        AddLabel(line.root(), "", 96, palette::ink);
        c.prefabTextExpressionHorizontal = line;
    }

    // The typed answer and its verdict.
    GameObject& result = MakeObject(w, "Result", &canvas, {540, 1042}, {900, 60});
    c.textResult = Ref<TextLabel>(AddLabel(result, "result", 44, palette::soft));
    GameObject& answerBox =
        MakeCard(w, "Answer Box", &canvas, {470, 1140}, {800, 150}, palette::card, 40.0f);
    AddEdge(answerBox, palette::digit, 6);
    GameObject& typed = MakeObject(w, "Answer", &answerBox, {0, 0}, {760, 150});
    c.textAnswer = Ref<TextLabel>(AddLabel(typed, "", 96, palette::ink));
    GameObject& mark = MakeObject(w, "Result Mark", &canvas, {970, 1140}, {140, 140});
    c.svgResult = Ref<VectorImage>(mark.AddComponent<VectorImage>());
    // The tick and the cross carry their own colours (and differ by shape); white keeps them.
    c.svgResultsColors = {colors::white, colors::white};
    AddAppear(mark);
    mark.SetActive(false);

    // The keypad: 4 columns by 5 rows, the check key tall on the right.
    GameObject& keypad = MakeObject(w, "Keypad", &canvas, {0, 0});
    const float keyW = 237, keyH = 118, gapX = 20, gapY = 16;
    auto column = [&](int i) { return 36 + keyW / 2 + float(i) * (keyW + gapX); };
    auto row = [&](int i) { return 1236 + keyH / 2 + float(i) * (keyH + gapY); };
    const Vec2 key{keyW, keyH};
    const KeyLook digitLook{palette::card, palette::keyEdge, palette::digit};
    const char* digitRows[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            const std::string d = digitRows[r][k];
            MakeKey(w, keypad, "Key " + d, d, d, {column(k), row(r + 1)}, key, digitLook,
                    [&c, d] { c.EnterNumber(d); });
        }
    MakeKey(w, keypad, "Key 0", "0", "0", {(column(0) + column(1)) / 2, row(4)},
            {2 * keyW + gapX, keyH}, digitLook, [&c] { c.EnterNumber("0"); });
    MakeKey(w, keypad, "Key .", ".", ".", {column(2), row(4)}, key, digitLook,
            [&c] { c.EnterNumber("."); });
    // Right to left puts each digit in front, as a column sum is written units first.
    Button& backwardKey =
        MakeKey(w, keypad, "Backward Typing", "\u2190", "Left", {column(0), row(0)}, key,
                {palette::directionKey, palette::keyEdge, palette::digit, "arrow_left"},
                [&c] { c.SetBackwardTyping(); });
    Button& forwardKey =
        MakeKey(w, keypad, "Forward Typing", "\u2192", "Right", {column(1), row(0)}, key,
                {palette::directionKey, palette::keyEdge, palette::digit, "arrow_right"},
                [&c] { c.SetForwardTyping(); });
    // The active direction's key cannot be pressed; it shows lit up rather than greyed.
    for (Button* b : {&backwardKey, &forwardKey})
        b->disabledColor = palette::litKey;
    forwardKey.selectable = false;  // typing starts left to right
    c.btnBackwardTyping = Ref<Button>(backwardKey);
    c.btnForwardTyping = Ref<Button>(forwardKey);
    MakeKey(w, keypad, "Erase One", "\u232b", "Backspace", {column(2), row(0)}, key,
            {palette::eraseKey, palette::eraseEdge, palette::sign, "erase"},
            [&c] { c.EraseOne(); });
    MakeKey(w, keypad, "Erase All", "C", "Delete", {column(3), row(0)}, key,
            {palette::clearKey, palette::clearText.WithAlpha(0.35f), palette::clearText},
            [&c] { c.Erase(); });
    MakeKey(
        w, keypad, "Check", "\u2713", "Return", {column(3), (row(1) + row(4)) / 2},
        {keyW, 4 * keyH + 3 * gapY}, {palette::checkKey, palette::checkEdge, colors::white},
        [&c] { c.CheckAnswer(); }, 150.0f);

    // The completion panel rises over the keypad, so the solved question stays in sight.
    GameObject& complete =
        MakeCard(w, "Panel Complete", &canvas, {540, 1562}, {1040, 680}, palette::card, 56.0f);
    complete.raycastTarget = true;
    AddEdge(complete, palette::checkKey, 8);
    complete.AddComponent<NamedAnimations>().Add("move in", AnimationClip::MoveIn({0, 500}, 0.35f));
    GameObject& star = MakeObject(w, "Star", &complete, {0, -200}, {180, 180});
    star.AddComponent<VectorImage>().image = "star";
    GameObject& well = MakeObject(w, "Well Done", &complete, {0, -50}, {900, 100});
    AddLabel(well, "Well done!", 80, palette::answer);
    GameObject& next = MakeCard(w, "Next", &complete, {0, 170}, {560, 160}, palette::checkKey, 48);
    next.raycastTarget = true;
    auto& nextButton = next.AddComponent<Button>();
    nextButton.keyText = "Return";
    nextButton.AddListener([&c] { c.NextQuestion(0.5f); });
    AddLabel(MakeObject(w, "Label", &next, {0, 0}, {560, 160}), "Next \u2192", 72, colors::white);
    c.panelComplete = Ref<GameObject>(complete);
    complete.SetActive(false);

    // The self-checking run's report.
    GameObject& check =
        MakeCard(w, "Panel Self Check", &canvas, {540, 1562}, {1040, 680}, palette::report, 56.0f);
    check.raycastTarget = true;
    AddEdge(check, palette::sign, 8);
    AddLabel(MakeObject(w, "Title", &check, {0, -180}, {960, 90}), "Self-check stopped", 64,
             palette::sign);
    GameObject& report = MakeObject(w, "Report", &check, {0, 40}, {960, 200});
    c.textAutoPlayTesting = Ref<TextLabel>(AddLabel(report, "", 44, palette::ink));
    c.panelAutoPlayTesting = Ref<GameObject>(check);
    check.SetActive(false);

    AddPracticeRewardParts(w, canvas, c, backScene);
}

}  // namespace zalvoria
