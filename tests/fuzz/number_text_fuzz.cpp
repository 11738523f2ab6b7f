// The number texts the game reads and writes. The input is read as a typed or stored number,
// and its first eight bytes as a double's bits. Besides not crashing:
// - a whole number read back from its written form is the same number;
// - every text FormatGeneral writes for a finite value reads back to a value it writes the
//   same way again;
// - every text FormatFixed writes reads back, and writes again as the same text;
// - ParseInt32 and ParseDouble agree on every text both accept.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "platform/services/number_text.h"

namespace zalvoria {
namespace {

void CheckWritten(double v) {
    if (!std::isfinite(v)) {
        return;
    }
    const std::string general = FormatGeneral(v);
    const auto back = ParseDouble(general);
    fuzz::Check(back.has_value(), "FormatGeneral writes a text ParseDouble reads", general);
    fuzz::Check(FormatGeneral(*back) == general, "a general text reads back to itself", general);
    for (int places = 0; places <= 15; ++places) {
        const std::string fixed = FormatFixed(v, places);
        const auto fixedBack = ParseDouble(fixed);
        // Rounding a huge value can carry it past the largest double: that is written as
        // "Infinity", which no text of a number is.
        if (!std::isfinite(RoundHalfEven(v, places))) {
            continue;
        }
        fuzz::Check(fixedBack.has_value(), "FormatFixed writes a text ParseDouble reads", fixed);
        fuzz::Check(FormatFixed(*fixedBack, places) == fixed, "a fixed text reads back to itself",
                    fixed);
    }
}

}  // namespace
}  // namespace zalvoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    const std::string_view text = fuzz::Text(data, size);
    const auto whole = ParseInt32(text);
    const auto decimal = ParseDouble(text);
    if (whole) {
        fuzz::Check(ParseInt32(FormatInt(*whole)) == whole, "a whole number reads back", text);
        fuzz::Check(decimal.has_value() && *decimal == double(*whole),
                    "a whole number reads as the same decimal", text);
        CheckWritten(double(*whole));
    }
    if (decimal) {
        CheckWritten(*decimal);
    }
    if (size >= sizeof(double)) {
        double bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        CheckWritten(bits);
    }
    return 0;
}
