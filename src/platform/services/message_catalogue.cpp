/*
 * Parses a compiled catalogue into a map from each English text to its translated forms, and holds
 * the rules that pick a form for a number. Read checks the header and both tables before it
 * touches an entry, and gives back a catalogue only if every entry is sound. Lookups then need
 * only the map, and PluralForm gives the index that FindForm takes.
 */
#include "platform/services/message_catalogue.h"

#include <cstdint>

namespace zalvoria {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderBytes = 28;
// More texts than this is no catalogue of ours; it also bounds the work a damaged count asks.
constexpr std::uint64_t kMostTexts = 1u << 20;

// A view over the caller's bytes with the byte order found by Magic, which must run before the
// other words are read. It owns nothing, so Read copies the texts it keeps.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool Magic() {
        std::uint32_t magic = Word(0, false);
        if (magic == kMagic) {
            return true;
        }
        // The flag stays set, and each later Word then reads in the reversed order.
        swapped_ = true;
        return Word(0, true) == kMagic;
    }
    std::uint32_t Word(std::uint64_t at) const { return Word(at, swapped_); }

    // The string of `length` bytes at `at`, which must end in a NUL inside the bytes.
    std::optional<std::string_view> String(std::uint64_t length, std::uint64_t at) const {
        // The first test keeps the subtraction from wrapping below zero. ">=" leaves a byte for
        // the NUL: in 100 bytes, a text at 90 may have length 9, with its NUL at 99, but not 10.
        if (at > bytes_.size() || length >= bytes_.size() - at || bytes_[at + length] != '\0') {
            return std::nullopt;
        }
        return bytes_.substr(at, length);
    }
    std::size_t size() const { return bytes_.size(); }

private:
    // Has no bounds check: the caller must know that four bytes exist at `at`. Shifting the bytes
    // together makes the result the same on any host byte order.
    std::uint32_t Word(std::uint64_t at, bool swapped) const {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const auto byte = static_cast<unsigned char>(bytes_[at + std::uint64_t(k)]);
            v |= std::uint32_t(byte) << (swapped ? 8 * (3 - k) : 8 * k);
        }
        return v;
    }

    std::string_view bytes_;
    bool swapped_ = false;
};

// Empty parts are kept, so a part's index stays its form number; a text without a NUL gives one
// part.
std::vector<std::string> SplitAtNul(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t nul = text.find('\0'); nul != std::string_view::npos;
         nul = text.find('\0', start)) {
        parts.emplace_back(text.substr(start, nul - start));
        start = nul + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string_view Primary(std::string_view language) {
    return language.substr(0, language.find_first_of("-_"));
}

}  // namespace

std::optional<MessageCatalogue> MessageCatalogue::Read(std::string_view bytes, std::string* why) {
    auto refuse = [why](const char* reason) -> std::optional<MessageCatalogue> {
        if (why) {
            *why = reason;
        }
        return std::nullopt;
    };
    Reader in(bytes);
    // The size test must come first, since Magic and the header words below read without checks.
    if (bytes.size() < kHeaderBytes || !in.Magic()) {
        return refuse("not a compiled catalogue (no magic number)");
    }
    // The upper 16 bits hold the major revision; 0 and 1 are accepted.
    if ((in.Word(4) >> 16) > 1) {
        return refuse("a catalogue of an unknown major revision");
    }
    // Widened to 64 bits so that offset + count * 8 cannot wrap around and slip past the test
    // below.
    const std::uint64_t count = in.Word(8);
    const std::uint64_t originals = in.Word(12);
    const std::uint64_t translations = in.Word(16);
    if (count > kMostTexts || originals + count * 8 > bytes.size() ||
        translations + count * 8 > bytes.size()) {
        return refuse("its tables reach past its end");
    }
    MessageCatalogue catalogue;
    for (std::uint64_t i = 0; i < count; ++i) {
        // A table entry is 8 bytes, the length and then the offset, which is also the order String
        // takes them in.
        const auto english = in.String(in.Word(originals + 8 * i), in.Word(originals + 8 * i + 4));
        const auto translated =
            in.String(in.Word(translations + 8 * i), in.Word(translations + 8 * i + 4));
        if (!english || !translated) {
            return refuse("a text reaches past its end or has no closing NUL");
        }
        // A counting text stores "singular\0plural"; it is found by its singular.
        const std::string_view singular = english->substr(0, english->find('\0'));
        if (singular.empty()) {
            continue;  // the header
        }
        // If a singular occurs twice, the later entry wins.
        catalogue.texts_.insert_or_assign(std::string(singular), SplitAtNul(*translated));
    }
    return catalogue;
}

const std::string* MessageCatalogue::Find(std::string_view english) const {
    return FindForm(english, 0);
}

// An empty form counts as missing, so an unfinished translation falls back to English instead of
// showing nothing. The pointer stays good while the catalogue is neither changed nor destroyed.
const std::string* MessageCatalogue::FindForm(std::string_view singular, int form) const {
    const auto it = texts_.find(singular);
    if (it == texts_.end() || form < 0 || std::size_t(form) >= it->second.size() ||
        it->second[std::size_t(form)].empty()) {
        return nullptr;
    }
    return &it->second[std::size_t(form)];
}

int PluralForm(std::string_view language, long long n) {
    const std::string_view code = Primary(language);
    // Works on the magnitude, so -1 counts like 1. Negating as unsigned also holds for the lowest
    // long long, whose positive value does not fit the signed type.
    const unsigned long long a =
        n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    if (code == "id" || code == "zh") {
        return 0;
    }
    if (code == "fr" || code == "pt") {
        return a > 1 ? 1 : 0;  // zero counts as one, "0 étoile"
    }
    if (code == "ru") {
        // The last digit decides, except in the teens: 21 gives 0, 22 gives 1, while 11 and 112
        // give 2.
        const auto ten = a % 10, hundred = a % 100;
        return ten == 1 && hundred != 11                                ? 0
               : ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14) ? 1
                                                                        : 2;
    }
    if (code == "ar") {
        // Past 2 the last two digits decide: 103 gives 3, 111 gives 4, and 100 and 102 give 5.
        const auto hundred = a % 100;
        return a == 0                          ? 0
               : a == 1                        ? 1
               : a == 2                        ? 2
               : hundred >= 3 && hundred <= 10 ? 3
               : hundred >= 11                 ? 4
                                               : 5;
    }
    return a == 1 ? 0 : 1;
}

// Must change together with PluralForm, whose result stays below this count for each language.
int PluralForms(std::string_view language) {
    const std::string_view code = Primary(language);
    return code == "id" || code == "zh" ? 1 : code == "ru" ? 3 : code == "ar" ? 6 : 2;
}

}  // namespace zalvoria
