#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/call_router.h"

namespace zalvoria {

// The files of one folder (the game's browser build) served at `/` beside the calls: GET and
// HEAD of any path outside /Client/, which stays the calls'.
//
// A target names a file by its path below the folder, percent-decoded; `/` is index.html. A
// target is refused (404, nothing opened) when it has a segment that is empty or starts with a
// dot (`..`, dotfiles), an encoded `/` or `\`, a control byte or NUL, or a broken escape; a
// name that resolves (through symbolic links) outside the folder, a folder (no listings), and
// anything but a regular file of at most kLargestFile bytes are not found either.
//
// A file `X.gz` beside `X` goes to clients that accept gzip, with `Content-Encoding: gzip` and
// the type of `X`. Files whose names carry their content's hash (see CarriesContentHash) may
// be kept by caches for a year; every other file is checked again each time (`no-cache`),
// which its ETag and Last-Modified answer with 304 when it did not change. Every answer
// carries the page's content security policy: the build's own scripts, styles, images, fonts,
// workers and calls, WebAssembly compiled from them, nothing from any other origin.
//
// Files are read whole on the serving thread as they are asked for, from the page cache in
// practice; nothing is kept between requests, so a rebuilt folder is served at once.
// Thread-safe.
class StaticFiles {
public:
    // Files larger than this are not served: each is read whole into memory.
    static constexpr size_t kLargestFile = 32u << 20;

    // `folder` must name a folder; throws std::runtime_error when it does not.
    explicit StaticFiles(const std::string& folder);

    // Whether the request is for a file rather than a call.
    bool Claims(const CallRequest& request) const;
    CallAnswer Answer(const CallRequest& request) const;

    const std::string& folder() const { return folder_; }

    // A file opened to be sent: its size, time of change and (when read) contents.
    struct Found;

private:
    std::optional<Found> Open(const std::string& relative, bool withContents) const;

    // Absolute, with every symbolic link resolved.
    std::string folder_;
};

// The path below the folder that `target` names ("index.html" for `/`), or nullopt when it is
// refused (see StaticFiles).
std::optional<std::string> FilePathOf(std::string_view target);

// The Content-Type for a file's name, by its extension; application/octet-stream for unknown.
std::string_view ContentTypeOf(std::string_view name);

// A name carries its content's hash when it reads `STEM.HASH.EXT` with HASH 8 or more hex
// digits (`zalvoria.3f9a0c2e.wasm`, `andika.0123abcd4567.ttf`).
bool CarriesContentHash(std::string_view name);

// How much longer than the write time-out an answer of `bytes` may take to send: none for
// the first 64 KiB, then a second for every 32 KiB (a client that takes the game's build
// slower than that is let go).
std::chrono::milliseconds SendingAllowance(size_t bytes);

// Whether an Accept-Encoding header takes gzip (named, or `*`, without q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace zalvoria
