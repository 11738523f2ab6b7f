// The column workings: addition, subtraction one number after another, and long
// multiplication one factor after another.
#include <algorithm>

#include "practice/steps/worked_builder.h"

namespace zalvoria::worked {

namespace {

// "the tens", "the tens and hundreds", "the tens, hundreds and thousands".
std::string PlaceList(const std::vector<int>& exponents) {
    // The sentence grows by wrapping what is already joined in the next template, so the order of
    // the names is the order of the list. Only the last join uses "and": tens, hundreds, thousands
    // passes through "tens, hundreds" first. One exponent gives its bare name, and an empty list
    // gives empty text.
    std::string text;
    for (std::size_t i = 0; i < exponents.size(); ++i) {
        const std::string place = PlaceName(exponents[i]);
        if (i == 0) {
            text = place;
            continue;
        }
        const std::string joined =
            i + 1 == exponents.size() ? T("{places} and {place}") : T("{places}, {place}");
        text = Fill(joined, {{"places", text}, {"place", place}});
    }
    return text;
}

// The value the top number has at each place once borrows have changed it.
struct TopPlaces {
    int high;
    std::vector<int> values;  // index high - e
    // No range check: e must lie between the lowest place the vector was sized for and `high`. The
    // highest place sits at index 0, as on the board.
    int& operator[](int e) { return values[std::size_t(high - e)]; }
};

// The exact difference of two numbers, digit by digit; false when it is below zero.
bool Difference(const Digits& a, const Digits& b, Digits& out) {
    // Both numbers are read on one common grid of places, so neither needs padding first; a place
    // one of them lacks counts as 0.
    const int scale = std::max(a.scale, b.scale);
    const int high = std::max(a.WholeDigits(), b.WholeDigits()) - 1;
    std::string digits;
    int borrow = 0;
    for (int e = -scale; e <= high; ++e) {
        // Worked from the right: for 5.2 - 0.75 the hundredths give 0 - 5 = -5, written 5 with a
        // borrow, the tenths 2 - 7 - 1 = -6, written 4 with a borrow, and the ones 5 - 0 - 1 = 4,
        // so 4.45. The value is never below -10, so adding 10 once is enough before the remainder.
        int d = std::max(a.At(e), 0) - std::max(b.At(e), 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        digits.insert(digits.begin(), char('0' + (d + 10) % 10));
    }
    // A borrow still open past the highest place means that b is larger than a; `out` is then left
    // as it was.
    if (borrow != 0) {
        return false;
    }
    out.digits = digits;
    out.scale = scale;
    out = out.Trimmed();
    return true;
}

// One take-away: `top` minus `bottom`, in its own board.
bool TakeAway(WorkedSolution& out, int part, const Digits& top, const Digits& bottom,
              Digits& result) {
    // Settled before the board exists, so a refused take-away adds no step of its own. It also
    // guarantees what the borrowing below relies on: with the top at least as large as the bottom,
    // there is a place further left to take from whenever a column falls short.
    if (!Difference(top, bottom, result)) {
        return false;
    }
    const int scale = std::max(top.scale, bottom.scale);
    const int high = std::max(top.WholeDigits(), bottom.WholeDigits()) - 1;
    // One place more on the left, for the sign.
    BoardWriter b(out, part, high + 1, -scale);
    const int topRow = b.AddRow(RowRole::operand);
    const int bottomRow = b.AddRow(RowRole::operand);
    const int rule = b.AddRow(RowRole::rule);
    const int total = b.AddRow(RowRole::total);
    b.PutNumber(topRow, top, -top.scale);
    b.PutNumber(bottomRow, bottom, -bottom.scale);
    b.Row(bottomRow).sign = "\u2212";
    b.Row(bottomRow).signColumn = b.Column(high + 1);
    b.Rule(rule, high, -scale);
    b.Step(Fill(part == 0 ? T("Take {bottom} from {top}, one column at a time from the right.")
                          : T("Now take {bottom} from {top}."),
                {{"bottom", bottom.Text()}, {"top", top.Text()}}));
    // Only the top number is filled up with 0s, because digits are taken from it: 5 - 0.75 is
    // worked as 5.00 - 0.75. Where the bottom number is the shorter one, its places stay blank and
    // the loop below words those columns differently.
    if (top.scale < scale) {
        Digits padded = top;
        padded.digits.append(std::size_t(scale - top.scale), '0');
        padded.scale = scale;
        b.PutNumber(topRow, padded, -scale);
        b.Step(Fill(T("Write {top} as {padded}, with as many places as {bottom}."),
                    {{"top", top.Text()}, {"padded", padded.Text()}, {"bottom", bottom.Text()}}));
    }

    // The running values live here and not in the row: the row keeps the digits as first written,
    // and changes show only as crossings and small numbers above. Later columns must therefore
    // read `cur`, not the board's top row.
    TopPlaces cur{high, std::vector<int>(std::size_t(high + scale + 1), 0)};
    for (int e = -scale; e <= high; ++e) {
        // A column the top number does not reach reads as -1 and must count as 0.
        cur[e] = std::max(b.DigitAt(topRow, e), 0);
    }
    // Places above the difference's own digits are 0 after the take-away: nothing is written.
    const int resultHigh = result.WholeDigits() - 1;
    for (int e = -scale; e <= high; ++e) {
        // The columns run from the right, so on reaching the ones every place after the point is
        // done. The ones digit itself is written after this step, in the same cell.
        if (e == 0 && scale > 0) {
            b.At(total, 0).pointAfter = true;
            b.Step(T("Put the point in the answer, under the other points."), {}, {}, 0);
        }
        const std::string place = PlaceName(e);
        // A blank under the top number gives -1, which can never exceed `cur[e]`, so a blank
        // column never borrows.
        const int d = b.DigitAt(bottomRow, e);
        if (d > cur[e]) {
            // Borrow from the nearest place on the left that has something to give.
            int from = e + 1;
            std::vector<int> zeros;
            // Collects the 0s passed on the way, nearest place first, which is also the order in
            // which the sentence names them. The loop has no bound of its own; it ends because the
            // difference is known not to be negative.
            while (cur[from] == 0) {
                zeros.push_back(from);
                ++from;
            }
            // In 503 - 7 the ones need help and the tens are 0: the hundreds go from 5 to 4, the
            // tens become 9 and the ones 13. The value is unchanged, 400 + 90 + 13 = 503, and the
            // columns then give 496.
            const int before = cur[from];
            cur[from] -= 1;
            b.At(topRow, from).crossed = true;
            b.SetAbove(topRow, from, Num(cur[from]));
            for (int z : zeros) {
                cur[z] = 9;
                b.At(topRow, z).crossed = true;
                b.SetAbove(topRow, z, "9");
            }
            // Kept because the sentence names the digit both before and after the ten arrives.
            const int had = cur[e];
            cur[e] += 10;
            StepCell& into = b.At(topRow, e);
            into.tenIn = true;
            into.fresh = true;
            // A place that an earlier column already borrowed from shows its new value above the
            // crossed digit, so the ten has to go into that small number. In 432 - 58 the tens
            // fall from 3 to 2 for the ones, then take a ten themselves, and the "2" above becomes
            // "12".
            if (into.crossed) {
                into.above = Num(cur[e]);
            }
            const std::string borrow =
                zeros.empty()
                    ? T("Take 1 from the {from}: {before} becomes {after}, and {had} becomes "
                        "{now}.")
                    : TN("There is a 0 in the {zeros}, so take 1 from the {from}: {before} "
                         "becomes {after}, the 0 becomes 9, and {had} becomes {now}.",
                         "There are 0s in the {zeros}, so take 1 from the {from}: {before} "
                         "becomes {after}, each 0 becomes 9, and {had} becomes {now}.",
                         static_cast<long long>(zeros.size()));
            // The whole borrow, however many 0s it crosses, is one step with no expected answer.
            // The digit to write is asked for in the step that follows for the same column.
            b.Step(Fill(T("You cannot take {digit} from {had}."),
                        {{"digit", Num(d)}, {"had", Num(had)}}) +
                       " " +
                       Fill(borrow, {{"zeros", PlaceList(zeros)},
                                     {"from", PlaceName(from)},
                                     {"before", Num(before)},
                                     {"after", Num(cur[from])},
                                     {"had", Num(had)},
                                     {"now", Num(cur[e])}}),
                   {}, {}, e);
        }
        // Between 0 and 9: without a borrow `d` is at most `cur[e]`, and with one `cur[e]` was
        // below `d` before the ten was added.
        const int left = cur[e] - std::max(d, 0);
        // In 103 - 98 the answer is 5, so the tens (9 - 9) and the hundreds (1 lent away, 0 left)
        // get a sentence but no digit. Writing them would show 005. For an answer below 1 the ones
        // still get their 0, as `resultHigh` does not fall below 0.
        if (e > resultHigh) {
            b.Step(Fill(T("The {place} have 0 left: nothing to write there."), {{"place", place}}),
                   {}, {}, e);
            continue;
        }
        b.Put(total, e, left);
        // The bottom number has no digit here, so there is no subtraction to show and the top's
        // current value comes straight down. A written 0 in the bottom number takes the other
        // branch and shows "- 0".
        if (d < 0) {
            b.Step(Fill(T("Nothing to take away in the {place}: write {digit}."),
                        {{"place", place}, {"digit", Num(cur[e])}}),
                   Num(left), Fill(T("Write what is in the {place}."), {{"place", place}}), e);
        } else {
            const std::string takeAway = Num(cur[e]) + " \u2212 " + Num(d);
            b.Step(takeAway + " = " + Num(left) + ". " +
                       Fill(T("Write {digit}."), {{"digit", Num(left)}}),
                   Num(left),
                   Fill(T("Take away in the {place}: {difference}."),
                        {{"place", place}, {"difference", takeAway}}),
                   e);
        }
    }
    b.Finish();
    return true;
}

// The exact product of two whole digit strings.
std::string MultiplyWhole(const std::string& a, const std::string& b) {
    // Two numbers of m and n digits have a product of at most m + n digits. Digit i of one times
    // digit j of the other lands at i + j + 1, which leaves index 0 for the last carry.
    std::vector<int> sum(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            sum[i + j + 1] += (a[i] - '0') * (b[j] - '0');
        }
    }
    // Carries are settled only after all products are summed. For 12 × 34 the cells hold 0, 3, 10,
    // 8 and become 0, 4, 0, 8, so "408" once the front 0 is cut. The loop stops at index 1, as
    // index 0 has nowhere to carry to.
    for (std::size_t k = sum.size(); k-- > 1;) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    std::string out;
    for (int v : sum) {
        out += char('0' + v);
    }
    const std::size_t first = out.find_first_not_of('0');
    // A product of zero is all 0s and must keep one digit.
    return first == std::string::npos ? "0" : out.substr(first);
}

std::string PlacesWord(int n) {
    return n == 0 ? T("none")
                  : Fill(TN("{n} decimal place", "{n} decimal places", n), {{"n", Num(n)}});
}

// One long multiplication: `top` times `lower`, in its own board.
void Multiply(WorkedSolution& out, int part, const Digits& topNumber, const Digits& lowerNumber,
              Digits& result) {
    // Worked as whole numbers: the written digits without the 0s in front.
    auto whole = [](const Digits& d) {
        // 0.25 is held as "025" and is worked as "25"; a zero keeps a single "0", so the rows
        // below always have a digit to multiply.
        const std::size_t first = d.digits.find_first_not_of('0');
        return first == std::string::npos ? std::string("0") : d.digits.substr(first);
    };
    const std::string top = whole(topNumber);
    const std::string lower = whole(lowerNumber);
    // Tenths times hundredths give thousandths: the places of the two factors add up. Cutting the
    // 0s in front does not change this count, since it is made from the right.
    const int places = topNumber.scale + lowerNumber.scale;
    const std::string product = MultiplyWhole(top, lower);
    // Room for the longest product and one column to its left. The second bound serves small
    // decimals: 0.02 × 0.03 has only the digit 6 but four places, so 0.0006 needs five columns,
    // more than the factors suggest.
    const int high = std::max(int(top.size() + lower.size()), places + 1);
    BoardWriter b(out, part, high, 0);
    const int topRow = b.AddRow(RowRole::operand);
    const int lowerRow = b.AddRow(RowRole::operand);
    const int rule = b.AddRow(RowRole::rule);
    // The points stay where they are written, and come back in the product at the end.
    auto putFactor = [&](int row, const std::string& digits, int scale) {
        b.PutNumber(row, {digits, 0}, 0);
        // Both factors end in column 0 whatever their scale, so the point stands after exponent
        // `scale`. It is drawn only with a digit left of it: 2.5 shows as 2.5, while 0.25 shows as
        // a plain 25.
        if (scale > 0 && scale < int(digits.size())) {
            b.At(row, scale).pointAfter = true;
        }
    };
    putFactor(topRow, top, topNumber.scale);
    putFactor(lowerRow, lower, lowerNumber.scale);
    b.Row(lowerRow).sign = "\u00d7";
    const int width = int(std::max(top.size(), lower.size())) - 1;
    b.Row(lowerRow).signColumn = b.Column(width + 1);
    b.Rule(rule, width, 0);
    // This part is filled at once with the numbers as written, points included. The sentence added
    // below keeps its placeholders until the step, where the same names stand for the whole
    // digits.
    std::string start = part == 0
                            ? ""
                            : Fill(T("Now multiply {top} by {lower}."),
                                   {{"top", topNumber.Text()}, {"lower", lowerNumber.Text()}}) +
                                  " ";
    if (places > 0) {
        start +=
            T("Multiply {top} \u00d7 {lower} as whole numbers: the point comes back at the end.");
    } else if (lower.size() == 1) {
        start += T("Multiply each digit of {top} by {lower}, from the right.");
    } else {
        start += T("Multiply {top} by each digit of {lower}, from the right.");
    }
    b.Step(Fill(start, {{"top", top}, {"lower", lower}}));

    std::vector<int> partials;
    const int n = int(lower.size());
    for (int j = 0; j < n; ++j) {
        const int digit = lower[std::size_t(n - 1 - j)] - '0';
        // With a one-digit factor the single row is already the answer, so it takes the total's
        // role and the adding up after the loop is skipped.
        const int row = b.AddRow(n == 1 ? RowRole::total : RowRole::partial);
        partials.push_back(row);
        // Carries stand over the top number, which every row shares, so those of the previous row
        // must go before this one starts.
        for (int e = 0; e <= b.High(); ++e) {
            b.At(topRow, e).above.clear();
        }
        // The 0s on the right move the row j places to the left, since its digit is worth ten, a
        // hundred and so on times as much.
        if (j > 0) {
            for (int e = 0; e < j; ++e) {
                b.Put(row, e, 0);
            }
            b.Step(Fill(j == 1 ? T("Now the {digit} in the {place}. Write a 0 in the ones first.")
                               : T("Now the {digit} in the {place}. Write 0s in the last {n} "
                                   "places first."),
                        {{"digit", Num(digit)}, {"place", PlaceName(j)}, {"n", Num(j)}}),
                   {}, {}, 0);
        }
        // The row is written out all the same, so there is one row for each digit of the lower
        // factor when they are added up.
        if (digit == 0) {
            for (int i = 0; i < int(top.size()); ++i) {
                b.Put(row, i + j, 0);
            }
            b.Step(T("Any number times 0 is 0: this row is all 0s."), {}, {}, j);
            continue;
        }
        int carry = 0;
        for (int i = 0; i < int(top.size()); ++i) {
            const int t = top[top.size() - 1 - std::size_t(i)] - '0';
            // At most 9 × 9 + 8 = 89, so the carry is always a single digit.
            const int value = t * digit + carry;
            const int e = i + j;
            const std::string times = Num(t) + " \u00d7 " + Num(digit);
            std::string say = times + " = " + Num(t * digit) + ".";
            std::string hint = Fill(T("Multiply {product}."), {{"product", times}});
            if (carry > 0) {
                say = Fill(T("{product} = {value}, and {value} + {carry} = {sum}."),
                           {{"product", times},
                            {"value", Num(t * digit)},
                            {"carry", Num(carry)},
                            {"sum", Num(value)}});
                hint = Fill(T("Multiply {product}, then add the carry {carry}."),
                            {{"product", times}, {"carry", Num(carry)}});
            }
            b.Put(row, e, value % 10);
            carry = value / 10;
            // The carry is placed over the next digit of the top number (i + 1), where it will be
            // added, while the sentence names the place in the row (e + 1); the two differ from
            // the second row on. The leftmost digit has no neighbour to carry to, so its carry is
            // left for the step after the loop.
            if (carry > 0 && i + 1 < int(top.size())) {
                b.SetAbove(topRow, i + 1, Num(carry));
                say += " " + Fill(T("Write {digit} and carry {carry} to the {place}."),
                                  {{"digit", Num(value % 10)},
                                   {"carry", Num(carry)},
                                   {"place", PlaceName(e + 1)}});
            } else {
                say += " " + Fill(T("Write {digit}."), {{"digit", Num(value % 10)}});
            }
            b.Step(say, Num(value % 10), hint, e);
        }
        // In 47 × 6 the ones give 42, write 2 and carry 4; the tens give 24 + 4 = 28, write 8; the
        // 2 left over goes in front, for 282.
        if (carry > 0) {
            const int e = int(top.size()) + j;
            b.Put(row, e, carry);
            b.Step(Fill(T("Write the carry {carry} in front."), {{"carry", Num(carry)}}),
                   Num(carry), T("Write the carry in front."), e);
        }
    }
    int totalRow = partials.front();
    if (n > 1) {
        const int secondRule = b.AddRow(RowRole::rule);
        b.Rule(secondRule, int(product.size()) - 1, 0);
        totalRow = b.AddRow(RowRole::total);
        b.Row(partials.back()).sign = "+";
        // The carries of the rows are done with; the sum writes its own.
        for (int e = 0; e <= b.High(); ++e) {
            b.At(topRow, e).above.clear();
        }
        b.Step(Fill(TN("Now add the {n} row.", "Now add the {n} rows.", n), {{"n", Num(n)}}));
        // The rows are added as whole numbers, the first one holding the carries. No point is
        // asked for, because the columns here count from the product's last digit and the point is
        // set below.
        AddColumns(b, partials, partials.front(), totalRow, 0, false);
    }
    // The whole product, its point counted in from the right.
    std::string digits = product;
    // The point needs a digit before it, so there must be one more digit than places: "6" with
    // four places gets four 0s and becomes "00006", read as 0.0006.
    if (int(digits.size()) <= places) {
        digits.insert(0, std::size_t(places + 1 - int(digits.size())), '0');
    }
    // Ending 0s stay: 2.5 × 0.4 gives 1.00, not 1, matching the places counted in the sentence.
    result = Digits{digits, places};
    if (places > 0) {
        // Writes over the total row, which so far held only the whole product, to bring in the 0s
        // in front and the point.
        b.PutNumber(totalRow, result, 0);
        b.Step(Fill(T("{top} has {topPlaces} and {lower} has {lowerPlaces}: {n} in all. Count {n} "
                      "from the right: {product}."),
                    {{"top", topNumber.Text()},
                     {"topPlaces", PlacesWord(topNumber.scale)},
                     {"lower", lowerNumber.Text()},
                     {"lowerPlaces", PlacesWord(lowerNumber.scale)},
                     {"n", Num(places)},
                     {"product", result.Text()}}),
               {}, {}, places);
    }
    b.Finish();
}

}  // namespace

bool WorkAddition(const std::vector<Digits>& operands, WorkedSolution& out, Digits& result) {
    // Needs at least one operand, as the first and last rows are used without a check.
    int scale = 0;
    int whole = 1;
    for (const Digits& d : operands) {
        scale = std::max(scale, d.scale);
        whole = std::max(whole, d.WholeDigits());
    }
    // The sum of n numbers has at most as many extra digits as n itself has: twelve numbers below
    // 100 stay below 1200, two digits more. One further column is kept on top of that.
    const int extra = int(Num(static_cast<long long>(operands.size())).size()) + 1;
    BoardWriter b(out, 0, whole - 1 + extra, -scale);
    std::vector<int> rows;
    for (const Digits& d : operands) {
        rows.push_back(b.AddRow(RowRole::operand));
        // Each number ends at its own last place, which lines the points up; shorter numbers leave
        // blanks on the right and are not padded.
        b.PutNumber(rows.back(), d, -d.scale);
    }
    b.Row(rows.back()).sign = "+";
    b.Row(rows.back()).signColumn = b.Column(whole);
    const int rule = b.AddRow(RowRole::rule);
    const int total = b.AddRow(RowRole::total);
    b.Rule(rule, whole - 1, -scale);
    const auto count = static_cast<long long>(operands.size());
    b.Step(count == 2 ? T("Add the two numbers, one column at a time from the right.")
                      : Fill(TN("Add the {n} number, one column at a time from the right.",
                                "Add the {n} numbers, one column at a time from the right.", count),
                             {{"n", Num(count)}}));
    AddColumns(b, rows, rows.front(), total, -scale, true);
    // The answer is read back from the row the steps filled in, so the result and the board cannot
    // disagree.
    const std::string text = RowNumber(b.Row(total));
    ReadDigits(text, result);
    b.Finish();
    return true;
}

bool WorkSubtraction(const std::vector<Digits>& operands, WorkedSolution& out, Digits& result) {
    // Works from left to right: 20 - 5 - 3 is 20 - 5 = 15 on one board, then 15 - 3 = 12 on the
    // next. The list must not be empty. If a later take-away falls below zero, the steps of the
    // earlier ones are already in `out`.
    result = operands.front();
    for (std::size_t i = 1; i < operands.size(); ++i) {
        // A separate variable is needed: TakeAway fills its result first and goes on reading
        // `top`, which refers to `result` here.
        Digits next;
        if (!TakeAway(out, int(i) - 1, result, operands[i], next)) {
            return false;
        }
        result = next;
    }
    // A single number leaves nothing to work, and is reported as false although `result` holds it.
    return operands.size() >= 2;
}

bool WorkMultiplication(const std::vector<Digits>& operands, WorkedSolution& out, Digits& result) {
    result = operands.front();
    for (std::size_t i = 1; i < operands.size(); ++i) {
        // Separate for the same reason as in subtraction: Multiply still quotes its top number
        // after it has set the product.
        Digits next;
        Multiply(out, int(i) - 1, result, operands[i], next);
        result = next;
    }
    return operands.size() >= 2;
}

}  // namespace zalvoria::worked
