/*
 * Checks the reading of compiled gettext catalogues from bytes and the choice of a plural form by
 * language. MoBytes builds the input; MessageCatalogue::Read gives a catalogue or nothing, with a
 * reason on request, and Find and FindForm then give a pointer to the text or null. PluralForm is
 * tested apart from any catalogue. Its result is an index of the kind FindForm takes, so it must
 * stay below PluralForms for the same language.
 */
#include "platform/services/message_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/mo_bytes.h"

namespace zalvoria {
namespace {

using namespace std::string_literals;

// The offsets damaged further down rest on this layout: a 28-byte header, the table of originals
// at 28, that of translations at 52 and the strings from 76. Another text would add eight bytes to
// each table and move what follows.
const std::string kGerman = test::MoBytes({
    {"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n"},
    {"Settings", "Einstellungen"},
    {"{count} gem\0{count} gems"s, "{count} Edelstein\0{count} Edelsteine"s},
});

TEST(MessageCatalogue, FindsTextsAndFormsInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        // The big-endian catalogue has no header entry, so the lookups are shown to work with and
        // without one.
        const auto bytes = bigEndian ? test::MoBytes({{"Settings", "Einstellungen"},
                                                      {"{count} gem\0{count} gems"s,
                                                       "{count} Edelstein\0{count} Edelsteine"s}},
                                                     true)
                                     : kGerman;
        const auto catalogue = MessageCatalogue::Read(bytes);
        ASSERT_TRUE(catalogue) << bigEndian;
        ASSERT_NE(catalogue->Find("Settings"), nullptr);
        EXPECT_EQ(*catalogue->Find("Settings"), "Einstellungen");
        // The whole key must match; the beginning of one is not enough.
        EXPECT_EQ(catalogue->Find("Setting"), nullptr);
        EXPECT_EQ(catalogue->Find(""), nullptr);  // the header is no text
        // The key is the singular alone, though the file stores singular and plural together with
        // a NUL between them.
        ASSERT_NE(catalogue->FindForm("{count} gem", 1), nullptr);
        EXPECT_EQ(*catalogue->FindForm("{count} gem", 0), "{count} Edelstein");
        EXPECT_EQ(*catalogue->FindForm("{count} gem", 1), "{count} Edelsteine");
        // An index outside the stored forms gives null, not the nearest form.
        EXPECT_EQ(catalogue->FindForm("{count} gem", 2), nullptr);
        EXPECT_EQ(catalogue->FindForm("{count} gem", -1), nullptr);
    }
}

TEST(MessageCatalogue, RefusesTruncatedAndDamagedFiles) {
    std::string why;
    EXPECT_FALSE(MessageCatalogue::Read("", &why));
    // Longer than the 28-byte header, so it is not refused for its length and gets as far as the
    // check of the magic.
    EXPECT_FALSE(MessageCatalogue::Read("garbage that is long enough for a header", &why));
    EXPECT_NE(why.find("magic"), std::string::npos);
    // Every cut of a good catalogue is refused: its last byte is the last text's NUL.
    for (std::size_t cut = 0; cut < kGerman.size(); ++cut) {
        EXPECT_FALSE(MessageCatalogue::Read(kGerman.substr(0, cut))) << cut;
    }
    auto damaged = [](std::size_t at, char byte) {
        std::string bytes = kGerman;
        bytes[at] = byte;
        return bytes;
    };
    // The count is stored low byte first from byte 8, so 3 becomes 255, whose two tables alone
    // would need 4080 bytes.
    EXPECT_FALSE(MessageCatalogue::Read(damaged(8, '\xff')));   // a huge count
    EXPECT_FALSE(MessageCatalogue::Read(damaged(15, '\x7f')));  // originals far past the end
    EXPECT_FALSE(MessageCatalogue::Read(damaged(7, '\x02')));   // major revision 2
    EXPECT_FALSE(MessageCatalogue::Read(damaged(kGerman.size() - 1, 'x')));  // no closing NUL
    // The second entry of the originals starts at byte 36, and byte 39 is the high byte of its
    // length: the 8 of "Settings" becomes 0x7f000008.
    EXPECT_FALSE(MessageCatalogue::Read(damaged(28 + 8 + 3, '\x7f')));  // a length past the end
}

TEST(PluralForm, EachLanguageCountsByItsOwnRule) {
    const long long ns[] = {0, 1, 2, 3, 5, 11, 21, 100, 102};
    // Each row lines up with ns. In Russian 21 goes with 1 and 102 with 2, while 11 goes with 0
    // and 5. French and Brazilian Portuguese count 0 as a singular.
    const std::map<std::string, std::vector<int>> expected = {
        {"en", {1, 0, 1, 1, 1, 1, 1, 1, 1}},      {"de", {1, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"es", {1, 0, 1, 1, 1, 1, 1, 1, 1}},      {"fr", {0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"pt-BR", {0, 0, 1, 1, 1, 1, 1, 1, 1}},   {"ru", {2, 0, 1, 1, 2, 2, 0, 2, 1}},
        {"id", {0, 0, 0, 0, 0, 0, 0, 0, 0}},      {"ar", {0, 1, 2, 3, 3, 4, 4, 5, 5}},
        {"zh-Hans", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Read with at(), so a language added above but not here throws and cannot pass unnoticed.
    const std::map<std::string, int> forms = {{"en", 2}, {"de", 2},    {"es", 2},
                                              {"fr", 2}, {"pt-BR", 2}, {"ru", 3},
                                              {"id", 1}, {"ar", 6},    {"zh-Hans", 1}};
    for (const auto& [language, want] : expected) {
        EXPECT_EQ(PluralForms(language), forms.at(language)) << language;
        for (std::size_t i = 0; i < std::size(ns); ++i) {
            EXPECT_EQ(PluralForm(language, ns[i]), want[i]) << language << " " << ns[i];
            EXPECT_LT(PluralForm(language, ns[i]), PluralForms(language));
        }
    }
    // Arabic's six forms, each reached: 0, 1, 2, a few (3 to 10), many (11 to 99), the rest.
    EXPECT_EQ(PluralForm("ar", 110), 3);
    EXPECT_EQ(PluralForm("ar", 199), 4);
    // 111 ends in 11 and so is not counted like 1 or 21, while 1001 is.
    EXPECT_EQ(PluralForm("ru", 111), 2);
    EXPECT_EQ(PluralForm("ru", 1001), 0);
    EXPECT_EQ(PluralForm("xx", 1), 0);  // unknown: as English
    EXPECT_EQ(PluralForm("xx", 2), 1);
}

}  // namespace
}  // namespace zalvoria
