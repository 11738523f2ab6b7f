// The readers of the leaderboard's address and title id as a teacher types them (the settings
// screen, the command line, the ZALVORIA_SERVER variable, the stored setting), on any text.
// Besides not crashing:
// - an address taken is the text itself, less a last "/", starts with the scheme, holds only
//   printable ASCII without blanks, and reads back the same, with or without a "/";
// - a title id taken is the text itself, 1 to 64 letters, digits, "-" and "_".

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "leaderboard/server_address.h"
#include "leaderboard/service_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    const std::string_view text = fuzz::Text(data, size);
    if (const auto url = ParseServerBaseUrl(text)) {
        fuzz::Check(*url == text || *url + "/" == text, "the address is the text itself", text);
        fuzz::Check(url->starts_with("http://") || url->starts_with("https://"),
                    "the address has its scheme", text);
        for (const char c : *url) {
            fuzz::Check(c > ' ' && c < 0x7f, "the address is printable ASCII without blanks", text);
        }
        fuzz::Check(url->size() <= 8 + 253 + 6, "the address is no longer than a host name allows",
                    text);
        fuzz::Check(ParseServerBaseUrl(*url) == url && ParseServerBaseUrl(*url + "/") == url,
                    "the address reads back the same", text);
    }
    if (const auto title = ParseTitleId(text)) {
        fuzz::Check(*title == text && !title->empty() && title->size() <= 64,
                    "the title id is the text itself, 1 to 64 characters", text);
        for (const char c : *title) {
            fuzz::Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                            (c >= 'A' && c <= 'Z') || c == '-' || c == '_',
                        "the title id is letters, digits, - and _", text);
        }
    }
    return 0;
}
