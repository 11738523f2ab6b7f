/*
 * Builds two screens: the list of one operation's class lessons, and the level selection of the
 * lesson picked there. The list is laid out from the kept lessons, and each solved count is read
 * from that lesson's own progress file. A row stores its lesson as the chosen one and leaves for
 * the second screen, which reads that choice back. When a fetch has kept lessons that differ from
 * those drawn, the list screen is loaded again.
 */
#include "scenes/class_lessons_scene.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "levels/scroll_culling.h"
#include "platform/engine/services.h"
#include "platform/services/grouped_number.h"
#include "platform/storage/int_list_file.h"
#include "scenes/kit/kit.h"
#include "scenes/level_selection_scene.h"
#include "scenes/screen_shell.h"
#include "scenes/set_catalogue.h"
#include "shell/class_lessons.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

constexpr Box kSubtitle = kit::Across(225, {900, 60});
constexpr Box kEmpty = kit::Across(420, {900, 200});
constexpr Box kView = kit::Across(1090, {1000, 1580});
// One row a lesson: its title on the left, its solved count on the right.
constexpr float kRowHeight = 150;
constexpr float kRowGap = 20;
// A box is a centre and a size: in a row 1000 wide the title runs from -470 to 210 and the count
// from 220 to 480, which leaves 10 units between them.
constexpr Box kRowTitle{{-130, 0}, {680, 120}};
constexpr Box kRowSolved{{350, 0}, {260, 80}};

constexpr kit::KeyLook kRowLook{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::card},
    kit::colour::ink,
    kit::type::subtitle};

// How many of a lesson's questions its solved list holds (a list kept from a longer lesson of
// the same number counts only the questions this one has).
int SolvedOf(const ClassLesson& lesson) {
    const std::filesystem::path& folder = services().folders.persistent;
    // With no persistent folder, or a list that cannot be read, the row shows 0 solved and the
    // screen is still built.
    if (folder.empty()) {
        return 0;
    }
    const IntListRead read = ReadIntList(folder / (lesson.progressName + ".dat"));
    if (read.status != IntListRead::Status::ok) {
        return 0;
    }
    // Question numbers start at 0: for a lesson of 30, a list holding 3, 12 and 35 gives 2.
    return int(std::count_if(read.values.begin(), read.values.end(),
                             [&lesson](std::int32_t q) { return q >= 0 && q < lesson.questions; }));
}

// What the screen shows of the lessons, to tell whether a fetch changed it.
std::string Shown(const std::vector<ClassLesson>& lessons) {
    // Solved counts are left out and the order counts: a lesson added, renamed, resized or moved
    // is a change, progress is not.
    std::string shown;
    for (const ClassLesson& lesson : lessons) {
        shown += std::to_string(lesson.id) + " " + lesson.title + " " +
                 std::to_string(lesson.questions) + "\n";
    }
    return shown;
}

}  // namespace

void BuildClassLessonsScene(World& w, Operators op) {
    GameObject& canvas = kit::MakeCanvas(w);
    GameObject& shell = MakeScreenShell(w, canvas);
    const std::string menu = OperationMenuSceneName(op);
    kit::MakeHeader(w, canvas, "Class lessons", [menu] { LeaveScreen(menu); });
    kit::MakeLabel(w, &canvas, "Subtitle", kSubtitle, OperationTitle(op),
                   {kit::type::body, kit::colour::ink});

    const std::vector<ClassLesson> lessons = KeptClassLessons(op);
    const std::string here = ClassLessonsSceneName(op);
    // Set up before the empty case returns, so a screen without lessons also notices the first to
    // arrive. The reloaded screen takes a new snapshot, so the same lessons do not load it again.
    shell.AddComponent<ClassLessonsRefresh>().onKept = [op, here, shown = Shown(lessons)] {
        if (Shown(KeptClassLessons(op)) != shown) {
            LeaveScreen(here);
        }
    };
    if (lessons.empty()) {
        kit::FitInArea(kit::MakeLabel(w, &canvas, "Empty", kEmpty, "No class lessons here yet.",
                                      {kit::type::body, kit::colour::ink}));
        return;
    }

    GameObject& view = kit::Place(w, &canvas, "Lessons", kView);
    view.raycastTarget = true;
    // The extra gap leaves space at both ends: 9 lessons take 1550 units and fit the view's 1580,
    // 10 take 1720 and need scrolling.
    const float height = float(lessons.size()) * (kRowHeight + kRowGap) + kRowGap;
    GameObject& list = kit::Place(w, &view, "List", kit::kOrigin, {kView.size.x, height});
    view.AddComponent<ScrollView>().content = Ref<GameObject>(list);
    view.AddComponent<ScrollCulling>();
    const kit::Grid rows = kit::Column({-kView.size.x / 2, -height / 2 + kRowGap},
                                       {kView.size.x, kRowHeight}, kRowGap);
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const ClassLesson& lesson = lessons[i];
        // The handler keeps its own copy of the lesson, because the list it comes from ends with
        // this function.
        Button& row = kit::MakeButton(w, &list, "Lesson " + std::to_string(i + 1),
                                      rows.Cell(0, int(i)), "", kRowLook, [lesson] {
                                          ChooseClassLesson(lesson);
                                          LeaveScreen(kClassLessonSceneName);
                                      });
        GameObject& button = row.gameObject();
        kit::FitInArea(kit::MakeLabel(w, &button, "Title", kRowTitle, lesson.title,
                                      {kit::type::subtitle, kit::colour::ink, TextAlign::left}),
                       kit::type::small);
        kit::MakeLabel(w, &button, "Solved", kRowSolved,
                       FormatCount(SolvedOf(lesson)) + " / " + FormatCount(lesson.questions),
                       {kit::type::body, kit::colour::ink, TextAlign::right});
    }
}

void BuildClassLessonScene(World& w, bool oneLine) {
    if (const auto& lesson = ChosenClassLesson()) {
        SetRecord record = ClassLessonSet(*lesson);
        // Either source is enough to turn the one-line display on; neither can turn the other's
        // off.
        record.horizontalDisplay = oneLine || OneLineChosen();
        BuildLevelSelectionScene(w, record);
        return;
    }
    GameObject& canvas = kit::MakeCanvas(w);
    MakeScreenShell(w, canvas);
    kit::MakeHeader(w, canvas, "Class lesson", [] { LeaveScreen(kHomeSceneName); });
    kit::FitInArea(kit::MakeLabel(w, &canvas, "Empty", kEmpty,
                                  "The class lessons are in each operation's menu.",
                                  {kit::type::body, kit::colour::ink}));
}

}  // namespace zalvoria
