/*
 * Answers GET and HEAD requests with the files of one folder. Claims picks the requests that are
 * not calls; Answer then maps the target to a relative path with FilePathOf, looks for a ".gz"
 * neighbour when the client takes gzip, and lets Open resolve and check the file. The file is
 * first opened for its size and time alone, which settle whether a 304 will do; contents are read
 * by a second Open only when they are sent. The path is checked twice, as text in FilePathOf and
 * as a resolved location in Open, and each check covers what the other cannot see.
 */
#include "server/static_files.h"

#include "server/class_calls.h"
#include "server/header_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace zalvoria {
namespace {

// The calls' paths: never a file's.
constexpr std::string_view kCallPrefix = "/Client/";
// Longer targets name no file of a build.
constexpr size_t kLongestTarget = 1024;

// The page may run its own scripts and compile its own WebAssembly, and reaches nothing
// outside its origin; images drawn by the page itself come as data: or blob: URLs.
constexpr std::string_view kSecurityHeaders =
    "Content-Security-Policy: default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
    "style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; worker-src 'self'; "
    "object-src 'none'; base-uri 'none'; frame-ancestors 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n";

// One year, without asking again: fit only for names that carry a content hash, where changed
// contents come under a new name. The other value lets a browser keep its copy but makes it ask
// each time, which the ETag can answer with a 304.
constexpr std::string_view kForever = "public, max-age=31536000, immutable";
constexpr std::string_view kAskAgain = "no-cache";

// ASCII letters only, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The digit's value in either case, or -1 for any other character; callers test for a negative
// result.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A byte no file name below the folder is asked for with.
bool IsRefusedByte(unsigned char byte) {
    // The control range includes NUL, which a target can spell as %00 and which would end the name
    // early in the C calls that Open makes.
    return byte < 0x20 || byte == 0x7f || byte == '\\';
}

// Indexed by tm_wday, where Sunday is 0, and by tm_mon, where January is 0. ParseHttpDate also
// searches the months, so their order and spelling serve both directions.
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The HTTP date form: "Sun, 06 Nov 1994 08:49:37 GMT" (in English whatever the locale).
std::string HttpDate(time_t seconds) {
    tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

// An If-Modified-Since date in that form; nullopt for any other.
std::optional<time_t> ParseHttpDate(std::string_view header) {
    // Copied because sscanf needs terminated text.
    std::string text(Trimmed(header));
    char day[4] = {};
    char month[4] = {};
    tm parts{};
    int consumed = 0;
    // %n is not counted among the seven fields and is stored only once "GMT" has matched, so a
    // missing "GMT" leaves consumed at 0. Comparing it with the length also refuses trailing text.
    // An absent header is empty text, fails here, and so counts as no date.
    if (std::sscanf(text.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d GMT%n", day, &parts.tm_mday, month,
                    &parts.tm_year, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 7 ||
        static_cast<size_t>(consumed) != text.size()) {
        return std::nullopt;
    }
    parts.tm_mon = -1;
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (std::strcmp(month, kMonths[i]) == 0) {
            parts.tm_mon = static_cast<int>(i);
        }
    }
    if (parts.tm_mon < 0) {
        return std::nullopt;
    }
    parts.tm_year -= 1900;
    // timegm reads the fields as UTC; mktime would shift them by the server's time zone.
    return timegm(&parts);
}

// Whether an If-None-Match list names `tag` (compared weakly: a W/ prefix is ignored) or is *.
bool NamesTag(std::string_view list, std::string_view tag) {
    // Splitting at commas suits the tags made by EntityTag, which hold only quotes, hexadecimal
    // digits, dashes and "gz". Entries are compared with their quotes on, as the tag has them too.
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view entry = Trimmed(list.substr(0, comma));
        if (entry.substr(0, 2) == "W/") {
            entry.remove_prefix(2);
        }
        if (entry == "*" || entry == tag) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return false;
}

// Without a slash, npos + 1 wraps to 0 and the whole path is returned.
std::string_view LastSegment(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

CallAnswer NotFound(const CallRequest& request) {
    CallAnswer answer;
    answer.httpStatus = 404;
    // (A HEAD answer's length is the one a GET would have, its body nothing.)
    if (request.method != "HEAD") {
        answer.body = "Not found\n";
    }
    // The 10 is the length of "Not found\n"; the two must change together.
    answer.headerLines =
        "Content-Type: text/plain; charset=utf-8\r\nContent-Length: 10\r\n"
        "Cache-Control: no-cache\r\n";
    answer.headerLines.append(kSecurityHeaders);
    return answer;
}

}  // namespace

// What Open learned about a file. Once contents are read, size is their length, so Content-Length
// and body agree.
struct StaticFiles::Found {
    off_t size = 0;
    timespec modified{};
    // Empty unless asked for.
    std::string contents;
};

namespace {

// Size and time of change, each variant its own.
std::string EntityTag(const StaticFiles::Found& file, bool gzipped) {
    char tag[64];
    // A file of 255 bytes changed exactly one second after the epoch gets "ff-3b9aca00", the time
    // being in nanoseconds. The "-gz" keeps a client's copy of one variant from being confirmed as
    // the other.
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s\"", static_cast<unsigned long long>(file.size),
                  static_cast<unsigned long long>(file.modified.tv_sec) * 1'000'000'000ull +
                      static_cast<unsigned long long>(file.modified.tv_nsec),
                  gzipped ? "-gz" : "");
    return tag;
}

}  // namespace

// Keeps the folder's absolute path with all links resolved. Open compares resolved paths against
// it by prefix, which would fail for files inside if folder_ still contained a link.
StaticFiles::StaticFiles(const std::string& folder) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (::realpath(folder.c_str(), resolved) == nullptr || ::stat(resolved, &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
        throw std::runtime_error("the web folder " + folder + " is not a folder");
    }
    folder_ = resolved;
}

bool StaticFiles::Claims(const CallRequest& request) const {
    if (request.method != "GET" && request.method != "HEAD") {
        return false;
    }
    return request.target.substr(0, kCallPrefix.size()) != kCallPrefix &&
           !ClassCalls::Claims(request.target);
}

// Missing, outside the folder, not a regular file, too large or unreadable all give nullopt, so
// the caller answers each with the same 404.
std::optional<StaticFiles::Found> StaticFiles::Open(const std::string& relative,
                                                    bool withContents) const {
    // Resolved first, so a link that leads out of the folder is seen as such; the file is then
    // opened without following a link in its last step, should one have appeared meanwhile.
    std::string asked = folder_ + "/" + relative;
    char resolved[PATH_MAX];
    if (::realpath(asked.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    std::string_view inside(resolved);
    // The byte after the prefix must be a slash: with the folder /srv/web, the path /srv/web2/a
    // shares the prefix but has '2' there. The length test refuses the folder itself and keeps the
    // index in range.
    if (inside.size() <= folder_.size() + 1 || inside.substr(0, folder_.size()) != folder_ ||
        inside[folder_.size()] != '/') {
        return std::nullopt;
    }
    // Non-blocking, so a FIFO put in the folder cannot hold the serving thread in open().
    int fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    // Closes the descriptor on every way out, including an exception from resizing contents.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the descriptor rather than the path, so the answer is about the very file that was
    // opened. The size limit bounds what is held in memory below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > kLargestFile) {
        return std::nullopt;
    }
    Found found;
    found.size = info.st_size;
    found.modified = info.st_mtim;
    if (withContents) {
        // At most the size seen: a file that grows meanwhile is cut there, one that shrinks
        // is sent as it now is, and its size with it.
        found.contents.resize(static_cast<size_t>(info.st_size));
        size_t read = 0;
        // pread may return fewer bytes than asked for, so it is repeated from where it stopped. An
        // interrupted call is tried again, and 0 means that the file ended early.
        while (read < found.contents.size()) {
            ssize_t got = ::pread(fd, found.contents.data() + read, found.contents.size() - read,
                                  static_cast<off_t>(read));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return std::nullopt;
            }
            if (got == 0) {
                break;
            }
            read += static_cast<size_t>(got);
        }
        found.contents.resize(read);
        found.size = static_cast<off_t>(read);
    }
    return found;
}

CallAnswer StaticFiles::Answer(const CallRequest& request) const {
    std::optional<std::string> relative = FilePathOf(request.target);
    if (!relative) {
        return NotFound(request);
    }
    std::optional<Found> file;
    // For "app.js" this asks for "app.js.gz"; if that cannot be opened, the plain file is used.
    std::string chosen = *relative + ".gz";
    if (AcceptsGzip(request.acceptEncoding)) {
        file = Open(chosen, false);
    }
    const bool gzipped = file.has_value();
    if (!gzipped) {
        chosen = *relative;
        file = Open(chosen, false);
    }
    if (!file) {
        return NotFound(request);
    }
    bool unchanged = false;
    // A tag list takes precedence: when one is sent the date is not looked at, even if no tag
    // matches.
    if (!request.ifNoneMatch.empty()) {
        unchanged = NamesTag(request.ifNoneMatch, EntityTag(*file, gzipped));
    } else if (std::optional<time_t> since = ParseHttpDate(request.ifModifiedSince)) {
        // Compared in whole seconds, as an HTTP date has no fraction. A file changed at 10.7 s is
        // announced as 10 and must still count as unchanged when 10 comes back.
        unchanged = file->modified.tv_sec <= *since;
    }
    // Read only when it is sent (and its tag then taken from what was read).
    if (!unchanged && request.method != "HEAD") {
        // The file may have been replaced since the first look, so size, time and tag are all
        // taken from this second one, and a file now gone becomes a 404.
        file = Open(chosen, true);
        if (!file) {
            return NotFound(request);
        }
    }

    CallAnswer answer;
    answer.httpStatus = unchanged ? 304 : 200;
    std::string& lines = answer.headerLines;
    lines.reserve(640);
    // A 304 has no body and so leaves out type, length and encoding; the caching lines and the tag
    // below go out either way.
    if (!unchanged) {
        lines.append("Content-Type: ");
        // Taken from the name asked for, not from chosen, so a gzipped script is still labelled as
        // a script.
        lines.append(ContentTypeOf(*relative));
        lines.append("\r\nContent-Length: ");
        lines.append(std::to_string(file->size));
        lines.append("\r\n");
        if (gzipped) {
            lines.append("Content-Encoding: gzip\r\n");
        }
    }
    // Sent with both variants, so that a shared cache does not hand the gzipped bytes to a client
    // that cannot read them.
    lines.append("Vary: Accept-Encoding\r\nCache-Control: ");
    lines.append(CarriesContentHash(LastSegment(*relative)) ? kForever : kAskAgain);
    lines.append("\r\nETag: ");
    lines.append(EntityTag(*file, gzipped));
    lines.append("\r\nLast-Modified: ");
    lines.append(HttpDate(file->modified.tv_sec));
    lines.append("\r\n");
    lines.append(kSecurityHeaders);
    if (!unchanged) {
        answer.body = std::move(file->contents);
    }
    return answer;
}

// Turns a request target into a path relative to the folder, or nullopt when it cannot name a file
// there. Query and fragment are cut off first.
std::optional<std::string> FilePathOf(std::string_view target) {
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path.front() != '/' || path.size() > kLongestTarget) {
        return std::nullopt;
    }
    std::string decoded;
    decoded.reserve(path.size());
    for (size_t i = 1; i < path.size(); ++i) {
        auto byte = static_cast<unsigned char>(path[i]);
        if (byte == '%') {
            // The bound ensures that both digits exist, so a target ending in "%2" is refused.
            // "%2e" gives 2 * 16 + 14 = 46, a dot, which the segment check below then sees like
            // any other.
            int high = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
            int low = high >= 0 ? HexValue(path[i + 2]) : -1;
            if (low < 0) {
                return std::nullopt;
            }
            byte = static_cast<unsigned char>(high * 16 + low);
            // An encoded slash would join segments the checks below saw apart.
            if (byte == '/') {
                return std::nullopt;
            }
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        }
        // Tested after decoding, so "%5c" is refused just like a plain backslash.
        if (IsRefusedByte(byte)) {
            return std::nullopt;
        }
        decoded.push_back(static_cast<char>(byte));
    }
    if (decoded.empty()) {
        return "index.html";
    }
    // Every segment: not empty (so no trailing slash: folders are not listed), no leading dot.
    size_t start = 0;
    // Works on the decoded text, so "%2e%2e/x" is refused in the same way as "../x". "a//b" and
    // "a/" fail on their empty segment.
    while (true) {
        size_t slash = decoded.find('/', start);
        std::string_view segment = std::string_view(decoded).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment.front() == '.') {
            return std::nullopt;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return decoded;
}

std::string_view ContentTypeOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes = {{
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"wasm", "application/wasm"},
        {"json", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"css", "text/css; charset=utf-8"},
        {"txt", "text/plain; charset=utf-8"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"ico", "image/x-icon"},
        {"webp", "image/webp"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"wav", "audio/wav"},
    }};
    // Only the last segment counts, so the dot in "v1.2/readme" does not start an extension. A
    // leading dot does not start one either.
    std::string_view file = LastSegment(name);
    size_t dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        std::string_view extension = file.substr(dot + 1);
        for (const auto& [known, type] : kTypes) {
            if (EqualsIgnoringCase(extension, known)) {
                return type;
            }
        }
    }
    return "application/octet-stream";
}

// True for names such as "app.0a1b2c3d.js", where the part between the last two dots is at least
// eight hexadecimal digits. "app.min.js" fails on length. A wrong yes would be costly, as browsers
// would then keep the file for a year without asking.
bool CarriesContentHash(std::string_view name) {
    size_t extension = name.rfind('.');
    if (extension == std::string_view::npos || extension == 0 || extension + 1 == name.size()) {
        return false;
    }
    // Starts just before the extension's dot, so that it finds the dot ahead of it. In
    // "app.0a1b2c3d.js" the dots are at 3 and 12, leaving 12 - 3 - 1 = 8 digits.
    size_t hash = name.rfind('.', extension - 1);
    if (hash == std::string_view::npos || hash == 0) {
        return false;
    }
    std::string_view digits = name.substr(hash + 1, extension - hash - 1);
    if (digits.size() < 8) {
        return false;
    }
    for (char c : digits) {
        if (HexValue(c) < 0) {
            return false;
        }
    }
    return true;
}

// An entry that names gzip outweighs "*" wherever it stands: "gzip;q=0, *" gives false, "*" alone
// gives true. An empty header accepts nothing.
bool AcceptsGzip(std::string_view acceptEncoding) {
    bool named = false;
    bool gzip = false;
    bool any = false;
    while (!acceptEncoding.empty()) {
        size_t comma = acceptEncoding.find(',');
        std::string_view entry = acceptEncoding.substr(0, comma);
        size_t semicolon = entry.find(';');
        std::string_view coding = Trimmed(entry.substr(0, semicolon));
        bool refused = false;
        if (semicolon != std::string_view::npos) {
            std::string_view parameter = Trimmed(entry.substr(semicolon + 1));
            if (parameter.size() >= 2 && Lower(parameter[0]) == 'q' && parameter[1] == '=') {
                // q=0, q=0.0, q=0.000: refused; anything else is some weight above none.
                std::string_view weight = Trimmed(parameter.substr(2));
                // "0.0" consists only of zeros and dots and is refused; "0.5" has a 5 and is
                // accepted.
                refused = !weight.empty() && weight.find_first_not_of("0.") == std::string::npos;
            }
        }
        if (EqualsIgnoringCase(coding, "gzip") || EqualsIgnoringCase(coding, "x-gzip")) {
            named = true;
            gzip = !refused;
        } else if (coding == "*") {
            any = !refused;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        acceptEncoding.remove_prefix(comma + 1);
    }
    return named ? gzip : any;
}

std::chrono::milliseconds SendingAllowance(size_t bytes) {
    constexpr size_t kFree = 64 * 1024;
    constexpr size_t kPerSecond = 32 * 1024;
    // The first 64 KiB add nothing, then each full 32 KiB adds a second: 1 MiB gives (1048576 -
    // 65536) / 32768 = 30 seconds. The comparison keeps the unsigned subtraction from wrapping on
    // small sizes.
    return std::chrono::seconds(bytes > kFree ? (bytes - kFree) / kPerSecond : 0);
}

}  // namespace zalvoria
