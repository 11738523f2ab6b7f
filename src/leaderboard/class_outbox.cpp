/*
 * Keeps a player's class results in the preference store until the server has answered for them.
 * Results pass through two stages there: KeepSolve and KeepTotals add to a waiting list, and
 * SendWaiting moves the front of that list into a sealed batch with its own id. A sealed batch
 * goes out, and goes out again under the same id after a failure that is not final, before
 * anything newer is sealed. A busy flag keeps a second batch off the wire meanwhile, and a success
 * starts the next send. Joining or leaving a class clears both stages.
 */
#include "leaderboard/class_outbox.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "leaderboard/playfab_manager.h"
#include "platform/core/instance_slot.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/random.h"

namespace zalvoria {

namespace {

// Keys in the preference store: the first holds records that may still change, the second the
// sealed batch as it will be sent, the third that batch's id.
constexpr const char* kWaitingKey = "Class Outbox";
constexpr const char* kBatchKey = "Class Outbox Batch";
constexpr const char* kBatchIdKey = "Class Outbox Batch Id";
constexpr std::size_t kIdDigits = 32;
// What the server takes of one batch and one field (its own limits, kept well inside its body
// limit: a line may be 120 characters of up to 4 bytes each).
constexpr std::size_t kMostSets = 400;
// Measured on the question records as the store writes them, with their escapes, not on the
// request that goes out.
constexpr std::size_t kMostBatchBytes = 24000;
constexpr std::size_t kMostLineCharacters = 120;
constexpr std::size_t kMostKeyBytes = 80;
constexpr int kMostWrongTries = 1000;

// The run's part: whether a batch is on the wire. Forgotten when the engine shuts down.
struct Wire {
    bool busy = false;
};
std::unique_ptr<Wire>& WireSlot() {
    static std::unique_ptr<Wire> wire;
    return wire;
}
Wire& TheWire() {
    auto& slot = WireSlot();
    if (!slot) {
        // The static makes the registration happen once per process, while the slot itself can be
        // emptied by a shutdown and filled again by the next call.
        static const bool registered = [] {
            RegisterInstanceSlot([] { WireSlot().reset(); });
            return true;
        }();
        (void)registered;
        slot = std::make_unique<Wire>();
    }
    return *slot;
}

// What waits, or a sealed batch, as the store keeps it: one record a line, its fields apart by
// tabs, each field with "%", tab and line ends written as "%25", "%09", "%0A", "%0D".
//   Q <set> <line> <wrong tries> <help 0|1> <steps 0|1>    a question solved
//   S <set> <solved> <question index> <last active>         a set's progress (the latest)
//   T                                                       the totals changed
//   E <experience>, H <high score>                          the totals (a sealed batch only)
struct Records {
    std::vector<ClassQuestionResult> questions;
    std::vector<ClassSetResult> sets;
    bool totals = false;
    std::optional<int> experience;
    std::optional<int> highScore;

    // The experience and high score do not count here, since they belong to a sealed batch and
    // this asks whether anything waits.
    bool empty() const { return questions.empty() && sets.empty() && !totals; }
};

// The percent sign must be escaped too: a field holding the plain text "%09" is stored as "%2509"
// and so comes back as typed, not as a tab.
std::string Escaped(const std::string& field) {
    std::string out;
    for (const char c : field) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '\t':
                out += "%09";
                break;
            case '\n':
                out += "%0A";
                break;
            case '\r':
                out += "%0D";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string Unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A code needs two characters after the sign, so a "%" nearer the end of the field is kept
        // as it is.
        if (field[i] == '%' && i + 2 < field.size()) {
            const std::string code = field.substr(i + 1, 2);
            const char c = code == "25"   ? '%'
                           : code == "09" ? '\t'
                           : code == "0A" ? '\n'
                           : code == "0D" ? '\r'
                                          : '\0';
            // The zero character stands for an unknown code; "%41", for example, stays in the text
            // unchanged.
            if (c != '\0') {
                out.push_back(c);
                i += 2;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// Splits first and unescapes each piece after, so an escaped tab inside a field cannot be taken
// for a boundary. There is at least one field, even for an empty line, which lets Parse read f[0]
// unchecked.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(Unescaped(line.substr(start, tab - start)));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// The whole text has to be the number: "12x", an empty text and a value too large for T all fail.
template <class T>
bool Number(const std::string& text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads records in any order and skips the ones it cannot read, so one damaged line does not cost
// the rest. The last line may lack its line end.
Records Parse(const std::string& text) {
    Records records;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::vector<std::string> f = Fields(text.substr(start, end - start));
        start = end + 1;
        bool read = false;
        // The field counts include the letter: a Q record has its letter and five values, an S
        // record its letter and four.
        if (f[0] == "Q" && f.size() == 6) {
            ClassQuestionResult q{f[1], f[2], 0, f[4] == "1", f[5] == "1"};
            read = Number(f[3], q.wrongTries);
            if (read) {
                records.questions.push_back(std::move(q));
            }
        } else if (f[0] == "S" && f.size() == 5) {
            ClassSetResult s{f[1], 0, 0, 0};
            read = Number(f[2], s.solved) && Number(f[3], s.questionIndex) &&
                   Number(f[4], s.lastActive);
            if (read) {
                records.sets.push_back(std::move(s));
            }
        } else if (f[0] == "T" && f.size() == 1) {
            read = records.totals = true;
        } else if ((f[0] == "E" || f[0] == "H") && f.size() == 2) {
            int value = 0;
            read = Number(f[1], value);
            if (read) {
                (f[0] == "E" ? records.experience : records.highScore) = value;
            }
        }
        // A line with an empty first field, such as a blank one, is passed over without a log
        // entry.
        if (!read && !f[0].empty()) {
            Log("class outbox: a damaged record was left out");
        }
    }
    return records;
}

std::string QuestionRecord(const ClassQuestionResult& q) {
    return "Q\t" + Escaped(q.set) + "\t" + Escaped(q.line) + "\t" + std::to_string(q.wrongTries) +
           "\t" + (q.help ? "1" : "0") + "\t" + (q.steps ? "1" : "0") + "\n";
}

std::string Encoded(const Records& records) {
    std::string text;
    if (records.experience) {
        text += "E\t" + std::to_string(*records.experience) + "\n";
    }
    if (records.highScore) {
        text += "H\t" + std::to_string(*records.highScore) + "\n";
    }
    if (records.totals) {
        text += "T\n";
    }
    for (const ClassSetResult& s : records.sets) {
        text += "S\t" + Escaped(s.set) + "\t" + std::to_string(s.solved) + "\t" +
                std::to_string(s.questionIndex) + "\t" + std::to_string(s.lastActive) + "\n";
    }
    for (const ClassQuestionResult& q : records.questions) {
        text += QuestionRecord(q);
    }
    return text;
}

// What waits, or nothing.
void StoreWaiting(const Records& records) {
    // Deleting the key keeps an empty list and a missing one the same: Parse finds no record in
    // either case.
    if (records.empty()) {
        preferences().DeleteKey(kWaitingKey);
    } else {
        preferences().SetString(kWaitingKey, Encoded(records));
    }
}

// Accepts only lower-case hex digits at the full length, so a cut or altered id is caught by
// Sealed.
bool IsBatchId(const std::string& id) {
    return id.size() == kIdDigits && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A question's line as the server takes it: valid UTF-8 (a broken byte becomes "?"), no control
// characters (they become blanks), blanks trimmed, at most 120 characters.
std::string LineForServer(const std::string& line) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < line.size() && characters < kMostLineCharacters;) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // The lead byte tells the length of a UTF-8 sequence: 0xC3 gives 2, 0xE2 gives 3, 0xF0
        // gives 4. Zero marks a byte that cannot begin one, such as a stray 0x82.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xe  ? 3
                             : (byte >> 3) == 0x1e ? 4
                                                   : 0;
        bool whole = length > 0 && i + length <= line.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(line[i + k]) & 0xc0) == 0x80;
        }
        if (!whole) {
            out.push_back('?');
            ++i;
        } else if (length == 1) {
            out.push_back(byte < 0x20 || byte == 0x7f ? ' ' : char(byte));
            ++i;
        } else {
            // U+0080 to U+009F are control characters as well, and UTF-8 writes them as 0xC2
            // followed by 0x80 to 0x9F.
            const bool control =
                length == 2 && byte == 0xc2 && static_cast<unsigned char>(line[i + 1]) < 0xa0;
            out += control ? std::string(" ") : line.substr(i, length);
            i += length;
        }
        ++characters;
    }
    // Trimming comes after the cut, so leading blanks use up part of the 120 characters. A line of
    // nothing but blanks gives an empty text, which KeepSolve takes as no question.
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void DropSealed() {
    PreferenceStore& store = preferences();
    store.WriteTogether([&] {
        store.DeleteKey(kBatchKey);
        store.DeleteKey(kBatchIdKey);
    });
}

// The answer to a send may come after Joined or Left has deleted the batch it speaks of, so the id
// is compared before anything is dropped.
void DropSealedIf(const std::string& id) {
    if (preferences().GetString(kBatchIdKey) == id) {
        DropSealed();
    }
}

// Seals what waits (the first questions, up to the batch's bounds) into a new batch with the
// totals as they are now, in one save; nothing when nothing waits or the store refuses.
std::optional<ClassResults> Seal() {
    PreferenceStore& store = preferences();
    Records waiting = Parse(store.GetString(kWaitingKey));
    if (waiting.empty()) {
        return std::nullopt;
    }
    Records batch;
    // The totals are read now and not when they changed, so many KeepTotals calls end in one pair
    // of current values.
    batch.experience = store.GetInt(PlayfabManager::kPlayerExpKey);
    batch.highScore = store.GetInt(PlayfabManager::kHighScoreKey);
    // Sets beyond the bound stay in the waiting list and go with a later batch.
    const std::size_t sets = std::min(waiting.sets.size(), kMostSets);
    batch.sets.assign(waiting.sets.begin(), waiting.sets.begin() + std::ptrdiff_t(sets));
    waiting.sets.erase(waiting.sets.begin(), waiting.sets.begin() + std::ptrdiff_t(sets));
    std::size_t bytes = 0;
    std::size_t taken = 0;
    while (taken < waiting.questions.size() && int(taken) < ClassOutbox::kMostQuestions) {
        bytes += QuestionRecord(waiting.questions[taken]).size();
        // The first question is taken whatever its size; otherwise one record over the bound would
        // stay at the front and block all behind it.
        if (taken > 0 && bytes > kMostBatchBytes) {
            break;
        }
        ++taken;
    }
    batch.questions.assign(waiting.questions.begin(),
                           waiting.questions.begin() + std::ptrdiff_t(taken));
    waiting.questions.erase(waiting.questions.begin(),
                            waiting.questions.begin() + std::ptrdiff_t(taken));
    // The batch carries the totals from here on. Leaving the flag set would keep the waiting list
    // from ever becoming empty, and each success would seal another batch.
    waiting.totals = false;
    const std::string id = SystemRandomHex(kIdDigits);
    // What waits becomes the batch, with its id, in one save: a stop in between neither loses
    // it nor sends it under two ids. A batch the store does not hold is never sent.
    const bool sealed = store.WriteTogether([&] {
        StoreWaiting(waiting);
        store.SetString(kBatchKey, Encoded(batch));
        store.SetString(kBatchIdKey, id);
    });
    if (!sealed) {
        return std::nullopt;
    }
    // Reads the batch back from the store, so a first send and a repeat after a restart go through
    // the same path.
    return ClassOutbox::Sealed();
}

// Leaves the class name alone, which Joined and Left handle themselves. Both call this inside
// WriteTogether.
void Forget() {
    PreferenceStore& store = preferences();
    store.DeleteKey(kWaitingKey);
    store.DeleteKey(kBatchKey);
    store.DeleteKey(kBatchIdKey);
    store.DeleteKey(ClassOutbox::kClassKeyKey);
}

bool IsClassKey(const std::string& key) {
    return key.size() == 16 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string ServiceName() {
    return HasServices() ? backend().ServiceName() : std::string();
}

}  // namespace

namespace {

// A set's key as the server takes it: printable ASCII without blanks, at most 80 characters.
std::string FitKey(std::string key) {
    key.resize(std::min(key.size(), kMostKeyBytes));
    for (char& c : key) {
        // Both tests are needed: bytes above 0x7F are negative where char is signed and large
        // where it is not. Each byte is replaced by itself, so a two-byte letter becomes "__".
        if (c <= 0x20 || c >= 0x7f) {
            c = '_';
        }
    }
    return key.empty() ? std::string("set") : key;
}

}  // namespace

// Only the first dash becomes a slash: "minus-easy-1" gives "minus/easy-1".
std::string ClassSetKey(const std::string& progressName) {
    std::string key = progressName.substr(0, kMostKeyBytes);
    const std::size_t dash = key.find('-');
    if (dash != std::string::npos) {
        key[dash] = '/';
    }
    return FitKey(std::move(key));
}

std::string ClassOutbox::ClassName() {
    return preferences().GetString(kClassNameKey);
}

void ClassOutbox::Joined(const std::string& className) {
    PreferenceStore& store = preferences();
    store.WriteTogether([&] {
        // Has to come first, because it also deletes the class key written below. It keeps results
        // gathered for an earlier class from going to the new one.
        Forget();
        store.SetString(kClassNameKey, className);
        store.SetString(kClassKeyKey, ClassKeyOf(ServiceName(), className));
    });
    ForgetLessons();
}

void ClassOutbox::Left() {
    PreferenceStore& store = preferences();
    store.WriteTogether([&] {
        Forget();
        store.DeleteKey(kClassNameKey);
    });
    ForgetLessons();
}

std::string ClassOutbox::ClassKey() {
    PreferenceStore& store = preferences();
    std::string key = store.GetString(kClassKeyKey);
    // A missing or malformed key is worked out again from the two names, and stored only when
    // there is a class name.
    if (IsClassKey(key)) {
        return key;
    }
    const std::string name = ClassName();
    key = ClassKeyOf(ServiceName(), name);
    if (!name.empty()) {
        store.SetString(kClassKeyKey, key);
    }
    return key;
}

std::string ClassOutbox::ClassKeyOf(const std::string& serviceName, const std::string& className) {
    // FNV-1a over both names with a byte between that neither holds: the same class gives the
    // same key in every build and on every run.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&hash](unsigned char c) { hash = (hash ^ c) * 0x100000001b3ull; };
    for (const char c : serviceName) {
        add(static_cast<unsigned char>(c));
    }
    // Without this byte, "ab" with "c" and "a" with "bc" would hash alike.
    add(0);
    for (const char c : className) {
        add(static_cast<unsigned char>(c));
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key(16, '0');
    // Fills the digits from the right, four bits at a time, so the highest bits come first and
    // leading zeros are kept.
    for (std::size_t i = key.size(); i-- > 0; hash >>= 4) {
        key[i] = kDigits[hash & 0xf];
    }
    return key;
}

void ClassOutbox::ForgetLessons() {
    if (!HasServices()) {
        return;
    }
    const std::filesystem::path& folder = services().folders.persistent;
    std::error_code error;
    // With an empty folder the path would be relative and point into the working directory, hence
    // the check. The error code form does not throw when the file cannot be removed, and a file
    // that was not there logs nothing.
    if (!folder.empty() && std::filesystem::remove(folder / kClassLessonsFile, error)) {
        Log("the class lessons are forgotten");
    }
}

void ClassOutbox::KeepSolve(const ClassSolve& solve) {
    if (!InClass()) {
        return;
    }
    PreferenceStore& store = preferences();
    Records waiting = Parse(store.GetString(kWaitingKey));
    const std::string set = solve.key.empty() ? ClassSetKey(solve.set) : FitKey(solve.key);
    // A set has one waiting record, its latest: the older one goes and the new one is added at the
    // end. Questions are not merged, so solving the same line twice leaves two records.
    std::erase_if(waiting.sets, [&](const ClassSetResult& s) { return s.set == set; });
    waiting.sets.push_back({set, std::max(0, solve.solved), std::max(0, solve.questionIndex),
                            std::max<long long>(0, CalendarSeconds())});
    const std::string line = LineForServer(solve.line);
    // A solve without a usable line still counts for the set's progress and the totals.
    if (!line.empty()) {
        waiting.questions.push_back(
            {set, line, std::clamp(solve.wrongTries, 0, kMostWrongTries), solve.help, solve.steps});
    }
    waiting.totals = true;
    StoreWaiting(waiting);
    store.AfterSave([] { SendWaiting(); });
}

void ClassOutbox::KeepTotals() {
    if (!InClass()) {
        return;
    }
    PreferenceStore& store = preferences();
    Records waiting = Parse(store.GetString(kWaitingKey));
    // Stores just the mark that something changed; Seal looks up the numbers.
    waiting.totals = true;
    StoreWaiting(waiting);
    store.AfterSave([] { SendWaiting(); });
}

std::optional<ClassResults> ClassOutbox::Sealed() {
    PreferenceStore& store = preferences();
    if (!store.HasKey(kBatchKey)) {
        return std::nullopt;
    }
    // A batch whose id was lost can no longer be told from a new one: it gets a new id (it
    // may count twice, but it is not lost).
    if (!IsBatchId(store.GetString(kBatchIdKey))) {
        store.SetString(kBatchIdKey, SystemRandomHex(kIdDigits));
    }
    Records records = Parse(store.GetString(kBatchKey));
    ClassResults results;
    results.batchId = store.GetString(kBatchIdKey);
    results.experience = records.experience;
    results.highScore = records.highScore;
    results.sets = std::move(records.sets);
    results.questions = std::move(records.questions);
    return results;
}

int ClassOutbox::QuestionsWaiting() {
    // Questions already moved into a sealed batch are not in this number.
    return int(Parse(preferences().GetString(kWaitingKey)).questions.size());
}

bool ClassOutbox::OnTheWire() {
    return TheWire().busy;
}

void ClassOutbox::SendWaiting() {
    // The order matters: HasServices is asked before backend() is used.
    if (!InClass() || TheWire().busy || !HasServices() || !backend().IsLoggedIn()) {
        return;
    }
    // An older sealed batch goes before new results, under its old id, so the server can recognise
    // one it has already taken.
    std::optional<ClassResults> batch = Sealed();
    if (!batch) {
        batch = Seal();
    }
    if (!batch) {
        return;
    }
    const std::string id = batch->batchId;
    const std::size_t questions = batch->questions.size();
    // Set before the call, since a callback that runs during it clears the flag, and setting it
    // afterwards would leave it stuck.
    TheWire().busy = true;
    try {
        backend().SendClassResults(
            *batch,
            [id, questions](bool applied) {
                // Both this and the drop must come before SendWaiting: a busy wire would make it
                // return at once, and a batch still stored would be sent again. A batch the server
                // had taken before is dropped just the same.
                TheWire().busy = false;
                Log(applied ? "class results sent: " + std::to_string(questions) + " question(s)"
                            : "class results were taken before");
                DropSealedIf(id);
                SendWaiting();
            },
            [id](const BackendError& error) {
                TheWire().busy = false;
                const std::string why = error.report.substr(0, error.report.find('\n'));
                // The batch stays sealed, so the next SendWaiting repeats it. Nothing is retried
                // from here.
                if (error.kind != BackendError::Kind::final) {
                    Log("class results wait: " + why);
                    if (error.kind == BackendError::Kind::loginAgain && PlayfabManager::instance) {
                        PlayfabManager::instance->OnError(error);
                    }
                    return;
                }
                // Leaving clears the waiting list along with the batch, as there is no class left
                // to send either to.
                if (error.error == "NotInClass") {
                    Log("the class has let this player go: its waiting results are dropped");
                    Left();
                    return;
                }
                Log("class results dropped: they were refused (" + why + ")");
                // Only the refused batch goes; what still waits is kept for a later SendWaiting.
                DropSealedIf(id);
            });
    } catch (const NotLoggedInError&) {
        // No callback is relied on to clear the flag in this case. The batch remains in the store
        // for a send after the next login.
        TheWire().busy = false;
    }
}

}  // namespace zalvoria
