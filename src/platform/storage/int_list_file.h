#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zalvoria {

// A list of 32-bit integers in a file of its own: how the game keeps a set's solved list.
//
// The bytes, all numbers little-endian:
//   "ZVIL"         4 bytes, the magic
//   version        u32, 1
//   count n        u32
//   entries        n x i32
//   checksum       u32, CRC-32 (as zlib and PNG compute it) of every byte before it
//
// Rules and pitfalls:
// - A file is read whole and written whole. Its size must be exactly what its count says, so a
//   truncated or lengthened file is damaged, not half read.
// - Writing replaces the file atomically: a fresh temporary file beside it (see OpenFreshTemporary)
// is
//   written, flushed to the disk, renamed over the file, and the folder is flushed. A link or
//   anything but a regular file under the file's name is refused, never written through. After a
//   crash or a power cut the file holds either the old list or the new one, whole.
// - A damaged file is never deleted: SetAsideFile moves it out of the way ("<file>.corrupt-<n>") so
//   a player's progress can still be rescued by hand.
// - Nothing here throws; failures come back as values with a reason.

struct IntListRead {
    enum class Status { ok, missing, damaged };
    Status status = Status::missing;
    std::vector<std::int32_t> values;
    std::string problem;  // for damaged: what is wrong ("checksum does not match", ...)
};

// The most entries a file may hold; a larger count is damage, not a reason to allocate.
inline constexpr std::uint32_t kIntListMaxCount = 1'000'000;

IntListRead ReadIntList(const std::filesystem::path& file);

// Returns false, with `error` set, when the list could not be written; the file is then as it
// was before the call.
bool WriteIntList(const std::filesystem::path& file, const std::vector<std::int32_t>& values,
                  std::string& error);

// The bytes of a list as WriteIntList stores them (tests build damaged files from them).
std::string EncodeIntList(const std::vector<std::int32_t>& values);

// Renames `file` to "<file>.corrupt-<n>" with the first n free and returns the new name;
// nullopt with `error` set when it cannot.
std::optional<std::filesystem::path> SetAsideFile(const std::filesystem::path& file,
                                                  std::string& error);

}  // namespace zalvoria
