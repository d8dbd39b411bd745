/*
 * Reads numbers that carry a fraction, a scale word or a scale abbreviation, and emits each as an
 * integer part, a fractional part and a quantity, whichever are present. The scan branches on the
 * first character: a comma leads to a bare fraction, a digit to the grouped integers and then to
 * the plain one. These readers fill the pieces of a reading, and DecimalRun extends copies of them
 * with fraction digits and quantity words and reports each length to the sink. The sign is handled
 * outside the scan.
 */
#include "lang/vi/taggers/decimal.h"

#include "lang/common/field_text.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/taggers/readings.h"
#include "text/ascii_chars.h"

#include <array>
#include <optional>

namespace tavro::normaliser::vi {

namespace {

struct DecimalWord {
    std::u32string_view written;
    std::string_view spoken;
};

// The quantity words by first letter, longer phrases first.
constexpr std::array<DecimalWord, 5> decimal_t_words = {{
    {U"triệu tỷ", "triệu tỷ"},
    {U"tỷ tỷ", "tỷ tỷ"},
    {U"triệu", "triệu"},
    {U"trăm", "trăm"},
    {U"tỷ", "tỷ"},
}};
constexpr std::array<DecimalWord, 2> decimal_n_words = {{{U"nghìn tỷ", "nghìn tỷ"}, {U"nghìn", "nghìn"}}};
constexpr std::array<DecimalWord, 1> decimal_l_words = {{{U"linh", "linh"}}};

// Every row that matches is reported, so "5tr" is read both as "triệu" ending after "tr" and as
// "tỷ" ending after "t". The "triệu" rows must stay in front, since the span below takes them by
// position.
constexpr std::array<DecimalWord, 7> decimal_abbreviations = {{
    {U"tr", "triệu"},
    {U"TR", "triệu"},
    {U"Tr", "triệu"},
    {U"k", "nghìn"},
    {U"K", "nghìn"},
    {U"t", "tỷ"},
    {U"T", "tỷ"},
}};
// The abbreviations of "triệu" alone: the first three.
constexpr std::span<const DecimalWord> decimal_million_abbreviations(decimal_abbreviations.data(), 3);

bool decimal_has_quantity_word(std::span<const char32_t> text, std::size_t pos)
{
    bool found = false;
    vi_quantity_words_at(text, pos, [&](std::size_t, std::string_view) { found = true; });
    return found;
}

// A compound integer of shape "2tr5": the number, the scale word before
// the digit and the scale word after "trăm".
struct DecimalCompound {
    // For "2tr5" the parts are "triệu", '5' and "nghìn", spoken "hai triệu năm trăm nghìn".
    std::string_view before;
    // Must be an ASCII digit, as it becomes an index into vi_digit_words.
    char32_t digit;
    std::string_view after;
};

// What one reading is made of; empty parts are left out of its fields.
struct DecimalPieces {
    // Its flag is true where the grouped reading was weighed and false for the plain one.
    std::optional<SpelledNumber> integer;
    std::optional<DecimalCompound> compound;
    // A view into the scanned text, without the separator.
    std::span<const char32_t> fraction;
    std::string_view quantity;
};

std::string decimal_fields(const DecimalPieces& parts)
{
    std::string fields;
    if (parts.integer) {
        std::string words;
        vi_push_number_words(*parts.integer, words);
        // The compound lengthens the integer's own words and gets no field, so it has an effect
        // only together with an integer.
        if (parts.compound) {
            words += ' ';
            words += parts.compound->before;
            words += ' ';
            words += vi_digit_words[parts.compound->digit - U'0'];
            words += " trăm ";
            words += parts.compound->after;
        }
        append_field(fields, "integer_part", words);
    }
    if (!parts.fraction.empty()) {
        std::string words;
        vi_push_digit_by_digit(parts.fraction, words);
        append_field(fields, "fractional_part", words);
    }
    if (!parts.quantity.empty())
        append_field(fields, "quantity", parts.quantity);
    return fields;
}

class DecimalRun {
public:
    DecimalRun(std::span<const char32_t> text, ReadingSink& sink) : text_(text), sink_(sink) {}

    void emit(std::size_t end, std::int64_t weight, const DecimalPieces& parts)
    {
        // The callback refers to parts, which has to live until the sink returns.
        sink_.emit(end, weight, [&] { return decimal_fields(parts); });
    }

    // Each quantity word after pos, with the parts read so far.
    void quantity_words(std::size_t pos, std::int64_t weight, DecimalPieces parts)
    {
        // parts is a copy, so the quantity set here does not leak into the caller's later
        // readings.
        vi_quantity_words_at(text_, pos, [&](std::size_t end, std::string_view word) {
            parts.quantity = word;
            emit(end, weight, parts);
        });
    }

    void abbreviations(std::size_t pos, std::int64_t weight, DecimalPieces parts, std::span<const DecimalWord> rows)
    {
        for (const DecimalWord& row : rows) {
            if (!holds_at(text_, pos, row.written))
                continue;
            parts.quantity = row.spoken;
            emit(pos + row.written.size(), weight, parts);
        }
    }

    // The fraction digits after a separator at sep, each length a reading,
    // with quantity words after it and, after ",", "triệu" abbreviations.
    // After "." a third digit is no fraction: it would be a group.
    void fraction(std::size_t sep, std::int64_t weight, DecimalPieces parts)
    {
        const bool comma = text_[sep] == U',';
        for (std::size_t j = sep + 1; j < text_.size() && is_ascii_digit(text_[j]); ++j) {
            // The third digit is skipped without ending the loop: "1.234" gives the fractions "2"
            // and "23", and "1.2345" gives these and "2345".
            if (!comma && j == sep + 3)
                continue;
            parts.fraction = text_.subspan(sep + 1, j - sep);
            emit(j + 1, weight, parts);
            quantity_words(j + 1, weight, parts);
            // These abbreviations are two characters long, so two must remain: in "2,5tr" j is 2
            // and j + 3 equals the size, 5.
            if (comma && j + 3 <= text_.size())
                abbreviations(j + 1, weight, parts, decimal_million_abbreviations);
        }
    }

    std::span<const char32_t> text() const { return text_; }

private:
    std::span<const char32_t> text_;
    ReadingSink& sink_;
};

// A fraction without an integer part: ",5".
void decimal_without_integer(DecimalRun& run, std::size_t start)
{
    const auto text = run.text();
    if (start + 1 < text.size() && is_ascii_digit(text[start + 1]))
        run.fraction(start, 0, {});
}

// A grouped integer with its grouped reading, then its quantity word or
// its fraction.
void decimal_grouped_large(DecimalRun& run, std::size_t start)
{
    const auto text = run.text();
    const std::size_t n = text.size();
    // Returning true carries the walk on to longer groupings even when this one has no reading. In
    // "1.234,5" the grouping ends at g = 5, where the comma starts the fraction.
    vi_walk_groups(text, start, [&](std::size_t g, std::string_view digits) {
        const ViReading reading = vi_large_cardinal_weight(digits);
        if (!reading.valid)
            return true;
        const DecimalPieces parts{SpelledNumber{digits, true}, std::nullopt, {}, {}};
        run.quantity_words(g, reading.weight, parts);
        if (g + 1 < n && (text[g] == U',' || text[g] == U'.'))
            run.fraction(g, reading.weight, parts);
        return true;
    });
}

// A grouped integer with its plain reading, before a "," fraction only.
void decimal_grouped_plain(DecimalRun& run, std::size_t start)
{
    const auto text = run.text();
    const std::size_t n = text.size();
    vi_walk_groups(text, start, [&](std::size_t g, std::string_view digits) {
        // The same digits are weighed with the plain reading here, so "1.234,5" can get two
        // readings with one end but different words.
        const ViReading reading = vi_cardinal_weight(digits);
        if (!reading.valid || g + 1 >= n || text[g] != U',')
            return true;
        const DecimalPieces parts{SpelledNumber{digits, false}, std::nullopt, {}, {}};
        // Unlike DecimalRun::fraction, this loop offers no abbreviations after the digits.
        for (std::size_t j = g + 1; j < n && is_ascii_digit(text[j]); ++j) {
            DecimalPieces with_fraction = parts;
            with_fraction.fraction = text.subspan(g + 1, j - g);
            run.emit(j + 1, reading.weight, with_fraction);
            run.quantity_words(j + 1, reading.weight, with_fraction);
        }
        return true;
    });
}

bool decimal_is_terminator(std::span<const char32_t> text, std::size_t next)
{
    // An integer that ends the text has nothing behind it that would make it a decimal.
    if (next >= text.size())
        return false;
    switch (text[next]) {
    case U',':
    case U'.':
    case U'k':
    case U'K':
    case U't':
    case U'T':
        return true;
    default:
        // Also accepts a word after one space, as in "5 triệu".
        return decimal_has_quantity_word(text, next);
    }
}

// A plain integer, then what may follow it.
void decimal_plain(DecimalRun& run, std::size_t start)
{
    const auto text = run.text();
    const std::size_t n = text.size();
    ViDigits digits;
    std::size_t next = start;
    // The whole run is taken, with no shorter prefixes, and a run the buffer cannot hold gives no
    // reading at all.
    while (next < n && is_ascii_digit(text[next]))
        if (!digits.push(text[next++]))
            return;
    // Past this test next lies inside the text, which the reads of text[next] below rely on.
    if (!decimal_is_terminator(text, next))
        return;
    const ViReading reading = vi_cardinal_weight(digits.view());
    if (!reading.valid)
        return;
    const std::int64_t w = reading.weight;
    const DecimalPieces parts{SpelledNumber{digits.view(), false}, std::nullopt, {}, {}};
    run.quantity_words(next, w, parts);
    // Abbreviations and compounds need at most three digits in front: "500k" is read here, "1000k"
    // is not.
    const bool short_number = digits.size() <= 3;
    if (short_number) {
        run.abbreviations(next, w, parts, decimal_abbreviations);
        if (text[next] == U't' && next + 1 < n) {
            DecimalPieces compound = parts;
            // In "2tr5" next is 1, the digit stands at next + 2 and the span ends at 4. "2t5" has
            // no "r", so the other branch finds its digit at next + 1 and ends at 3.
            if (text[next + 1] == U'r' && next + 2 < n && is_ascii_digit(text[next + 2])) {
                compound.compound = DecimalCompound{"triệu", text[next + 2], "nghìn"};
                run.emit(next + 3, w, compound);
            } else if (is_ascii_digit(text[next + 1])) {
                compound.compound = DecimalCompound{"tỷ", text[next + 1], "triệu"};
                run.emit(next + 2, w, compound);
            }
        }
    }
    if ((text[next] == U',' || text[next] == U'.') && next + 1 < n)
        run.fraction(next, w, parts);
}

} // namespace

void vi_quantity_words_at(std::span<const char32_t> text, std::size_t pos,
                          const std::function<void(std::size_t end, std::string_view word)>& each)
{
    // At most one space is skipped, and the reported end counts it.
    const std::size_t q = pos < text.size() && text[pos] == U' ' ? pos + 1 : pos;
    if (q >= text.size())
        return;
    std::span<const DecimalWord> rows;
    if (text[q] == U't')
        rows = decimal_t_words;
    else if (text[q] == U'n')
        rows = decimal_n_words;
    else if (text[q] == U'l')
        rows = decimal_l_words;
    // Each row that fits is reported: at "triệu tỷ" both the whole phrase and "triệu" alone are
    // offered, with their own ends.
    for (const DecimalWord& row : rows)
        if (holds_at(text, q, row.written))
            each(q + row.written.size(), row.spoken);
}

void vi_decimal_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
{
    if (start >= text.size())
        return;
    DecimalRun run(text, sink);
    if (text[start] == U',') {
        decimal_without_integer(run, start);
        return;
    }
    if (!is_ascii_digit(text[start]))
        return;
    // A leading 0 rules out only the grouped reading; the two readers below still run.
    if (text[start] != U'0')
        decimal_grouped_large(run, start);
    decimal_grouped_plain(run, start);
    decimal_plain(run, start);
}

namespace {

bool decimal_signed(std::span<const char32_t> chars, std::size_t pos)
{
    // pos must lie inside the text, which propose tests before it calls this.
    return chars[pos] == U'-' && pos + 1 < chars.size() && (is_ascii_digit(chars[pos + 1]) || chars[pos + 1] == U',');
}

} // namespace

void ViDecimalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // vi_decimal_scan finds nothing at a "-", so the sign has to be reported to the helper
    // separately.
    vi_propose_signed(chars, pos, pos < chars.size() && decimal_signed(chars, pos), vi_decimal_scan, out);
}

void ViDecimalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // Has to name the same scan as propose, or the candidate's end and weight could not be found
    // again.
    vi_render_signed(chars, start, "decimal", vi_decimal_scan, candidate);
}

const ViDecimalTagger& vi_decimal_tagger()
{
    static const ViDecimalTagger tagger;
    return tagger;
}

} // namespace tavro::normaliser::vi
