#pragma once

#include <string>
#include <string_view>

namespace zalvoria {

// Whether `url` is a web address the game may hand to the browser: "http://" or "https://"
// (any case) and a host, written with the plain characters of an address only (letters, digits
// and - . _ ~ : / ? # [ ] @ & + , ; = %). Anything else (another scheme, a blank, a quote, a
// control character, a non-ASCII byte) is refused, so nothing but a web page is ever opened.
bool IsWebLink(std::string_view url);

// Opens an address in the browser or the store. Implementations open web links only and answer
// false, opening nothing, for any other text.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// For a platform with no browser: opens nothing.
class NoLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string&) override { return false; }
};

}  // namespace zalvoria
