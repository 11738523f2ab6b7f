#include "scenes/competition_waves.h"

#include <string>

#include "platform/services/assets.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {

// One row of the table: the set, the slice of its lines, the number of enemies and whether the
// questions need the wide cards.
struct WaveRow {
    const char* set;
    int from;
    int to;
    int enemies;
    bool wide;
    const char* title;
};

// The shipped sets climb within themselves, so a slice from early lines is easier than one
// from later lines of the same set.
constexpr WaveRow kWaves[] = {
    {"add/easy-set1", 0, 60, 4, false, "Little sums"},
    {"add/easy-set1", 40, 150, 5, false, "Sums up to twenty"},
    {"minus/easy-set1", 0, 80, 5, false, "Taking away"},
    {"add/easy-set1", 150, 400, 6, false, "Bigger sums"},
    {"multiply/easy-set1", 0, 100, 6, false, "Times tables"},
    {"minus/easy-set1", 80, 300, 7, false, "Bigger take-aways"},
    {"divide/easy-set1", 0, 150, 7, false, "Sharing out"},
    {"add/easy-set2", 0, 200, 8, false, "Two-digit sums"},
    {"multiply/easy-set1", 100, 300, 8, false, "More times tables"},
    {"minus/easy-set2", 0, 200, 9, false, "Two-digit take-aways"},
    {"divide/easy-set1", 150, 400, 9, false, "More sharing"},
    {"add/easy-set3", 0, 200, 10, true, "Three numbers"},
    {"multiply/easy-set2", 0, 200, 10, false, "Hundreds times"},
    {"minus/easy-set3", 0, 200, 12, true, "Three-number take-aways"},
    {"add/intermediate-set1", 0, 200, 12, true, "Thousands"},
    {"add/easy-set3", 200, 999, 15, true, "Endless sums"},
};

}  // namespace

std::vector<Wave> CompetitionWaves(const Assets& assets) {
    std::vector<Wave> waves;
    int id = 0;
    for (const WaveRow& row : kWaves) {
        Wave w;
        const std::string name = std::string("sets/") + row.set + ".txt";
        try {
            w.textAssetQuestion = assets.Read(name);
        } catch (const MissingAsset& missing) {
            Log(missing.what());
        }
        w.minQuestionIndex = row.from;
        w.maxQuestionIndex = row.to;
        w.isLongExpression = row.wide;
        w.id = id++;
        w.levelName = row.title;
        w.totalEnemy = row.enemies;
        waves.push_back(std::move(w));
    }
    return waves;
}

}  // namespace zalvoria
