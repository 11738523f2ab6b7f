#pragma once

#include <optional>
#include <string>

#include "platform/backend/backend_client.h"

namespace zalvoria {

// One solve of a game in a class, as its class's server is told of it: the set (the name its
// progress is kept under; the class knows it by ClassSetKey of it, or by `key` when the set has
// a key of the class's own, as a lesson has) and the question's line, the wrong tries before the
// solve, whether Help or the worked steps were used, and the set's solved count and question
// index after it.
struct ClassSolve {
    std::string set;
    std::string line;
    int wrongTries = 0;
    bool help = false;
    bool steps = false;
    int solved = 0;
    int questionIndex = 0;
    std::string key;  // the class's own key of the set ("lesson/<id>"); empty: from `set`
};

// The lessons of the class joined, as the game keeps them in its persistent folder (see
// shell/class_lessons.h). They belong to the membership: whatever ends it forgets them.
inline constexpr const char* kClassLessonsFile = "class-lessons.json";

// What a game in a class tells the class's server, offline first and exactly once, the way the
// board's statistics go (StatisticOutbox):
//
// - A solve is kept in the preference store in the caller's save (the solve's own), so it is
//   neither lost nor counted twice when the game stops in between. Nothing is kept while the
//   game is in no class: nothing about the child leaves the device before a join.
// - What waits is sealed into one batch with a random id (the system's entropy source),
//   stored in one save before it is first sent: per set its solved count, question index and
//   last activity; per question its wrong tries and whether Help or the steps were used; the
//   experience and high score as they are then. Until the server answers, the batch is sent
//   again as it is, with the same id, and the server applies it once. One batch is on the wire
//   at a time; what is solved meanwhile goes in the next.
// - A network fault, a busy server, throttling or an expired session keeps the batch for the
//   next chance: the next solve, the next screen with the board's manager, the next login.
//   "NotInClass" (the teacher took the child out) forgets the class and all that waits; any
//   other refusal drops the batch with one debug line.
// - Joining or leaving a class drops whatever waits, and the kept lessons (kClassLessonsFile):
//   they belonged to the membership that ended. So does "NotInClass".
//
// Keys: "Class Name" (the class joined, shown at home), "Class Key" (see ClassKey), "Class
// Outbox" (what waits, not sealed yet), "Class Outbox Batch" and "Class Outbox Batch Id" (the
// sealed batch and its id).
class ClassOutbox {
public:
    static constexpr const char* kClassNameKey = "Class Name";
    static constexpr const char* kClassKeyKey = "Class Key";
    // A batch holds at most this many questions; more wait for the next one.
    static constexpr int kMostQuestions = 200;

    // The class joined; empty when in none.
    static std::string ClassName();
    static bool InClass() { return !ClassName().empty(); }
    // The server took the child into `className`, or let them go (or never had them).
    static void Joined(const std::string& className);
    static void Left();
    // The class joined, told from every other: 16 of [0-9a-f], a hash of the service's name and
    // the class's name as the join answered (kept then, so a renamed class keeps it). Rejoining
    // the same class on the same server gives the same key; a class on another server, or
    // another class, gives another. A class joined before keys were kept gets the key of its
    // name now. Nothing of the server's text is in it, so it may name files.
    static std::string ClassKey();
    static std::string ClassKeyOf(const std::string& serviceName, const std::string& className);
    // Removes the kept lessons' file, when there is one.
    static void ForgetLessons();

    // Keeps one solve for the next batch; nothing in no class. Sends once the caller's save is
    // made (see SendWaiting).
    static void KeepSolve(const ClassSolve& solve);
    // The experience or high score changed without a solve (a competition's new high score):
    // the next batch carries them.
    static void KeepTotals();
    // Sends the sealed batch, or seals what waits into one and sends it; nothing while one is
    // on the wire, when not logged in, or in no class.
    static void SendWaiting();

    // What waits, for tests and logs: the sealed batch (nothing when none), and the questions
    // kept for later batches.
    static std::optional<ClassResults> Sealed();
    static int QuestionsWaiting();
    static bool OnTheWire();
};

// The key a class knows a set by, from the name its progress is kept under: the first "-"
// becomes "/" ("add-easy-set1" is "add/easy-set1", "set-sums-00ff" is "set/sums-00ff"), and
// anything but printable ASCII without blanks becomes "_", at most 80 characters. A lesson's
// progress name is not its key: its solves carry the key in ClassSolve::key.
std::string ClassSetKey(const std::string& progressName);

}  // namespace zalvoria
