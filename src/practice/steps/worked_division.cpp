// Long division: one quotient digit at a time, the product under the part it is taken from,
// the difference, and the next digit brought down.
#include <cstdint>

#include "practice/steps/worked_builder.h"

namespace zalvoria::worked {

namespace {
// How many 0s may be written after the dividend's last place before giving up: a quotient
// that needs more does not end (a third, a seventh) and no question of the game has one.
constexpr int kMoreZeros = 12;
// The divisor is held in 64 bits; a part is below ten times it.
constexpr std::size_t kLongestDivisor = 17;

}  // namespace

bool WorkDivision(const Digits& dividendIn, const Digits& divisorIn, WorkedSolution& out,
                  Digits& result) {
    // A decimal divisor is made whole: both points move as many places to the right.
    const int moved = divisorIn.scale;
    Digits a = dividendIn;
    // For 3 ÷ 0.25 the dividend needs two places to move: "3" becomes "300" with scale 2, then
    // scale 0, so the working is 300 ÷ 25. A dividend with places to spare keeps the rest: 1.234 ÷
    // 0.5 becomes 12.34 ÷ 5.
    if (a.scale < moved) {
        a.digits.append(std::size_t(moved - a.scale), '0');
        a.scale = moved;
    }
    a.scale -= moved;
    // Moving the point can leave 0s in front, as 0.5 ÷ 0.25 turns "050" into 50. They must go, or
    // the working would begin on empty columns.
    a = a.Trimmed();
    const std::size_t first = divisorIn.digits.find_first_not_of('0');
    // A divisor of only 0s is refused here, before any step is written and before anything is
    // divided by it. The length is counted without the 0s in front.
    if (first == std::string::npos || divisorIn.digits.size() - first > kLongestDivisor) {
        return false;
    }
    const std::string divisorText = divisorIn.digits.substr(first);
    const std::uint64_t divisor = std::stoull(divisorText);

    const int whole = a.WholeDigits();
    const int last = -a.scale;
    // One column to the left of the dividend leaves room for the minus sign; the columns on the
    // right are for 0s that may be added. Finish drops those left unused.
    BoardWriter b(out, 0, whole, last - kMoreZeros);
    const int quotientRow = b.AddRow(RowRole::quotient);
    const int dividendRow = b.AddRow(RowRole::dividend);
    b.Board().divisor = divisorText;
    b.Board().bracketRow = dividendRow;
    b.PutNumber(dividendRow, a, last);
    if (moved > 0) {
        b.Step(
            Fill(TN("Move both points {n} place to the right: {before} becomes {after}.",
                    "Move both points {n} places to the right: {before} becomes {after}.", moved),
                 {{"n", Num(moved)},
                  {"before", dividendIn.Text() + " \u00f7 " + divisorIn.Text()},
                  {"after", a.Text() + " \u00f7 " + divisorText}}));
    } else {
        b.Step(Fill(T("Divide {dividend} by {divisor}, one digit at a time from the left."),
                    {{"dividend", a.Text()}, {"divisor", divisorText}}));
    }

    const std::string by = divisorText;
    std::uint64_t part = 0;
    bool started = false;
    int workRow = dividendRow;
    // Has no condition of its own: it ends when nothing is left over, or gives up when the added
    // 0s run out. In the second case the steps written so far remain in `out`.
    for (int e = whole - 1;; --e) {
        if (e < last) {
            if (e < last - kMoreZeros) {
                return false;
            }
            b.Put(dividendRow, e, 0);
            // The first added 0 of a whole dividend is in the tenths, so the dividend gets its
            // point now.
            if (e == -1) {
                b.At(dividendRow, 0).pointAfter = true;
            }
        }
        const auto x = std::uint64_t(b.DigitAt(dividendRow, e));
        part = part * 10 + x;
        if (!started) {
            // Digits are gathered until the divisor fits, so the quotient has no 0s in front: 156
            // ÷ 12 starts at 15. The ones start the work in any case, which gives 3 ÷ 4 the 0
            // before its point.
            if (part < divisor && e > 0) {
                continue;
            }
            started = true;
            if (e < whole - 1 && part >= divisor) {
                b.Step(Fill(T("{divisor} does not go into {first}, so take {part}."),
                            {{"divisor", by},
                             {"first", Num(static_cast<long long>(part / 10))},
                             {"part", Num(static_cast<long long>(part))}}),
                       {}, {}, e);
            }
        } else {
            const std::string p = Num(static_cast<long long>(part));
            std::string say;
            // Until a first difference is written, the digits are still read in the dividend
            // itself and there is no row to bring them down to.
            if (workRow != dividendRow) {
                b.Put(workRow, e, int(x));
            }
            if (e < last && e == -1 && a.scale == 0) {
                say = T("Write a point and a 0 after {dividend}, and bring the 0 down: {part}.");
            } else if (e < last) {
                say = T("Write a 0 at the end and bring it down: {part}.");
            } else if (workRow == dividendRow) {
                say = T("Take the next digit too: {part}.");
            } else {
                say = T("Bring down the {digit}: {part}.");
            }
            b.Step(Fill(say, {{"dividend", a.Text()},
                              {"part", p},
                              {"digit", Num(static_cast<long long>(x))}}),
                   {}, {}, e);
        }
        // Comes before the first digit after the point is written. The ones always have a quotient
        // digit by then, because work starts there at the latest.
        if (e == -1) {
            b.At(quotientRow, 0).pointAfter = true;
            b.Step(T("Put the point on top, over the point below it."), {}, {}, 0);
        }
        // From 0 to 9: what was left over is below the divisor, so with one more digit the part
        // stays below ten times it.
        const std::uint64_t q = part / divisor;
        const std::string qText = Num(static_cast<long long>(q));
        const std::string partText = Num(static_cast<long long>(part));
        b.Put(quotientRow, e, int(q));
        b.Step(
            Fill(T("How many {divisor}s in {part}? {times}. Write {times} on top."),
                 {{"divisor", by}, {"part", partText}, {"times", qText}}),
            qText,
            Fill(T("How many {divisor}s go into {part}?"), {{"divisor", by}, {"part", partText}}),
            e);
        // A 0 on top gets no product or difference row. The part and its row carry on, and the
        // next digit joins them: in 612 ÷ 6 the 1 gives 0, then 12 gives 2, for 102.
        if (q > 0) {
            const std::uint64_t product = q * divisor;
            const std::string productText = Num(static_cast<long long>(product));
            const int length = int(std::max(productText.size(), partText.size()));
            const int productRow = b.AddRow(RowRole::product);
            // Its last digit goes under the last digit of the part, the column where the quotient
            // digit also stands.
            b.PutNumber(productRow, {productText, 0}, e);
            b.Row(productRow).sign = "\u2212";
            b.Row(productRow).signColumn = b.Column(e + length);
            const int rule = b.AddRow(RowRole::rule);
            b.Rule(rule, e + length - 1, e);
            const std::string times = qText + " \u00d7 " + by;
            b.Step(times + " = " + productText + ". " +
                       Fill(T("Write {product} under {part}."),
                            {{"product", productText}, {"part", partText}}),
                   productText, Fill(T("Multiply {product}."), {{"product", times}}), e);
            const std::uint64_t left = part - product;
            const std::string leftText = Num(static_cast<long long>(left));
            // From now on digits are brought down beside this difference.
            workRow = b.AddRow(RowRole::difference);
            b.PutNumber(workRow, {leftText, 0}, e);
            b.Step(partText + " \u2212 " + productText + " = " + leftText + ".", leftText,
                   Fill(T("Take {product} from {part}."),
                        {{"product", productText}, {"part", partText}}),
                   e);
            part = left;
        }
        // Nothing left over is not enough while dividend digits remain: 600 ÷ 6 must still write
        // its two 0s. Past the last digit, 7 ÷ 4 goes on with 30 and 20 until 0 is left, giving
        // 1.75.
        if (e <= last && part == 0) {
            break;
        }
    }
    // The quotient is taken from the row on the board, point included, and not kept separately
    // during the loop.
    if (!ReadDigits(RowNumber(b.Row(quotientRow)), result)) {
        return false;
    }
    b.Finish();
    return true;
}

}  // namespace zalvoria::worked
