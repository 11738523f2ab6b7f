/*
 * Turns a list of 32-bit integers into one checksummed run of bytes and back, and renames a file
 * that is not to be read again. Writing encodes the whole list in memory, puts it in a temporary
 * file and takes the real name only at the end. Reading goes from cheap checks to costly ones,
 * each making the next one's offsets valid, and decodes entries only after the checksum agrees.
 * Reading moves nothing aside itself: the caller gets the status and the reason and decides.
 */
#include "platform/storage/int_list_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/services/file_calls.h"
#include "platform/services/file_write.h"

namespace zalvoria {
namespace {

// Four separate characters, not a string literal, so sizeof is 4 with no closing zero to count or
// write.
constexpr char kMagic[4] = {'Z', 'V', 'I', 'L'};
constexpr std::uint32_t kVersion = 1;
// Magic, version, count and checksum around the entries.
constexpr std::size_t kFrameBytes = 16;

// Takes a length so that the reader can leave out the stored checksum in the last four bytes.
std::uint32_t Crc32(const std::string& bytes, std::size_t length) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Shifts, not a memory copy, fix the byte order on every machine: 1 goes out as 01 00 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFFu));
    }
}

// The caller must have checked that four bytes stand at `at`. The unsigned cast matters: a byte
// such as 0xFF, sign-extended, would overwrite the higher bytes already gathered.
std::uint32_t GetU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) {
        v = (v << 8) | static_cast<unsigned char>(in[at + std::size_t(k)]);
    }
    return v;
}

IntListRead Damaged(std::string problem) {
    IntListRead r;
    r.status = IntListRead::Status::damaged;
    r.problem = std::move(problem);
    return r;
}

// Reads errno, so it must be called before another system call can change it.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::string EncodeIntList(const std::vector<std::int32_t>& values) {
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(values.size()));
    for (const std::int32_t v : values) {
        PutU32(out, static_cast<std::uint32_t>(v));
    }
    // The checksum is worked out before PutU32 appends it, so it covers exactly the bytes in front
    // of it.
    PutU32(out, Crc32(out, out.size()));
    return out;
}

IntListRead ReadIntList(const std::filesystem::path& file) {
    std::error_code ec;
    // A link under the file's name is not the game's own: it is neither read through nor
    // replaced nor moved aside.
    const auto status = std::filesystem::symlink_status(file, ec);
    if (!std::filesystem::exists(status)) {
        return {};
    }
    if (std::filesystem::is_symlink(status)) {
        return Damaged("a link, not a file of the game's");
    }
    // A folder, a device or a pipe under the file's name is not ours, and reading one could
    // block or never end.
    if (!std::filesystem::is_regular_file(status)) {
        return Damaged("not a regular file");
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return Damaged("its size cannot be read: " + ec.message());
    }
    // An empty list takes exactly 16 bytes, so from here on the header and the checksum are within
    // bounds.
    if (size < kFrameBytes) {
        return Damaged("too short (" + std::to_string(size) + " bytes)");
    }
    // Checked before loading, so at most 4,000,016 bytes are expected in memory.
    if (size > kFrameBytes + 4ull * kIntListMaxCount) {
        return Damaged("too long (" + std::to_string(size) + " bytes)");
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The offsets below rest on `size`, so a file that changed length since it was measured is
    // turned away.
    if (in.bad() || bytes.size() != size) {
        return Damaged("cannot be read whole");
    }
    if (bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
        return Damaged("not a solved-list file");
    }
    const std::uint32_t version = GetU32(bytes, 4);
    if (version != kVersion) {
        return Damaged("of version " + std::to_string(version) + ", not " +
                       std::to_string(kVersion));
    }
    const std::uint32_t count = GetU32(bytes, 8);
    // The count must explain the size to the byte: 3 entries need 16 + 12 = 28.
    if (count > kIntListMaxCount || size != kFrameBytes + 4ull * count) {
        return Damaged("its length does not match its count of " + std::to_string(count));
    }
    const std::size_t body = bytes.size() - 4;
    if (GetU32(bytes, body) != Crc32(bytes, body)) {
        return Damaged("checksum does not match");
    }
    IntListRead r;
    r.status = IntListRead::Status::ok;
    r.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Entries start after the 12 header bytes: with three of them the last is at 20 and ends
        // at 24, where the checksum begins.
        r.values.push_back(static_cast<std::int32_t>(GetU32(bytes, 12 + 4 * i)));
    }
    return r;
}

bool WriteIntList(const std::filesystem::path& file, const std::vector<std::int32_t>& values,
                  std::string& error) {
    const std::string bytes = EncodeIntList(values);
    std::filesystem::path temporary;
    const int fd = OpenFreshTemporary(file, 0600, temporary);
    if (fd < 0) {
        error = SystemError("cannot make a temporary file beside " + file.string());
        return false;
    }
    // The flush must come before the rename, or a power cut could leave the real name on contents
    // that never reached the disk.
    const bool written = WriteAll(fd, bytes) && fileCalls().fsync(fd) == 0;
    if (!written) {
        error = SystemError("cannot write " + temporary.string());
    }
    // Closed even after a failed write, to release the descriptor; the first error is already
    // recorded and is kept.
    if (::close(fd) != 0 && written) {
        error = SystemError("cannot write " + temporary.string());
        ::unlink(temporary.c_str());
        return false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (ReplaceWithTemporary(temporary, file) != 0) {
        error = SystemError("cannot replace " + file.string());
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is only lasting once the folder that holds the name is on the disk too.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // Failing to open or flush the folder does not return false, since the new list already stands
    // under the name.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::filesystem::path> SetAsideFile(const std::filesystem::path& file,
                                                  std::string& error) {
    std::error_code ec;
    // Only a file of the game's own is moved: not a link, nor what a link leads to.
    const auto standing = std::filesystem::symlink_status(file, ec);
    if (!std::filesystem::is_regular_file(standing)) {
        error = std::filesystem::is_symlink(standing) ? "it is a link, not a file of the game's"
                                                      : "it is not a regular file";
        return std::nullopt;
    }
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        // Looks at the name itself, so even a link that leads nowhere counts as taken. With 1 and
        // 2 taken, the file becomes ".corrupt-3".
        const auto taken = std::filesystem::symlink_status(aside, ec);
        // The type is tested before `ec`, because a free name may set `ec` as well.
        if (taken.type() != std::filesystem::file_type::not_found) {
            if (ec) {
                error = ec.message();
                return std::nullopt;
            }
            continue;
        }
        // A rename replaces a file already under the new name, which is why a free one is sought
        // first.
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        return aside;
    }
    error = "no free name beside it";
    return std::nullopt;
}

}  // namespace zalvoria
