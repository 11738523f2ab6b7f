#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zalvoria {

// The most a question set file may hold. A shipped set of 1000 long lines is some 40 KB; this
// leaves room for any set a person writes and keeps a wrong file from filling the memory.
inline constexpr std::size_t kMaxQuestionSetBytes = 4u << 20;

// Reads a question set file whole. Only a regular file is read: a folder, a device such as
// /dev/zero or a named pipe is refused without being opened, so nothing is read for ever or
// waited on. On failure returns nullopt and sets `reason` ("there is no such file", "it is a
// folder", "it is larger than 4 MB", ...).
std::optional<std::string> ReadQuestionSetFile(const std::filesystem::path& file,
                                               std::string& reason,
                                               std::size_t maxBytes = kMaxQuestionSetBytes);

// The one line that names a set file that could not be read, by `name`, and why:
// "cannot read the question set sets/x.txt: there is no such file".
std::string SetFileError(const std::string& name, const std::string& reason);

}  // namespace zalvoria
