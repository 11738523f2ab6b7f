#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// Writes `bytes` as the whole of `file`, all or nothing: a file is either there complete or
// not changed at all, whatever fails (a full disk, a missing folder, no rights).
//
// - A regular file (or a new one) is written beside itself under a temporary name, synced and
//   then renamed over `file`; on failure the temporary file is removed and `file` is as it was.
// - A link under the name is refused (ELOOP): nothing is written through it, nor is it replaced.
// - Anything else that exists under the name (a device such as /dev/full, a pipe with a reader)
//   is written straight into, and every write is checked; it is never replaced or removed. A
//   pipe with no reader is refused at once rather than waited on.
//
// Returns false with one line in `error` ("cannot write shots/a.png: No space left on device").
//
// A run stopped halfway (killed, a power cut) leaves "<file>.part-<pid>": the next write of
// the same file removes it, and ClearStaleParts clears a whole folder at start.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The two steps of replacing a file of the game's own folder without being led astray by what
// someone planted there:
// - OpenFreshTemporary makes "<target>.tmp-<16 hex digits>" beside `target`, the digits from
//   the system's entropy source, created new (O_EXCL) and never through a link (O_NOFOLLOW),
//   with `mode`. It returns the descriptor, or -1 with errno set.
// - ReplaceWithTemporary renames it over `target` only when what stands at `target` is a
//   regular file or nothing: a link (ELOOP) or anything else (EEXIST, EISDIR for a folder)
//   is refused and left as it is. 0, or -1 with errno set; the caller removes the temporary.
// The folder itself may be a link (a user's choice); only names inside it are checked.
// ClearStaleParts removes such temporaries that a stopped run left.
int OpenFreshTemporary(const std::filesystem::path& target, unsigned mode,
                       std::filesystem::path& temporary);
int ReplaceWithTemporary(const std::filesystem::path& temporary,
                         const std::filesystem::path& target);

// Removes the part files WriteWholeFile left in `folder` (not below it): regular files named
// "<name>.part-<pid>" whose writing process is gone, and the temporaries of
// OpenFreshTemporary ("<name>.tmp-<16 hex digits>"). Nothing else is touched, a part of a
// writer still running included. Returns what was removed.
std::vector<std::filesystem::path> ClearStaleParts(const std::filesystem::path& folder);

}  // namespace zalvoria
