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
// - Anything else that exists under the name (a device such as /dev/full, a pipe with a reader)
//   is written straight into, and every write is checked; it is never replaced or removed. A
//   pipe with no reader is refused at once rather than waited on.
//
// Returns false with one line in `error` ("cannot write shots/a.png: No space left on device").
//
// A run stopped halfway (killed, a power cut) leaves "<file>.part-<pid>": the next write of
// the same file removes it, and ClearStaleParts clears a whole folder at start.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Removes the part files WriteWholeFile left in `folder` (not below it): regular files named
// "<name>.part-<pid>" whose writing process is gone. Nothing else is touched, a part of a
// writer still running included. Returns what was removed.
std::vector<std::filesystem::path> ClearStaleParts(const std::filesystem::path& folder);

}  // namespace zalvoria
