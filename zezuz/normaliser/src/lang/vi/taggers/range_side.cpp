// One side of a range, read every way it can be: grouped and plain
// cardinals, decimals with magnitude words and abbreviations, money,
// measures and fractions, clock times and dates, each spoken at once.

#include "lang/vi/graph_utils.h"
#include "lang/common/field_text.h"
#include "lang/vi/taggers/base.h"
#include "lang/vi/taggers/date.h"
#include "lang/vi/taggers/measure.h"
#include "lang/vi/taggers/money.h"
#include "lang/vi/taggers/range.h"
#include "lang/vi/taggers/time.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::vi {
namespace {

constexpr std::size_t side_digits_most = 21;
// Three head digits and six groups of three reach 21 digits, the same limit as for undotted
// numbers.
constexpr std::size_t side_groups_most = 6;

// Both views point at string literals, so the tables own no text.
struct Word {
    std::u32string_view written;
    std::string_view spoken;
};

// Magnitude words by their first character, each list in the order tried.
constexpr std::array<Word, 1> magnitudes_l{{{U"linh", "linh"}}};
// Callers try every entry and do not stop at the first match, so a longer phrase does not hide the
// shorter one it begins with.
constexpr std::array<Word, 2> magnitudes_n{{{U"ngh\u00ECn t\u1EF7", "nghìn tỷ"}, {U"ngh\u00ECn", "nghìn"}}};
constexpr std::array<Word, 5> magnitudes_t{{{U"tri\u1EC7u t\u1EF7", "triệu tỷ"},
                                            {U"t\u1EF7 t\u1EF7", "tỷ tỷ"},
                                            {U"tri\u1EC7u", "triệu"},
                                            {U"tr\u0103m", "trăm"},
                                            {U"t\u1EF7", "tỷ"}}};
// Written directly after a number; the first three stand for millions.
constexpr std::array<Word, 7> amount_abbreviations{{{U"tr", "triệu"},
                                                    {U"TR", "triệu"},
                                                    {U"Tr", "triệu"},
                                                    {U"k", "nghìn"},
                                                    {U"K", "nghìn"},
                                                    {U"t", "tỷ"},
                                                    {U"T", "tỷ"}}};
// Ties millions to the order of the table above: the first three entries must be the two-letter
// ones, because both letters are read without a length check.
constexpr std::size_t million_abbreviations = 3;

// The returned span points into the constant tables and stays valid. A word added to a list must
// begin with that list's letter, or it is never tried.
std::span<const Word> magnitudes_at(std::span<const char32_t> chars, std::size_t s)
{
    if (s >= chars.size())
        return {};
    switch (chars[s]) {
    case 'l': return magnitudes_l;
    case 'n': return magnitudes_n;
    case 't': return magnitudes_t;
    default: return {};
    }
}

// Holds views and a reference only, so it must not outlive the side. Its methods are const yet add
// readings, since they write through that reference.
struct Reader {
    RangeSide& side;
    std::span<const char32_t> chars;
    std::size_t p;

    // Answers false past the end, which is what stops the digit loops at the end of the text.
    bool digit_at(std::size_t i) const { return i < chars.size() && is_ascii_digit(chars[i]); }
    bool at(std::size_t i, char32_t c) const { return i < chars.size() && chars[i] == c; }
    // Skips one space at most; after two spaces a magnitude word is not found.
    std::size_t after_space(std::size_t i) const { return at(i, ' ') ? i + 1 : i; }

    // The range must lie inside the text, so callers count the digits first.
    std::string digit_words(std::size_t from, std::size_t count) const
    {
        std::string out;
        vi_push_digit_by_digit(chars.subspan(from, count), out);
        return out;
    }

    // Every magnitude word at e, or after one space there.
    void quantities(std::size_t e, const std::string& fields, std::int64_t weight) const
    {
        // For "5 triệu" e is 1 and s is 2, and the reading ends at 7.
        const std::size_t s = after_space(e);
        for (const Word& q : magnitudes_at(chars, s))
            if (holds_at(chars, s, q.written))
                side.push_decimal(s + q.written.size(), fields + " " + field_text("quantity", q.spoken), weight);
    }

    // The million abbreviations written directly at e.
    void millions(std::size_t e, const std::string& fields, std::int64_t weight) const
    {
        // Two characters are compared below, so both must exist.
        if (e + 2 > chars.size())
            return;
        for (std::size_t a = 0; a < million_abbreviations; ++a)
            if (chars[e] == amount_abbreviations[a].written[0] && chars[e + 1] == amount_abbreviations[a].written[1])
                side.push_decimal(e + 2, fields + " " + field_text("quantity", "triệu"), weight);
    }

    // Digits after the separator at q, each count giving a reading with N.
    void fractional(std::size_t q, const std::string& n_words, std::int64_t weight, bool dot_skips_three,
                    bool abbreviations) const
    {
        if (q + 1 >= chars.size())
            return;
        for (std::size_t n = 1; digit_at(q + n); ++n) {
            // Three digits after a dot have the shape of a thousands group, so "1.500" is not read
            // here as one and a fraction, while "1.5" and "1.50" are.
            if (dot_skips_three && n == 3)
                continue;
            // One past the last digit taken: in "2,75" q is 1, and n of 2 gives 4.
            const std::size_t e = q + n + 1;
            const std::string fields = field_text("integer_part", n_words) + " " + field_text("fractional_part", digit_words(q + 1, n));
            side.push_decimal(e, fields, weight);
            quantities(e, fields, weight);
            if (abbreviations)
                millions(e, fields, weight);
        }
    }

    // The head of one to three digits and then every complete "." group,
    // each reported with the digits so far and the position after it.
    template <class Each>
    void grouped(Each&& each) const
    {
        // For "1.234.567" the callback gets "1234" with position 5, then "1234567" with position
        // 9. The view it gets points into this local string, which the next group changes, so it
        // must not be kept.
        std::string digits;
        std::size_t k = p;
        while (digit_at(k) && digits.size() < 3)
            digits.push_back(static_cast<char>(chars[k++]));
        for (std::size_t g = 0; g < side_groups_most; ++g) {
            // An incomplete group ends the walk, as does a fourth head digit: "1234.567" reports
            // nothing.
            if (!at(k, '.') || !digit_at(k + 1) || !digit_at(k + 2) || !digit_at(k + 3))
                return;
            for (std::size_t i = 1; i <= 3; ++i)
                digits.push_back(static_cast<char>(chars[k + i]));
            k += 4;
            each(std::string_view(digits), k);
        }
    }

    // Passes on digits without dots; push_cardinal finds the dots in the text itself and picks the
    // grouped words.
    void grouped_cardinals() const
    {
        grouped([&](std::string_view d, std::size_t q) {
            const ViReading w = vi_large_cardinal_weight(d);
            if (w.valid)
                side.push_cardinal(q, d, w.weight);
        });
    }

    // Reports every prefix and leaves the sorting out to the side. On the left of "15-20" the "1"
    // is dropped, because no dash follows it, and the "15" is kept.
    void plain_cardinals() const
    {
        std::string digits;
        for (std::size_t k = p; digit_at(k) && digits.size() < side_digits_most; ++k) {
            digits.push_back(static_cast<char>(chars[k]));
            const ViReading w = vi_cardinal_weight(digits);
            if (w.valid)
                side.push_cardinal(k + 1, digits, w.weight);
        }
    }

    // Expects the comma at p, so the digits start at p + 1: ",5" ends at 2. There is no whole part
    // to weigh, hence the weight 0.
    void fraction_alone() const
    {
        for (std::size_t n = 1; digit_at(p + n); ++n) {
            const std::size_t e = p + n + 1;
            const std::string fields = field_text("fractional_part", digit_words(p + 1, n));
            side.push_decimal(e, fields, 0);
            quantities(e, fields, 0);
            millions(e, fields, 0);
        }
    }

    void grouped_decimals_large() const
    {
        grouped([&](std::string_view d, std::size_t q) {
            const ViReading w = vi_large_cardinal_weight(d);
            if (!w.valid)
                return;
            // The flag true goes with the large cardinal weight, as false goes with the plain one
            // in the passes below; the pair must match, or the words and the weight belong to
            // different readings.
            const std::string n = vi_number_words(SpelledNumber{d, true});
            quantities(q, field_text("integer_part", n), w.weight);
            // After a comma the million abbreviations are tried as well. After a dot they are not,
            // and three digits are left to the next group, so the ".567" of "1.234.567" is no
            // fraction.
            if (at(q, ','))
                fractional(q, n, w.weight, false, true);
            else if (at(q, '.'))
                fractional(q, n, w.weight, true, false);
        });
    }

    // Weighs and spells the same dotted digits as a plain cardinal, and only with a comma after
    // them. It also runs for a number that starts with zero, such as "0.123,4", which the large
    // pass is never given.
    void grouped_decimals_plain() const
    {
        grouped([&](std::string_view d, std::size_t q) {
            const ViReading w = vi_cardinal_weight(d);
            if (!w.valid || !at(q, ','))
                return;
            const std::string n = vi_number_words(SpelledNumber{d, false});
            if (q + 1 >= chars.size())
                return;
            for (std::size_t f = 1; digit_at(q + f); ++f) {
                const std::size_t e = q + f + 1;
                const std::string fields = field_text("integer_part", n) + " " + field_text("fractional_part", digit_words(q + 1, f));
                side.push_decimal(e, fields, w.weight);
                quantities(e, fields, w.weight);
            }
        });
    }

    // Uses the same one-space rule and tables as quantities, so it holds exactly when that would
    // find a word.
    bool magnitude_follows(std::size_t q) const
    {
        const std::size_t s = after_space(q);
        if (s >= chars.size())
            return false;
        for (const Word& m : magnitudes_at(chars, s))
            if (holds_at(chars, s, m.written))
                return true;
        return false;
    }

    // The "tr" and "t" shorthands after a short number; true when one was
    // seen, which leaves out the decimals after it.
    bool shorthands(std::size_t q, const std::string& n, std::int64_t weight) const
    {
        // Both forms need two characters after the number, so the length is tested before either
        // is read.
        if (q + 2 > chars.size() || chars[q] != 't')
            return false;
        if (chars[q + 1] == 'r') {
            // The digit after "tr" counts hundreds of thousands: "5tr5" is five million five
            // hundred thousand and ends at 4.
            if (digit_at(q + 2))
                side.push_decimal(q + 3,
                                  field_text("integer_part", n + " triệu " + std::string(vi_digit_words[chars[q + 2] - '0']) +
                                                            " trăm nghìn"),
                                  weight);
            return true;
        }
        // Without the "r" the digit counts hundreds of millions: "5t5" is five billion five
        // hundred million and ends at 3.
        if (is_ascii_digit(chars[q + 1])) {
            side.push_decimal(
                q + 2,
                field_text("integer_part", n + " tỷ " + std::string(vi_digit_words[chars[q + 1] - '0']) + " trăm triệu"),
                weight);
            return true;
        }
        return false;
    }

    void plain_decimals() const
    {
        std::string digits;
        for (std::size_t k = p; digit_at(k) && digits.size() < side_digits_most; ++k) {
            digits.push_back(static_cast<char>(chars[k]));
            const std::size_t q = k + 1;
            // A number at the very end of the text has nothing after it to make it a decimal;
            // plain_cardinals has already read it.
            if (q >= chars.size())
                continue;
            const char32_t c = chars[q];
            // A cheap test before the weighing and spelling: besides the two separators, these
            // letters are the ones the abbreviations start with. Other characters pass only if a
            // magnitude word follows, perhaps after a space.
            const bool marked = c == ',' || c == '.' || c == 'K' || c == 'T' || c == 'k' || c == 't';
            if (!marked && !magnitude_follows(q))
                continue;
            const ViReading w = vi_cardinal_weight(digits);
            if (!w.valid)
                continue;
            const std::string n = vi_number_words(SpelledNumber{digits, false});
            quantities(q, field_text("integer_part", n), w.weight);
            // Abbreviations and shorthands are for amounts of up to three digits, so "500k" is
            // tried and "1000k" is not. Magnitude words above have no such limit.
            if (digits.size() <= 3) {
                for (const Word& a : amount_abbreviations)
                    if (holds_at(chars, q, a.written))
                        side.push_decimal(q + a.written.size(),
                                          field_text("integer_part", n) + " " + field_text("quantity", a.spoken), w.weight);
                if (shorthands(q, n, w.weight))
                    continue;
            }
            // The flags are those of the large grouped pass: a dot leaves out three-digit
            // fractions, a comma allows the million abbreviations.
            if (c == '.')
                fractional(q, n, w.weight, true, false);
            else if (c == ',')
                fractional(q, n, w.weight, false, true);
        }
    }

    // Every reading of another tagger's recognition, with its text, for the
    // ends the side wants; where it wants only some, the recognition runs
    // first without text to learn whether any reading ends there.
    template <class Scan, class Push>
    void readings_of(Scan&& scan, Push&& push) const
    {
        // A right side wants every end, so the trial run would tell it nothing and is left out.
        // The scan must report the same ends in both runs, as the first decides whether the second
        // takes place.
        if (side.picks_ends()) {
            bool any = false;
            // Once set, any stays set, and wants is not asked again for later ends.
            ReadingSink probe = ReadingSink::each(
                [&](std::size_t end, std::int64_t, std::string) { any = any || side.wants(end); }, false);
            scan(chars, p, probe);
            if (!any)
                return;
        }
        ReadingSink sink = ReadingSink::each(
            [&](std::size_t end, std::int64_t weight, std::string text) {
                // One wanted end lets the whole scan run again, so the unwanted ones must be
                // filtered out here once more.
                if (side.wants(end))
                    push(end, text, weight);
            },
            true);
        scan(chars, p, sink);
    }

    void money() const
    {
        readings_of(vi_money_scan, [this](std::size_t end, const std::string& item, std::int64_t weight) {
            side.push_parsed(end, item, weight);
        });
    }

    void measures() const
    {
        readings_of(vi_measure_scan, [this](std::size_t end, const std::string& item, std::int64_t weight) {
            side.push_parsed(end, item, weight);
        });
    }

    // The scan hands over bare fields here, so push_date wraps them in an item; money and measures
    // hand over whole items that go through as they are.
    void dates() const
    {
        readings_of(vi_date_tagger, [this](std::size_t end, const std::string& fields, std::int64_t weight) {
            side.push_date(end, fields, weight);
        });
    }

    void times() const
    {
        // Needs no trial run, since the fields are built from a reading only after its end is
        // found to be wanted.
        vi_time_readings(chars, p, [&](const ViTimeReading& r) {
            if (side.wants(r.end))
                side.push_time(r.end, vi_time_fields(r));
        });
    }
};

} // namespace

// Runs the passes one after another, each adding to the same list. They overlap, and nothing
// merges equal readings, so the list can hold several with the same end.
void vi_range_side_readings(RangeSide& side)
{
    const std::span<const char32_t> chars = side.chars();
    const std::size_t p = side.start();
    // A right side can start at the end of the text, as after "5-"; it then has no readings.
    if (p >= chars.size())
        return;
    const Reader reader{side, chars, p};
    const char32_t c = chars[p];
    const bool digit = is_ascii_digit(c);
    // The large grouped passes need a number that does not start with zero.
    const bool leading = digit && c != '0';
    if (leading)
        reader.grouped_cardinals();
    if (digit)
        reader.plain_cardinals();
    if (c == ',' && reader.digit_at(p + 1))
        reader.fraction_alone();
    if (leading)
        reader.grouped_decimals_large();
    if (digit) {
        reader.grouped_decimals_plain();
        reader.plain_decimals();
    }
    // Not tied to a digit, because an amount may start with its currency, as in "$5".
    reader.money();
    reader.measures();
    if (digit)
        reader.times();
    reader.dates();
}

} // namespace tavro::normaliser::vi
