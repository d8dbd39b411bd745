/*
 * Builds the candidate readings of a token that mixes digits, letters, Tamil text and signs, each
 * with a cost adjustment. Dotted numbers and powers are tried first, and a dotted date or address
 * then discards whatever they gave. The rest is read run by run, but only after the shapes that
 * other readings own (ordinals, plain words, measures, money, decades, dimensions) are ruled out.
 * A caller can ask for a check without words, so the quick test and the writing of each run must
 * agree on what is readable.
 */
#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/ta/identifiers.h"

#include "lang/common/embedded_table.h"
#include "lang/ta/embedded_tables.h"
#include "lang/ta/number.h"
#include "lang/ta/ordinal.h"
#include "lang/ta/quantity.h"
#include "lang/ta/tables.h"
#include "lang/ta/text.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"

#include <algorithm>

namespace tavro::normaliser::ta {
namespace {

// The words of the signs read in codes, keyed by their ASCII character.
const std::vector<TsvRow>& symbol_rows()
{
    return embedded_rows<tables::composite_symbols_tsv>();
}

// Only rows whose key is a single byte can match; a sign with no row gives none.
std::optional<std::string> symbol_word(char32_t c)
{
    for (const TsvRow& row : symbol_rows())
        if (row[0].size() == 1 && static_cast<char32_t>(row[0][0]) == c)
            return row[1];
    return std::nullopt;
}

// Each sign accepted here needs a row in the symbol table: run_reads says yes to it without
// looking, while read_run fails if the row is missing.
bool is_symbol(char32_t c)
{
    return c == U'#' || c == U'%' || c == U'&' || c == U'@';
}

// Tries the exponent as a number before spelling it as letters, and gives none when neither works.
std::optional<std::string> exponent_words(std::string_view exponent, bool negative)
{
    auto words = ta_read_number_group(exponent);
    if (!words)
        words = ta_spell_letters(exponent);
    if (!words)
        return std::nullopt;
    return negative ? "மைனஸ் " + *words : *words;
}

// The base is tried both as letters and as a number. "x^2" and "x^3" get their own short words at
// -0.01, "x^n" the general form at 0.0, and "10^5" the general form at 1.0.
void add_powers(std::string_view t, std::vector<TaReading>& out)
{
    const auto split = split_first(t, "^");
    if (!split)
        return;
    std::string_view exponent = split->after;
    // The minus is cut off before the exponent is compared, so the flag is what keeps "x^-2" from
    // being read as a square.
    const bool negative = exponent.starts_with('-');
    if (negative)
        exponent.remove_prefix(1);
    const auto e = exponent_words(exponent, negative);
    if (const auto b = ta_spell_letters(split->before)) {
        if (exponent == "2" && !negative)
            out.push_back({*b + " ஸ்கொயர்", -0.01});
        else if (exponent == "3" && !negative)
            out.push_back({*b + " க்யூப்", -0.01});
        else if (e)
            out.push_back({*b + " அடுக்கு " + *e, 0.0});
    }
    if (const auto n = ta_read_number_group(split->before); n && e)
        out.push_back({*n + " அடுக்கு " + *e, 1.0});
}

// Judges the shape only, not the ranges: "45.99.2024" counts as a date. The four-part form takes
// ASCII digits alone, the three-part form digits of either script.
bool is_date_or_address(std::string_view t)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = t.find('.', start)) != std::string_view::npos; start = at + 1)
        parts.push_back(t.substr(start, at - start));
    // The loop stops at the last dot, so the tail is added here; a text without dots gives one
    // part.
    parts.push_back(t.substr(start));
    if (parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](std::string_view p) {
            return p.size() <= 3 && is_ascii_digits(p);
        }))
        return true;
    if (parts.size() == 3) {
        // "12.05.2024" has lengths 2, 2 and 4 and passes; "1.2.24" fails on its last part.
        const std::size_t a = code_point_count(parts[0]), b = code_point_count(parts[1]), c = code_point_count(parts[2]);
        return a >= 1 && a <= 2 && b >= 1 && b <= 2 && c == 4 && all_digits(parts[0]) && all_digits(parts[1]) &&
               all_digits(parts[2]);
    }
    return false;
}

// Must stay in step with the measure proposal: a text accepted here gets no run-by-run reading, so
// one that the proposal refuses would be left without either. The text must not be empty, which
// the caller ensures.
bool is_measure(std::string_view t)
{
    const auto& index = ta_unit_index();
    const auto it = index.find(last_code_point(t));
    if (it == index.end())
        return false;
    for (const UnitEntry& entry : it->second) {
        if (!t.ends_with(entry.written))
            continue;
        const std::string_view number = strip_suffix(t.substr(0, t.size() - entry.written.size()), " ");
        if (number.empty())
            continue;
        const bool one = number == "1" || number == "-1" || number == "௧" || number == "-௧";
        // "1 kg" needs a singular entry, "5 kg" a plural one, and a bare fraction again a singular
        // one.
        if (one ? !entry.singular : entry.singular != (ta_half_kind(number) == HalfKind::bare_fraction))
            continue;
        // "1990s" is a decade rather than seconds, so this entry is passed over and the search
        // goes on.
        if (entry.written == "s" && code_point_count(number) == 4) {
            const char32_t first = first_char(number), last = last_code_point(number);
            if (is_digit(first) && (digit_of(first) == 1 || digit_of(first) == 2) && is_digit(last) &&
                digit_of(last) == 0)
                continue;
        }
        if (ta_is_numeric(number))
            return true;
    }
    return false;
}

// "1990-கள்" leaves "1990", which starts with 1 and ends in 0, so it is a decade; "1995s" is not.
// Here all four characters must be digits.
bool is_decade(std::string_view t)
{
    for (std::string_view ending : {"-கள்", "கள்", "s"}) {
        if (!t.ends_with(ending))
            continue;
        const std::string_view year = t.substr(0, t.size() - ending.size());
        if (code_point_count(year) != 4 || !all_digits(year))
            continue;
        const unsigned first = digit_of(first_char(year));
        if ((first == 1 || first == 2) && digit_of(last_code_point(year)) == 0)
            return true;
    }
    return false;
}

// Splits at the first x only: "10x20" is a dimension, but "10x20x30" leaves "20x30" on the right,
// which is not all digits.
bool is_dimension(std::string_view t)
{
    const std::size_t x = t.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    const std::string_view a = t.substr(0, x), b = t.substr(x + 1);
    return !a.empty() && !b.empty() && all_digits(a) && all_digits(b);
}

// The value none has two uses: a character that belongs to no run, and the state of having no run
// open.
enum class Run : std::uint8_t { none, digits, letters, tamil, symbol };

Run kind_of(char32_t c)
{
    // Digits are tested before Tamil signs, so a Tamil digit extends a digit run.
    if (is_digit(c))
        return Run::digits;
    if (is_ascii_letter(c))
        return Run::letters;
    if (ta_is_tamil_sign(c))
        return Run::tamil;
    if (is_symbol(c))
        return Run::symbol;
    return Run::none;
}

// Whether a run reads, without building its words.
bool run_reads(Run kind, std::string_view run)
{
    const std::size_t k = code_point_count(run);
    switch (kind) {
    case Run::digits:
        // Four digits or more are spelled singly, so a leading zero does no harm there. "0" and
        // "350" read, while "07" does not.
        return k >= 4 || k == 1 || digit_of(first_char(run)) != 0;
    case Run::tamil:
        return k >= 2;
    case Run::letters:
    case Run::symbol:
        return true;
    case Run::none:
        break;
    }
    return false;
}

// Must succeed for the same runs as run_reads, or a text that passed the check would have no words
// when it is written.
std::optional<std::string> read_run(Run kind, std::string_view run)
{
    switch (kind) {
    case Run::digits:
        // Up to three digits are read as one number, longer runs digit by digit: "A350" ends in
        // three hundred and fifty, "A3500" in four separate digits.
        if (code_point_count(run) <= 3) {
            auto spelled = ta_spell_number(run);
            if (!spelled || spelled->digit_by_digit)
                return std::nullopt;
            return std::move(spelled->words);
        }
        return ta_spell_digits(run);
    case Run::letters:
        return ta_spell_letters(run);
    case Run::tamil:
        if (code_point_count(run) < 2)
            return std::nullopt;
        return std::string(run);
    case Run::symbol:
        return symbol_word(first_char(run));
    case Run::none:
        break;
    }
    return std::nullopt;
}

// Reads the text run by run; none where a run or a character cannot be
// read. Without words it only checks that the text reads.
std::optional<std::string> run_by_run(std::string_view t, bool words)
{
    std::string out, run;
    Run kind = Run::none;
    std::size_t segments = 0;
    bool after_separator = false;
    // Finishes the open run and resets the state for the next one. With no run open it does
    // nothing, so it can be called after a separator and at the end.
    const auto close = [&]() -> bool {
        if (kind == Run::none)
            return true;
        if (!words) {
            if (!run_reads(kind, run))
                return false;
        } else {
            const auto read = read_run(kind, run);
            if (!read)
                return false;
            // Adjacent runs are parted by a space, but after "-" or "/" the separator already in
            // the output does that work.
            if (segments > 0 && !after_separator)
                out += ' ';
            out += *read;
        }
        ++segments;
        after_separator = false;
        kind = Run::none;
        run.clear();
        return true;
    };
    Chars chars(t);
    for (char32_t c = 0; chars.next(c);) {
        const Run k = kind_of(c);
        // Equal kinds join into one run, except signs: "##" makes two runs, because read_run looks
        // at the first character only.
        if (k != Run::none && k != Run::symbol && k == kind) {
            append_utf8(run, c);
            continue;
        }
        // The run must be closed before the separator test below, which relies on the updated
        // segments and after_separator.
        if (!close())
            return std::nullopt;
        if (k != Run::none) {
            kind = k;
            append_utf8(run, c);
        } else if (c == U'-' || c == U'/') {
            // A separator has to follow a finished run, so "-a1" and "a--1" are refused.
            if (segments == 0 || after_separator)
                return std::nullopt;
            if (words)
                append_utf8(out, c);
            after_separator = true;
        } else {
            return std::nullopt;
        }
    }
    // close comes first because it counts the last run and clears after_separator. A single run
    // such as "123" is no composite, and "a1-" fails for its trailing separator.
    if (!close() || segments < 2 || after_separator)
        return std::nullopt;
    return out;
}

} // namespace

// When words is false, the run-by-run reading is added with empty text, so only its presence means
// anything.
std::vector<TaReading> ta_composite_readings(std::string_view t, bool words)
{
    std::vector<TaReading> out;
    const bool dotted = t.find('.') != std::string_view::npos;
    if (dotted) {
        // This inner words hides the parameter, so dotted readings carry their text even in a
        // check.
        if (auto words = ta_read_dotted_number(t, 3))
            out.push_back({std::move(*words), -0.05});
        if ((t.starts_with('v') || t.starts_with('V')))
            if (auto words = ta_read_dotted_number(t.substr(1), 2))
                out.push_back({"வி " + *words, -0.05});
    }
    add_powers(t, out);
    // Returns an empty list rather than out, to drop a dotted-number reading already made from a
    // date like "12.05.2024".
    if (dotted && is_date_or_address(t))
        return {};
    // Also guarantees a last character for is_measure below.
    if (code_point_count(t) < 2)
        return out;
    Chars chars(t);
    bool plain_word = true;
    for (char32_t c = 0; chars.next(c);) {
        if (is_unicode_white_space(c))
            return out;
        // Letters joined by hyphens or slashes, like "and/or", are ordinary words and are not
        // spelled out as a code.
        plain_word = plain_word && (is_ascii_letter(c) || c == U'-' || c == U'/');
    }
    // These shapes keep any dotted or power reading found above and only miss the run-by-run one.
    if (ta_parse_ordinal_suffix(t) || plain_word || is_measure(t) || ta_is_money_text(t) || is_decade(t) ||
        is_dimension(t))
        return out;
    if (auto read = run_by_run(t, words))
        out.push_back({std::move(*read), 0.0});
    return out;
}

} // namespace tavro::normaliser::ta
