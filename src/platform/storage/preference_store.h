#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zalvoria {

// The game's lasting settings and progress: text keys mapped to 32-bit integers,
// single-precision decimals or texts, kept in one SQLite file ("prefs.sqlite" in the persistent
// folder) or, for tests, in memory (":memory:").
//
// Rules and pitfalls:
// - Every Set* is on disk when it returns, power loss included. Save() is there for callers
//   that flush explicitly and has nothing left to do.
// - A missing key reads as the fallback, and so does a key stored as another type than the one
//   asked for; HasKey is true whatever the type. Setting a key as another type replaces it.
// - Decimals come back bit for bit as they were set (NaN, infinities and -0 included).
// - Keys and texts are any UTF-8 text; they only ever reach SQLite as bound values.
// - A write that fails (disk full, file gone) writes one line to the logger and is otherwise
//   ignored, and a read that fails reads the fallback: the game never stops for its settings.
// - Used from the frame loop's thread only. Not copyable.
class PreferenceStore {
public:
    using Logger = std::function<void(std::string)>;

    // Opens (or creates) the store in `file`, or in memory for ":memory:". The file is looked at
    // whole first: every page and index, the table's shape and every row. A file that fails is
    // damaged: every row that can still be read is saved into a fresh store (see
    // SalvagePreferences), the damaged file is renamed to "<file>.corrupt-<n>" (n = 1, 2, ...
    // the first name free), and the fresh store takes its place, with one line to `log`. When
    // the file cannot be opened at all (missing folder, no rights, held by another program, a
    // disk that fails to read), or is damaged but what it holds cannot be saved now (a disk
    // that takes no writes), returns nullptr after one line to `log`, and leaves the file as it
    // is for the next start. A store that cannot be written (a read-only folder, a full disk)
    // is read into a copy in memory (an empty one when there is no file yet) that saves
    // nothing: single writes last for the run only, every WriteTogether is refused (none of its
    // writes is kept, it returns false), and CanSave() is false.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                                 Logger log = {});

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(const std::string& key, std::int32_t value);
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Deletes every key that begins with `prefix` (a set's per-question keys, say), all in one
    // write. An empty prefix deletes nothing.
    void DeleteKeysStartingWith(const std::string& prefix);
    void Save();

    // Runs `writes` (any of the Set* and Delete* above) as one save: after a crash or a power
    // cut the store holds all of them or none, so a value moved from one key to another is
    // never in neither. What `writes` did is saved even when it throws. Calls may nest; the
    // outermost saves.
    //
    // A write among them that fails (or a save that fails) keeps none of them: the later ones
    // are skipped with a line each, and the store is as it was before. Returns whether the
    // writes are saved; a nested call can only answer for the writes so far, the outermost
    // answers for all of them.
    bool WriteTogether(const std::function<void()>& writes);

    // Runs `step` once what has been written is saved: at once outside WriteTogether, else
    // when the outermost WriteTogether has saved; never when that save failed. For a file that
    // must only ever follow the store (a solved list after the solve's points).
    void AfterSave(std::function<void()> step);

    // Whether saving works now: false for a store opened for reading only, and after a write or
    // save that failed until one succeeds again.
    bool CanSave() const;

private:
    // The connection, its prepared statements and the logger; lives in the source file so no
    // SQLite header reaches the callers.
    struct Database;

    explicit PreferenceStore(std::unique_ptr<Database> database);

    std::unique_ptr<Database> database;
};

}  // namespace zalvoria
