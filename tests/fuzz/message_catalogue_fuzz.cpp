// The compiled catalogues of the game's languages. The input is read as a ".mo" file. Besides
// not crashing or reading outside the input (ASan watches):
// - a catalogue that is read finds the first form of every counting text it finds a form of;
// - placeholders are filled, and numbers drawn in every language's style, in any translation.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/services/language.h"
#include "platform/services/message_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    const std::string_view bytes = fuzz::Text(data, size);
    std::string why;
    const auto catalogue = MessageCatalogue::Read(bytes, &why);
    if (!catalogue) {
        fuzz::Check(!why.empty(), "a refused catalogue says why", bytes);
        return 0;
    }
    // The texts it holds are found by what the game would ask: the short pieces of the input.
    for (std::size_t at = 0; at + 1 < size && at < 256; ++at) {
        const std::string_view asked = bytes.substr(at, bytes.find('\0', at) - at);
        for (int form = 0; form < 6; ++form) {
            if (const std::string* found = catalogue->FindForm(asked, form)) {
                fuzz::Check(catalogue->Find(asked) != nullptr, "a counting text has a first form",
                            asked);
                Fill(*found, {{"name", "Mia"}, {"count", "3"}});
                for (const LanguageInfo& language : KnownLanguages()) {
                    DrawnNumbers(*found, language.numbers, true);
                }
            }
        }
    }
    return 0;
}
