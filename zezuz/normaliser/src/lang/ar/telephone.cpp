/*
 * Finds telephone numbers, writes them as a tagged token and later speaks that token. Proposing
 * picks one shape from the first character and lets that shape's helper find the end, with 0
 * meaning no match. Rendering does not use the stored shape: it looks at the characters again,
 * splits off a country code after a plus and spells the remaining digits one by one. The
 * verbaliser then trims the fields and passes them to the shared one.
 */
#include "lang/ar/telephone.h"

#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/common/verbalizers.h"
#include "tag/fields.h"

namespace tavro::normaliser::ar {
namespace {

enum class PhoneShape : std::int32_t { international = 0, national = 1, bracket = 2, local = 3 };

// end is one past the last character taken, while digits leaves separators out of the count.
struct DigitRun {
    std::size_t end;
    std::size_t digits;
};

bool is_group_separator(char32_t c) { return c == U' ' || c == U'-' || c == U'.'; }

// Digits, and separators each followed by a digit, from p.
DigitRun telephone_run(std::span<const char32_t> chars, std::size_t p)
{
    DigitRun run{p, 0};
    while (run.end < chars.size()) {
        if (reads_as_digit(chars, run.end)) {
            ++run.digits;
            ++run.end;
        } else if (is_group_separator(ar_digit_char(chars, run.end)) && run.end + 1 < chars.size() &&
                   reads_as_digit(chars, run.end + 1)) {
            // Only a single separator between digits is crossed, so "12--34" stops after "12".
            // "010 123 4567" runs to 12 and counts ten digits.
            ++run.end;
        } else {
            break;
        }
    }
    return run;
}

// The end of a run of min to max digits from p that ends at a word edge; 0
// when there is none.
std::size_t run_within(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t p, std::size_t min,
                       std::size_t max)
{
    const DigitRun run = telephone_run(chars, p);
    // The limits apply to digits alone, so spacing does not change whether a number is long
    // enough.
    if (run.digits < min || run.digits > max || !is_word_edge(punctuation, chars, run.end))
        return 0;
    return run.end;
}

std::size_t international_end(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start)
{
    // Four digits are asked for so that a longer run is not mistaken for a code of up to three.
    // "+20 1012345678" has code 2 and ten digits after it; "+201012345678" reports 4 and is judged
    // as one run of twelve.
    const std::size_t code = ar_digit_run_length(chars, start + 1, 4);
    const std::size_t after = start + 1 + code;
    if (code >= 1 && code <= 3 && after < chars.size() && (chars[after] == U' ' || chars[after] == U'-'))
        if (const std::size_t end = run_within(punctuation, chars, after + 1, 4, 14))
            return end;
    // No country code stands apart: the whole run after the plus, when it
    // is long enough to be a number to dial.
    return run_within(punctuation, chars, start + 1, 8, 15);
}

// A local number: three digits, a hyphen and four digits ("555-1234").
std::size_t local_end(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start)
{
    const std::size_t hyphen = start + 3;
    // Each run length is asked for with one digit to spare, so "5555-1234" and "555-12345" are
    // refused. For "555-1234" at start 0 the hyphen is at 3 and the end is 8.
    if (ar_digit_run_length(chars, start, 4) != 3 || hyphen >= chars.size() || chars[hyphen] != U'-' ||
        ar_digit_run_length(chars, hyphen + 1, 5) != 4 || !is_word_edge(punctuation, chars, hyphen + 5))
        return 0;
    return hyphen + 5;
}

std::size_t bracket_end(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start)
{
    // Up to six digits are counted so that a sixth can be refused below. In "(02) 1234567" the
    // closing bracket is at 3, the space is skipped, and the seven digits from 5 fall within 4 to
    // 8.
    const std::size_t close = start + 1 + ar_digit_run_length(chars, start + 1, 6);
    if (close - start - 1 > 5 || close >= chars.size() || chars[close] != U')')
        return 0;
    std::size_t p = close + 1;
    if (p < chars.size() && (chars[p] == U' ' || chars[p] == U'-'))
        ++p;
    return run_within(punctuation, chars, p, 4, 8);
}

// The digits of start..end-1 as ASCII, every other character dropped.
std::string ascii_digits(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    std::string digits;
    // Native digits come out as ASCII here, which ar_digit_words needs because it ignores anything
    // outside '0' to '9'.
    for (std::size_t i = start; i < end && i < chars.size(); ++i)
        if (reads_as_digit(chars, i))
            digits.push_back(static_cast<char>(ar_digit_char(chars, i)));
    return digits;
}

} // namespace

void ar_telephone_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                          std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    std::size_t end = 0;
    PhoneShape shape = PhoneShape::international;
    if (chars[start] == U'+') {
        // The test for zero must precede the general digit test: a number starting with 0 is held
        // to the national length of 9 to 12 digits and is not tried as a local one.
        end = international_end(punctuation, chars, start);
    } else if (reads_as_digit(chars, start) && ar_digit_char(chars, start) == U'0') {
        shape = PhoneShape::national;
        end = run_within(punctuation, chars, start, 9, 12);
    } else if (chars[start] == U'(') {
        shape = PhoneShape::bracket;
        end = bracket_end(punctuation, chars, start);
    } else if (reads_as_digit(chars, start)) {
        shape = PhoneShape::local;
        end = local_end(punctuation, chars, start);
    }
    // The text stays empty until ar_telephone_render fills it in.
    if (end != 0)
        out.push_back(
            {std::string(), static_cast<std::uint32_t>(end), ar_path_weight, static_cast<std::int32_t>(shape)});
}

void ar_telephone_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    std::string text = "telephone { ";
    std::size_t p = start;
    if (p < chars.size() && chars[p] == U'+') {
        const std::size_t code = ar_digit_run_length(chars, p + 1, 4);
        // The code counts as separate only when a space or hyphen follows it. For "+20 1012345678"
        // the country field holds "زائد" and the words for 2 and 0; without a separator it holds
        // "زائد" alone.
        const bool apart = code <= 3 && p + 1 + code < chars.size() &&
                           (chars[p + 1 + code] == U'-' || chars[p + 1 + code] == U' ');
        std::string country = "زائد";
        if (apart) {
            country += ' ';
            country += ar_digit_words(ascii_digits(chars, p + 1, p + 1 + code));
        }
        push_quoted_field(text, field_key::country_code, country);
        text += ' ';
        // Steps over the plus, the code and its separator, or over just the plus, so that the
        // code's digits are not spoken twice.
        p += apart ? 2 + code : 1;
    }
    // Brackets and separators inside the span vanish here, so "(02) 1234567" is spelled as the
    // digits 021234567.
    push_quoted_field(text, field_key::number_part, ar_digit_words(ascii_digits(chars, p, candidate.end)));
    text += " preserve_order: true }";
    candidate.text = std::move(text);
}

const ArModule telephone_module{ar_telephone_propose, ar_telephone_render};

std::string ar_digit_words(std::string_view text)
{
    std::string words;
    for (const char c : text) {
        // Other characters are skipped without leaving a gap: "1-0" gives the words for one and
        // zero with one space between them.
        if (c < '0' || c > '9')
            continue;
        if (!words.empty())
            words.push_back(' ');
        words += ar_digit_word(static_cast<unsigned>(c - '0'));
    }
    return words;
}

std::optional<std::string> ar_verbalize_telephone(const FieldList& fields)
{
    // The shared verbaliser reads the same fields less the order flag and
    // an empty country code, which is not spoken.
    std::size_t first = 0;
    std::size_t size = fields.size();
    // The order flag is dropped only from the last position, where the renderer writes it.
    if (size > 0 && fields.back().kind == TokenField::Kind::preserve_order)
        --size;
    // size is tested again because removing the flag may have left nothing. It also keeps first
    // from passing size, so the range below is valid.
    if (size > 0 && fields.front().key == field_key::country_code && fields.front().kind == TokenField::Kind::empty)
        ++first;
    const FieldList numbers(fields.begin() + static_cast<std::ptrdiff_t>(first),
                            fields.begin() + static_cast<std::ptrdiff_t>(size));
    // A token with an extension is declined as a whole instead of being spoken without it.
    for (const TokenField& field : numbers)
        if (field.key == field_key::extension)
            return std::nullopt;
    return verbalize_telephone(numbers);
}

} // namespace tavro::normaliser::ar
