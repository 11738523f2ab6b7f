#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zalvoria {

// A compiled gettext catalogue (a ".mo" file), read whole into memory: each English text with
// its translation, or its translated forms for a text that counts something.
//
// Rules:
// - Both byte orders are read. Anything that is not a whole, well-formed catalogue (a wrong
//   magic number, a table or a string reaching past the end, a string without its closing NUL)
//   is refused; nothing is ever read outside the given bytes.
// - The header entry (the empty text) is skipped; texts with a context are kept as stored
//   ("context\x04text").
// - Which form a number takes is the language's own rule (PluralForm below), never the
//   catalogue's Plural-Forms expression.
class MessageCatalogue {
public:
    // The catalogue in `bytes`, or nullopt with the reason in `why`.
    static std::optional<MessageCatalogue> Read(std::string_view bytes, std::string* why = nullptr);

    // The translation of `english` (its first form); null when the catalogue has none.
    const std::string* Find(std::string_view english) const;
    // Form `form` of the translation of the counting text whose singular is `singular`; null
    // when there is no such text or form.
    const std::string* FindForm(std::string_view singular, int form) const;
    std::size_t size() const { return texts_.size(); }
    // Calls `f(english, forms)` for every text, in no particular order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [english, forms] : texts_) {
            f(english, forms);
        }
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> texts_;
};

// The plural form a language gives the number `n` (0 for the first form), by the language's
// code ("de", "pt-BR", "ar", "zh-Hans"); a language this table does not know counts as English
// does (one, other).
int PluralForm(std::string_view language, long long n);
// How many forms the language has: 1 (id, zh), 2 (en, de, es, fr, pt), 3 (ru) or 6 (ar).
int PluralForms(std::string_view language);

}  // namespace zalvoria
