#include "scenes/competition_play_parts.h"

#include <string>

#include "competition/competition_move.h"
#include "competition/gameplay_competition_controller.h"
#include "competition/play_particle_effect.h"
#include "competition/pop_up_rise.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "scenes/kit/kit.h"

namespace zalvoria {

namespace {

using kit::Box;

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

constexpr kit::CardLook kPlayLook{kit::scenery::daySky, kit::colour::softEdge, kit::kEdge,
                                  kit::radius::board};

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
}  // namespace

GameObject& AddCompetitionPlayArea(World& w, GameObject& canvas, GameplayCompetitionController& c) {
    kit::MakeCard(w, &canvas, "Play Card", kCompetitionPlayCard, kPlayLook);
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

void AddCompetitionSingleQuestion(World& w, GameObject& canvas, GameplayCompetitionController& c) {
    GameObject& anchor = kit::Place(w, &canvas, "Expression Anchor", kExpressionAnchor);
    GameObject& expression = kit::Place(w, &anchor, "Expression", kit::kOrigin);
    c.parentExpression = Ref<GameObject>(expression);
    GameObject& column = kit::Place(w, &expression, "Question", kit::kOrigin);
    column.AddComponent<LayoutGroup>();
    c.parentQuestion = Ref<GameObject>(column);
    c.parentOperator = Ref<GameObject>(kit::Place(w, &expression, "Operator", kit::kOrigin));
    expression.SetActive(false);
    GameObject& horizontal =
        kit::Place(w, &canvas, "Expression Horizontal", kCompetitionPlayCard.at);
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

}  // namespace zalvoria
