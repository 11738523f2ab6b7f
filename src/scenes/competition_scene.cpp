#include "scenes/competition_scene.h"

#include <string>

#include "competition/competition_move.h"
#include "competition/gameplay_competition_controller.h"
#include "competition/play_particle_effect.h"
#include "competition/pop_up_rise.h"
#include "competition/score.h"
#include "leaderboard/playfab_manager.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/services/number_text.h"
#include "progression/gem_manager.h"
#include "scenes/competition_waves.h"
#include "scenes/game_scenes.h"
#include "scenes/kit/kit.h"
#include "scenes/screen_shell.h"
#include "shell/game_sounds.h"
#include "shell/stage/load_scene.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

namespace {

using kit::Box;

// ---- Where everything stands, top to bottom, in canvas units.
constexpr Box kScoreCounter{{190, 250}, {300, 70}};
constexpr Box kBestCounter{{540, 250}, {300, 70}};
constexpr Box kGemCounter{{890, 250}, {260, 70}};
constexpr Box kPlayCard = kit::Across(755, {1040, 910});
constexpr Box kBanner = kit::Across(345, {900, 90});
constexpr Box kWaveTitle = kit::Across(405, {900, 44});
constexpr Box kAnswerBox{{268, 1290}, {464, 124}};
constexpr Vec2 kTypedSize{440, 124};
constexpr Box kRevealButton{{641, 1290}, {258, 124}};
// Inside the help button: its caption, then its price beside a gem.
constexpr Box kRevealCaption{{-44, 0}, {150, 124}};
constexpr Box kRevealPrice{{80, 0}, {100, 50}};
constexpr Box kSkillButton{{913, 1290}, {262, 124}};
constexpr float kSkillInset = 18;
constexpr float kSkillPriceWidth = 100;
// The keypad: digits on the left, erasing and the typing direction beside them, the tall
// check key on the right.
constexpr kit::Grid kKeys{{36, 1375}, {188, 115}, {17, 15}};
// The panels over the play card cover its top, where the wave's banner stands.
constexpr Box kPanelOverPlay = kit::Across(740, {980, 900});
constexpr Box kPanelSolve = kit::Across(1000, {940, 460});

// ---- The play area: its own world, y up, with this many canvas units to a world unit. Its
// origin is the player's place; enemies come down from height 300 of their container, each
// unit of which is kHeightUnit canvas units.
constexpr Vec2 kPlayOrigin{540, 1160};
constexpr float kWorldUnit = 140.0f;
constexpr float kHeightUnit = 2.2f;
// The line the enemies must not reach, and the player just below it (world units).
constexpr float kLineHeight = 0.58f;
constexpr Vec2 kLineSize{1000, 14};
constexpr Vec2 kPlayerAt{0.0f, 0.22f};
constexpr Vec2 kPlayerSize{150, 150};

// ---- An enemy, in canvas units: the monster on the left of its question card.
constexpr float kCardHeight = 96;
constexpr float kMonsterSide = 100;
constexpr float kCardWidth = 260;
constexpr float kWideCardWidth = 460;
constexpr float kQuestionSize = 52;
constexpr float kShadowDrop = 8;
constexpr Vec2 kProjectileSize{72, 72};
constexpr Box kPopUp{{0, 0}, {260, 80}};
constexpr float kPopUpRise = 0.5f;  // world units over the pop-up's half second

// ---- The single question's cells, in canvas units. Its column stands where its placement
// height puts it: 150 (a question of 6 or 7 tokens) is the play card's middle.
constexpr Vec2 kExpressionAnchor{540, 755 - 150};
constexpr Box kColumnCell{{0, 0}, {600, 110}};
constexpr Vec2 kSignCell{120, 110};
constexpr Vec2 kRule{600, 20};
constexpr Vec2 kOneLineCell{900, 140};
constexpr kit::TextStyle kDigits{kit::type::digits, kit::colour::ink, TextAlign::right};
constexpr kit::TextStyle kAnswerDigits{kit::type::digits, kit::colour::answer, TextAlign::right};

// ---- The panels' pieces, in the panels' units.
constexpr Box kPanelHeading{{0, -330}, {900, 100}};
constexpr Box kPanelPicture{{0, -215}, {130, 130}};
constexpr Box kRunScore{{0, -100}, {900, 90}};
// What the run won, each under its words: the gems on the left, the player's place on the right.
constexpr Box kRunGemsCaption{{-220, -20}, {420, 50}};
constexpr Box kRunGems{{-220, 40}, {240, 70}};
constexpr Box kRunRankCaption{{220, -20}, {420, 50}};
constexpr Box kRunRank{{220, 40}, {420, 70}};
constexpr Box kPlayAgain{{0, 170}, {600, 140}};
constexpr Box kHome{{-225, 340}, {420, 120}};
constexpr Box kChangeName{{225, 340}, {420, 120}};
constexpr Box kNameMessage{{0, -92}, {900, 100}};  // two lines at most
constexpr Box kNamePrompt{{0, -5}, {900, 60}};
constexpr Box kNameField{{0, 100}, {800, 120}};
constexpr Box kNameOk{{0, 290}, {560, 140}};
constexpr Box kNameCancel{{-220, 290}, {380, 120}};
constexpr Box kNameChange{{220, 290}, {380, 120}};
constexpr Box kSolveText{{0, -110}, {860, 150}};
constexpr Box kSolveRefused{{0, -5}, {860, 60}};
constexpr Box kSolveYes{{-200, 120}, {380, 130}};
constexpr Box kSolveNo{{200, 120}, {380, 130}};

constexpr kit::CardLook kPlayLook{kit::scenery::daySky, kit::colour::softEdge, kit::kEdge,
                                  kit::radius::board};
constexpr kit::CardLook kAnswerBoxLook{kit::colour::card, kit::colour::digitKey, kit::kEdge,
                                       kit::radius::key};
constexpr kit::CardLook kEndLook{kit::colour::card, kit::colour::sky, kit::kPanelEdge,
                                 kit::radius::board};
constexpr kit::CardLook kPrizeLook{kit::colour::card, kit::colour::sun, kit::kPanelEdge,
                                   kit::radius::board};
constexpr kit::CardLook kFieldLook{kit::colour::card, kit::colour::digitKey, kit::kEdge,
                                   kit::radius::key};
constexpr kit::KeyLook kQuietButton{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::card},
    kit::colour::digitKey,
    kit::type::subtitle};
// The end panel's two quiet ways on, side by side: a caption that leaves room at the edges.
constexpr kit::KeyLook kEndButton{kQuietButton.card, kQuietButton.text, kit::type::legible};
constexpr kit::TextStyle kCount{kit::type::subtitle, kit::colour::ink, TextAlign::left};

// The three looks of an enemy's monster, and the edge of its card in the monster's colour.
struct Monster {
    const char* art;
    Color edge;
};
constexpr Monster kMonsters[] = {{"enemy", kit::scenery::violet},
                                 {"enemy_green", kit::scenery::green},
                                 {"enemy_orange", kit::colour::coral}};

// An object under the play area whose own units are canvas units again (y down), so pictures
// and cards keep their canvas sizes there.
GameObject& CanvasSized(World& w, GameObject& parent, std::string name, Vec2 at, Vec2 size,
                        float unit) {
    GameObject& o = kit::Place(w, &parent, std::move(name), at, size);
    o.localScale = {1.0f / unit, -1.0f / unit};
    return o;
}

// An enemy figure: children 0 to 2 are its shadow, card and question (hidden when it gets
// through), child 3 the monster that then walks over to the player.
Template MakeEnemy(World& w, const Monster& monster, float cardWidth, int number) {
    Template t = Template::Make(w, "Enemy " + std::to_string(number));
    GameObject& root = t.root();
    const float width = kMonsterSide + cardWidth;
    root.size = {width, kCardHeight};
    root.localScale = {1.0f / kHeightUnit, -1.0f / kHeightUnit};
    const float cardX = width / 2 - cardWidth / 2;
    const float monsterX = -width / 2 + kMonsterSide / 2;
    kit::MakeShape(w, &root, "Shadow", {{cardX, kShadowDrop}, {cardWidth, kCardHeight}},
                   kit::colour::cardEdge, Shape::roundedRectangle, kit::radius::key);
    kit::MakeCard(w, &root, "Card", {{cardX, 0}, {cardWidth, kCardHeight}},
                  {kit::colour::card, monster.edge, kit::kEdge, kit::radius::key});
    kit::MakeLabel(w, &root, "Question", {{cardX, 0}, {cardWidth - 20, kCardHeight}}, "",
                   {kQuestionSize, kit::colour::ink})
        .groupDigits = true;
    kit::MakePicture(w, &root, "Monster", {{monsterX, 0}, {kMonsterSide, kMonsterSide}},
                     monster.art);
    root.AddComponent<CompetitionMove>();
    auto& body = root.AddComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::kinematicBody;
    root.AddComponent<BoxCollider2D>().isTrigger = true;
    return t;
}

// The play area: the sky, the line, the player, the enemies' container and the templates of
// what moves in it.
GameObject& BuildPlayArea(World& w, GameObject& canvas, GameplayCompetitionController& c) {
    kit::MakeCard(w, &canvas, "Play Card", kPlayCard, kPlayLook);
    GameObject& play = kit::Place(w, &canvas, "Play Area", kPlayOrigin);
    play.localScale = {kWorldUnit, -kWorldUnit};
    c.goPlayArea = Ref<GameObject>(play);

    GameObject& line = CanvasSized(w, play, "Line", {0, kLineHeight}, kLineSize, kWorldUnit);
    line.tag = CompetitionMove::kLineTag;
    auto& bar = line.AddComponent<SpriteRenderer>();
    bar.color = kit::colour::warning;
    bar.cornerRadius = kLineSize.y / 2;
    line.AddComponent<BoxCollider2D>().isTrigger = true;

    GameObject& player = CanvasSized(w, play, "Player", kPlayerAt, kPlayerSize, kWorldUnit);
    player.AddComponent<VectorImage>().image = "player";
    c.goPlayer = Ref<GameObject>(player);

    GameObject& enemies = kit::Place(w, &play, "Enemies", kit::kOrigin);
    enemies.localScale = {kHeightUnit / kWorldUnit, kHeightUnit / kWorldUnit};
    c.parentQuestionHorizontal = Ref<GameObject>(enemies);

    int number = 0;
    for (const Monster& m : kMonsters) {
        c.prefabEnemyWaves.push_back(MakeEnemy(w, m, kCardWidth, ++number));
        c.prefabEnemyWaveLongs.push_back(MakeEnemy(w, m, kWideCardWidth, ++number));
    }

    Template shuriken = Template::Make(w, "Projectile");
    shuriken.root().size = kProjectileSize;
    shuriken.root().localScale = {1.0f / kWorldUnit, -1.0f / kWorldUnit};
    shuriken.root().AddComponent<VectorImage>().image = "projectile";
    c.prefabShuriken = shuriken;

    Template popUp = Template::Make(w, "Score Pop-up");
    popUp.root().size = kPopUp.size;
    popUp.root().localScale = {1.0f / kWorldUnit, -1.0f / kWorldUnit};
    kit::AddLabel(popUp.root(), "", {kit::type::subtitle, kit::colour::answer});
    AnimationClip rise;
    rise.duration = PlayParticleEffect::kPopUpSeconds;
    rise.offsetTo = {0, kPopUpRise};
    rise.alphaTo = 0.2f;
    rise.ease = Ease::linear;
    popUp.root().AddComponent<NamedAnimations>().Add("rise", rise);
    popUp.root().AddComponent<PopUpRise>();
    c.prefabScore = popUp;
    return play;
}

// The single-question display: a column sum over the play card, or one line among the
// enemies. A run never shows it.
void BuildSingleQuestion(World& w, GameObject& canvas, GameplayCompetitionController& c) {
    GameObject& anchor = kit::Place(w, &canvas, "Expression Anchor", kExpressionAnchor);
    GameObject& expression = kit::Place(w, &anchor, "Expression", kit::kOrigin);
    c.parentExpression = Ref<GameObject>(expression);
    GameObject& column = kit::Place(w, &expression, "Question", kit::kOrigin);
    column.AddComponent<LayoutGroup>();
    c.parentQuestion = Ref<GameObject>(column);
    c.parentOperator = Ref<GameObject>(kit::Place(w, &expression, "Operator", kit::kOrigin));
    expression.SetActive(false);
    GameObject& horizontal = kit::Place(w, &canvas, "Expression Horizontal", kPlayCard.at);
    c.parentExpressionHorizontal = Ref<GameObject>(horizontal);
    horizontal.SetActive(false);

    c.prefabTextOperand = kit::MakeTextCellTemplate(w, "Operand", kColumnCell, kDigits);
    c.prefabTextAnswer = kit::MakeTextCellTemplate(w, "Answer", kColumnCell, kAnswerDigits);
    {
        Template sign = Template::Make(w, "Sign");
        kit::AddAppear(sign.root());
        kit::MakeLabel(w, &sign.root(), "Text", {{0, 0}, kSignCell}, "", kit::kSignStyle);
        c.prefabTextOperator = sign;
    }
    {
        Template rule = Template::Make(w, "Rule");
        rule.root().size = kRule;
        auto& bar = rule.root().AddComponent<SpriteRenderer>();
        bar.color = kit::colour::ink;
        bar.cornerRadius = kRule.y / 4;
        kit::AddAppear(rule.root());
        c.prefabEqualLine = rule;
    }
    c.prefabEmpty = Template::Make(w, "Spacer");
    {
        // Among the enemies, halfway down, at canvas size.
        Template line = Template::Make(w, "Line");
        line.root().size = kOneLineCell;
        line.root().localPosition = {0, GameplayCompetitionController::kSpawnHeight / 2};
        line.root().localScale = {1.0f / kHeightUnit, -1.0f / kHeightUnit};
        kit::AddLabel(line.root(), "", {kit::type::line, kit::colour::ink}).groupDigits = true;
        c.prefabTextExpressionHorizontal = line;
    }
}

void BuildKeypad(World& w, GameObject& canvas, GameplayCompetitionController& c) {
    constexpr kit::AnswerKeyPlaces kPlaces{{0, 0}, {3, 2}, {3, 3}, {3, 0}, {3, 1}, {4, 0}, 4};
    kit::MakeAnswerKeypadFor(w, &canvas, kKeys, kPlaces, c);
}

// The typed answer, the answer reveal (one gem) and the skill with its rising price.
void BuildAnswerRow(World& w, GameObject& canvas, GameplayCompetitionController& c,
                    GameObject& solvePanel) {
    GameObject& answerBox = kit::MakeCard(w, &canvas, "Answer Box", kAnswerBox, kAnswerBoxLook);
    c.textAnswer = Ref<TextLabel>(kit::MakeLabel(w, &answerBox, "Answer", {{0, 0}, kTypedSize}, "",
                                                 {kit::type::line, kit::colour::ink}));
    c.textAnswer->fitFloor = kit::type::legible;  // a long answer shows its end
    c.textAnswer->groupDigits = true;

    // "Help" and its price, as the practice's help shows it.
    Button& reveal = kit::MakeButton(w, &canvas, "Reveal", kRevealButton, "Help",
                                     kit::look::Pill(kit::colour::digitKey, kRevealButton.size.y),
                                     [&c, &solvePanel] {
                                         if (c.goNotEnoughGems) {
                                             c.goNotEnoughGems->SetActive(false);
                                         }
                                         solvePanel.SetActive(true);
                                         engine().tweens().Restart(solvePanel, "move in");
                                     });
    GameObject& help = reveal.gameObject();
    GameObject& caption = *help.Find("Label");
    caption.localPosition = kRevealCaption.at;
    caption.size = kRevealCaption.size;
    kit::MakeCounter(w, &help, "Price", kRevealPrice, "gem", FormatInt(c.revealPrice),
                     {kit::type::small, kit::colour::card, TextAlign::left});

    Button& skill = kit::MakeButton(w, &canvas, "Skill", kSkillButton, "",
                                    kit::look::Pill(kit::colour::sun, kSkillButton.size.y),
                                    [&c] { c.LaunchSkill(); });
    // Inside the skill key, left to right: the star it throws, its price, the gem it costs.
    GameObject& skillKey = skill.gameObject();
    const float side = kSkillButton.size.y * 0.55f;
    const float left = -kSkillButton.size.x / 2 + kSkillInset;
    kit::MakePicture(w, &skillKey, "Star", {{left + side / 2, 0}, {side, side}}, "projectile");
    c.textdiamondUsedForShuriken = Ref<TextLabel>(
        kit::MakeLabel(w, &skillKey, "Price", {{-8, 0}, {kSkillPriceWidth, kSkillButton.size.y}},
                       "x1", {kit::type::subtitle, kit::colour::ink, TextAlign::center}));
    kit::MakePicture(w, &skillKey, "Gem", {{-left - side / 2, 0}, {side, side}}, "gem");
}

void BuildSolvePanel(World& w, GameObject& panel, GameplayCompetitionController& c) {
    kit::MakeLabel(w, &panel, "Text", kSolveText, "Answer the monster nearest\nthe line for 1 gem?",
                   {kit::type::body, kit::colour::ink});
    c.goNotEnoughGems = Ref<GameObject>(kit::MakeNotEnoughGems(w, panel, kSolveRefused));
    kit::MakeButton(w, &panel, "Yes", kSolveYes, "Yes", kit::look::goButton,
                    [&c] { c.SolveQuestionUsingDiamond(c.revealPrice); });
    kit::MakeButton(w, &panel, "No", kSolveNo, "No", kQuietButton,
                    [&panel] { panel.SetActive(false); });
    c.panelSolve = Ref<GameObject>(panel);
}

InputField& MakeNameField(World& w, GameObject& panel) {
    GameObject& field = kit::MakeCard(w, &panel, "Name", kNameField, kFieldLook);
    field.raycastTarget = true;
    auto& input = field.AddComponent<InputField>();
    input.placeholder = "Your name";
    input.characterLimit = 20;
    input.fontSize = kit::type::subtitle;
    input.color = kit::colour::ink;
    input.placeholderColor = kit::colour::softInk;
    return input;
}

void BuildEndPanels(World& w, GameObject& canvas, GameplayCompetitionController& c, Score& score) {
    const auto goHome = [&c] { c.LoadLevelSelection(); };

    GameObject& end = kit::MakePanel(w, &canvas, "Panel Complete", kPanelOverPlay, kEndLook);
    kit::MakeLabel(w, &end, "Heading", kPanelHeading, "Well played!",
                   {kit::type::heading, kit::colour::ink});
    kit::MakePicture(w, &end, "Trophy", kPanelPicture, "trophy");
    GameObject& runScore = kit::Place(w, &end, "Run Score", kRunScore);
    score.textScoreGameOver =
        Ref<TextLabel>(kit::MakeLabel(w, &runScore, "Value", {{0, 0}, kRunScore.size}, "0",
                                      {kit::type::heading, kit::colour::answer}));
    kit::MakeLabel(w, &end, "Gems Won Caption", kRunGemsCaption, "Gems won",
                   {kit::type::small, kit::colour::softInk});
    score.textScoreCoinReceive =
        Ref<TextLabel>(kit::MakeCounter(w, &end, "Gems Won", kRunGems, "gem", "0", kCount));
    kit::MakeLabel(w, &end, "Rank Caption", kRunRankCaption, "Your place",
                   {kit::type::small, kit::colour::softInk});
    GameObject& place = kit::Place(w, &end, "Rank", kRunRank);
    TextLabel& rank = kit::MakeLabel(w, &place, "Value", {{0, 0}, kRunRank.size}, "-",
                                     {kCount.size, kit::colour::ink});
    kit::MakeButton(w, &end, "Play Again", kPlayAgain, "Play again", kit::look::goButton,
                    [] { LoadScene::Instance().RestartLevel(); }, {"Return"});
    kit::MakeButton(w, &end, "Home", kHome, "Home", kEndButton, goHome);
    c.panelComplete = Ref<GameObject>(end);

    GameObject& change = kit::MakePanel(w, &canvas, "Panel Change Name", kPanelOverPlay, kEndLook);
    kit::MakeButton(w, &end, "Change Name", kChangeName, "New name", kEndButton, [&score, &change] {
        score.SetCurrentChangeUsername();
        change.SetActive(true);
        engine().tweens().Restart(change, "move in");
    });
    kit::MakeLabel(w, &change, "Heading", kPanelHeading, "A new name",
                   {kit::type::heading, kit::colour::ink});
    kit::MakePicture(w, &change, "Gem", kPanelPicture, "gem");
    kit::MakeLabel(w, &change, "Prompt", kNamePrompt, "It costs 1 gem",
                   {kit::type::body, kit::colour::softInk});
    score.textChangeUsernameMessage = Ref<TextLabel>(kit::MakeLabel(
        w, &change, "Message", kNameMessage, "", {kit::type::small, kit::colour::sign}));
    score.goInputFieldNewUsername = Ref<InputField>(MakeNameField(w, change));
    kit::MakeButton(w, &change, "Cancel", kNameCancel, "Cancel", kQuietButton,
                    [&change] { change.SetActive(false); });
    // Return confirms the panel on top, not the keypad or the end-of-run panel under it.
    kit::MakeButton(w, &change, "Change", kNameChange, "Change", kit::look::goButton,
                    [&score] { score.ChangeUsername(); }, {"Return"});
    score.panelChangeUsername = Ref<GameObject>(change);

    GameObject& best =
        kit::MakePanel(w, &canvas, "Panel New High Score", kPanelOverPlay, kPrizeLook);
    kit::MakeLabel(w, &best, "Heading", kPanelHeading, "New high score!",
                   {kit::type::heading, kit::colour::answer});
    kit::MakePicture(w, &best, "Trophy", kPanelPicture, "trophy");
    score.textNewHighScore = Ref<TextLabel>(kit::MakeLabel(
        w, &best, "Score", kRunScore, "0", {kit::type::heading, kit::colour::answer}));
    kit::MakeLabel(w, &best, "Prompt", kNamePrompt, "Type your name",
                   {kit::type::body, kit::colour::softInk});
    score.goInputFieldName = Ref<InputField>(MakeNameField(w, best));
    kit::MakeButton(w, &best, "OK", kNameOk, "OK", kit::look::goButton,
                    [&score, &best] {
                        score.EnterHighScoreName();
                        best.SetActive(false);
                    },
                    {"Return"});
    score.panelNewHighScore = Ref<GameObject>(best);

    // The rank from the leaderboard lands on the end-of-run panel.
    auto& board =
        kit::Place(w, &canvas, "Leaderboard", kit::kOrigin).AddComponent<PlayfabManager>();
    board.textCurrentRank = Ref<TextLabel>(rank);
    score.playfabManager = Ref<PlayfabManager>(board);
}

}  // namespace

void BuildCompetitionScene(World& w, const CompetitionSceneSettings& settings) {
    GameObject& canvas = kit::MakeCanvas(w);
    GameObject& gameplay = kit::Place(w, &canvas, "Gameplay", kit::kCentre);
    auto& c = gameplay.AddComponent<GameplayCompetitionController>();
    c.wave = settings.waves ? *settings.waves : CompetitionWaves(assets());
    for (const Wave& wave : c.wave) {
        c.textAssetQuestions.push_back(wave.textAssetQuestion);
    }
    c.homeSceneName = engine().scenes().Has("home") ? std::string("home") : FirstSceneName();
    c.clipAppear = GameSound("appear");
    c.clipCorrect = GameSound("correct");
    c.clipWrong = GameSound("wrong");
    c.clipDestroy = GameSound("hit");
    c.clipShoot = GameSound("shoot");
    c.clipTimesUp = GameSound("game over");

    MakeScreenShell(w, canvas);

    kit::MakeHeader(w, canvas, "Competition", [&c] { c.LoadLevelSelection(); });

    auto& score = kit::Place(w, &canvas, "Score", kit::kOrigin).AddComponent<Score>();
    score.clipGemSpend = GameSound("click");
    score.textScore = Ref<TextLabel>(
        kit::MakeCounter(w, &canvas, "Score Counter", kScoreCounter, "star", "0", kCount));
    score.textBestScore = Ref<TextLabel>(
        kit::MakeCounter(w, &canvas, "Best Counter", kBestCounter, "trophy", "0", kCount));
    // The gem counter shakes when a price is refused.
    auto& gems = kit::Place(w, &canvas, "Gems", kit::kOrigin).AddComponent<GemManager>();
    TextLabel& gemCount =
        kit::MakeCounter(w, &canvas, "Gem Counter", kGemCounter, "gem", "0", kCount);
    gems.textGem = Ref<TextLabel>(gemCount);
    gems.goCounter = Ref<GameObject>(gemCount.gameObject().parent());

    GameObject& play = BuildPlayArea(w, canvas, c);
    auto& effects =
        kit::Place(w, &canvas, "Effects", kit::kOrigin).AddComponent<PlayParticleEffect>();
    effects.goSpace = Ref<GameObject>(play);
    BuildSingleQuestion(w, canvas, c);

    // The banner: "Wave 3" pops in over the sky with the wave's title under it.
    GameObject& banner = kit::Place(w, &canvas, "Banner", kBanner);
    kit::AddAppear(banner);
    c.textQuestion = Ref<TextLabel>(kit::MakeLabel(w, &banner, "Wave", {{0, 0}, kBanner.size},
                                                   "Wave", {kit::type::title, kit::colour::ink}));
    c.textWaveTitle = Ref<TextLabel>(kit::MakeLabel(w, &canvas, "Wave Title", kWaveTitle, "",
                                                    {kit::type::small, kit::colour::ink}));

    GameObject& solvePanel =
        kit::MakePanel(w, &canvas, "Panel Solve", kPanelSolve, kEndLook, {0, 300});
    BuildAnswerRow(w, canvas, c, solvePanel);
    BuildKeypad(w, canvas, c);
    // Panels last, so they cover what is under them.
    solvePanel.SetAsLastSibling();
    BuildSolvePanel(w, solvePanel, c);
    BuildEndPanels(w, canvas, c, score);
}

}  // namespace zalvoria
