// Powers (10^3, x^2), dotted numbers and versions (1.2.3, v2.0), unit
// expressions with power marks (m/s², 10-^2) and codes that mix letters
// and digits (KA19AB1234, 12-34): each spoken as one phrase.

#include "lang/kn/graph_utils.h"
#include "lang/common/code_points.h"
#include "lang/kn/numeric.h"
#include "lang/kn/other.h"
#include "lang/kn/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::kn {
namespace {

constexpr std::int64_t number_power_weight = 2'110'000;
// Squares and cubes weigh 10,000 less than the general letter power.
constexpr std::int64_t letter_square_weight = 1'100'000;
constexpr std::int64_t letter_power_weight = 1'110'000;
constexpr std::int64_t dotted_weight = 1'060'000;
constexpr std::int64_t code_weight = 1'110'000;

// The value none has two uses: a character that no code may hold, and, in mixed_code, the state
// before a segment has begun.
enum class SegmentClass : std::uint8_t { none, digits, letters, kannada };

SegmentClass class_of(char32_t c)
{
    // Digits are tested first because the Kannada digits U+0CE6 to U+0CEF lie inside the block
    // tested below and would otherwise count as kannada.
    if (kn_is_digit(c))
        return SegmentClass::digits;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return SegmentClass::letters;
    // The joiners U+200C and U+200D lie outside the Kannada block but occur inside Kannada words,
    // so they must not break a segment.
    if ((c >= 0x0C80 && c <= 0x0CFF) || c == 0x200C || c == 0x200D)
        return SegmentClass::kannada;
    return SegmentClass::none;
}

// Cardinal words below a thousand, digit by digit from four digits on.
std::optional<std::string> number_words(std::string_view digits, std::size_t most_as_number)
{
    // With a limit of 3, "999" is read as a number and "1000" digit by digit. Code points are
    // counted, so Kannada digits obey the same limit.
    return code_point_count(digits) > most_as_number ? kn_read_digit_by_digit(digits) : kn_read_digits(digits);
}

// Digits make this false, Kannada ones included, because class_of puts them in their own class.
bool is_all_kannada(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length)
        if (class_of(decode_at(text, i, length)) != SegmentClass::kannada)
            return false;
    return true;
}

void add_phrase(KnReadings& out, std::int64_t weight, const std::string& phrase)
{
    out.add(weight, 0, KnHead::name, [&] { return kn_name_token(phrase); });
}

// The spoken segments of a code; only counted while proposing.
struct Segments {
    // When false, the text stays empty and only the checks and the count run. Both passes must
    // take the same decisions, so no check may depend on this flag.
    bool build;
    std::string text;
    std::size_t count = 0;
};

// Appends a segment's words: digits as a number (digit by digit from four
// digits on), letters by their names, Kannada as written.
bool append_segment_words(std::string& segment, SegmentClass segment_class, Segments& out)
{
    if (segment.empty())
        return true;
    // "0" alone passes, "007" fails, and "0071" passes because four digits are spoken one by one.
    if (segment_class == SegmentClass::none)
        return false;
    // Only a number led by zero fails: letters all have names.
    const bool zero_led = segment_class == SegmentClass::digits && code_point_count(segment) > 1 && code_point_count(segment) <= 3 &&
                          *kn_digit(first_code_point(segment)) == 0;
    if (zero_led)
        return false;
    if (out.build) {
        // The words are used below without a test, so a segment that its reader would refuse has
        // to be turned away by the checks above, which the counting pass runs too.
        const std::optional<std::string> words = segment_class == SegmentClass::digits    ? number_words(segment, 3)
                                                 : segment_class == SegmentClass::letters ? kn_spell_letters(segment)
                                                                                         : std::optional<std::string>(segment);
        // Words are spaced apart except right after a separator, so "KA19" gets a space between
        // its two parts and "12-34" keeps its "-" tight on both sides.
        if (!out.text.empty() && out.text.back() != '-' && out.text.back() != '/')
            out.text += ' ';
        out.text += *words;
    }
    ++out.count;
    // The caller goes on filling the same string, so it must be emptied before the next segment.
    segment.clear();
    return true;
}

// The phrase of a code of letters, digits and Kannada apart by "-" or "/".
bool mixed_code(std::string_view chunk, Segments& spoken)
{
    std::string segment;
    SegmentClass previous = SegmentClass::none;
    for (std::size_t i = 0, length = 0; i < chunk.size(); i += length) {
        const char32_t c = decode_at(chunk, i, length);
        if (c == '-' || c == '/') {
            // An empty segment here means a leading or doubled separator, which rules the chunk
            // out.
            if (segment.empty() || !append_segment_words(segment, previous, spoken))
                return false;
            if (spoken.build)
                spoken.text += static_cast<char>(c);
            // Forgetting the class lets any class follow a separator.
            previous = SegmentClass::none;
            continue;
        }
        const SegmentClass current = class_of(c);
        if (current == SegmentClass::none)
            return false;
        if (previous != SegmentClass::none && previous != current) {
            // Letters and Kannada may not touch directly; they need digits or a separator between
            // them.
            if ((previous == SegmentClass::letters || previous == SegmentClass::kannada) && current != SegmentClass::digits)
                return false;
            if (!append_segment_words(segment, previous, spoken))
                return false;
        }
        segment += chunk.substr(i, length);
        previous = current;
    }
    // The segment is empty here after a trailing separator, which fails. At least two segments are
    // needed, so a plain word or number is no code.
    return !segment.empty() && append_segment_words(segment, previous, spoken) && spoken.count >= 2;
}

} // namespace

void kn_power_readings(std::string_view chunk, KnReadings& out)
{
    // The chunk must hold a "^", and the first one splits it. Without one, npos + 1 wraps to 0 and
    // the whole chunk would serve as both base and exponent.
    const std::size_t caret = chunk.find('^');
    const std::string_view base = chunk.substr(0, caret);
    std::string_view exponent = chunk.substr(caret + 1);
    const bool negative = kn_strip_sign(exponent);
    // An exponent that is not a number may still be spelled as letters, as in "x^n". If that fails
    // too, no reading is added.
    auto x = code_point_count(exponent) >= 4 ? kn_read_digit_by_digit(exponent) : kn_read_digits(exponent);
    if (!x)
        x = kn_spell_letters(exponent);
    if (!x)
        return;
    const std::string minus = negative ? "ಋಣ " : "";
    if (const auto n = number_words(base, 3))
        add_phrase(out, number_power_weight, *n + " ಟು ದಿ ಪವರ್ " + minus + *x);
    if (const auto letters = kn_spell_letters(base)) {
        // The short words for square and cube are for a positive "2" or "3": "x^2" uses ವರ್ಗ,
        // while "x^-2" takes the general form with ಋಣ before the exponent.
        if (negative)
            add_phrase(out, letter_power_weight, *letters + " ರ " + minus + *x + " ಘಾತ");
        else if (exponent == "2" || exponent == "3")
            add_phrase(out, letter_square_weight, *letters + (exponent == "2" ? " ವರ್ಗ" : " ಘನ"));
        else
            add_phrase(out, letter_power_weight, *letters + " ರ " + *x + " ಘಾತ");
    }
}

void kn_dotted_readings(std::string_view chunk, KnReadings& out)
{
    if (chunk.find('.') == std::string_view::npos)
        return;
    const bool version = chunk.starts_with('v') || chunk.starts_with('V');
    const std::string_view s = version ? chunk.substr(1) : chunk;
    std::vector<std::string_view> pieces = split_all(s, '.');
    // A "v" must be followed by exactly two pieces and a plain number must have exactly three:
    // "v2.0" and "1.2.3" go on, "1.2" does not.
    if (version ? pieces.size() != 2 : pieces.size() != 3)
        return;
    if (!version) {
        const auto digits_of_size = [](std::string_view piece, std::size_t least, std::size_t most) {
            return piece.size() >= least && piece.size() <= most &&
                   std::all_of(piece.begin(), piece.end(), is_ascii_digit);
        };
        // Two short pieces and a four-digit one, as in "10.12.2024", have the shape of a date and
        // are left to the date readers.
        if (digits_of_size(pieces[0], 1, 2) && digits_of_size(pieces[1], 1, 2) && digits_of_size(pieces[2], 4, 4))
            return;
    }
    // One to eighteen digits each, none led by zero but a lone "0".
    for (const std::string_view piece : pieces) {
        const std::size_t count = code_point_count(piece);
        if (count < 1 || count > 18 || !kn_all_digits(piece) || (count > 1 && *kn_digit(first_code_point(piece)) == 0))
            return;
    }
    out.add(dotted_weight, 0, KnHead::name, [&] {
        std::string phrase = version ? *kn_spell_letters(chunk.substr(0, 1)) + " " : std::string();
        for (std::size_t i = 0; i < pieces.size(); ++i)
            phrase += (i > 0 ? " ಡಾಟ್ " : "") + *kn_read_digits(pieces[i]);
        return kn_name_token(phrase);
    });
}

// Speaks the pieces between "-" and "/" and keeps those separators in the phrase. Nothing is added
// until the end, so one piece without words drops the whole chunk.
void kn_unit_expression_readings(std::string_view chunk, KnReadings& out)
{
    std::string phrase;
    std::size_t count = 0;
    std::string segment;
    const auto speak = [&](std::string_view separator) {
        std::optional<std::string> words;
        // The table comes first because it is matched with the whole piece, power mark included.
        // After it come numbers, letter names and plain Kannada.
        if (const auto power = kn_tsv_lookup(KnTable::power_words, segment))
            words = std::string(*power);
        else if ((words = number_words(segment, 3)))
            ;
        else if ((words = kn_spell_letters(segment)))
            ;
        else if (is_all_kannada(segment))
            words = segment;
        if (!words)
            return false;
        phrase += *words;
        phrase += separator;
        ++count;
        segment.clear();
        return true;
    };
    for (std::size_t i = 0, length = 0; i < chunk.size(); i += length) {
        const char32_t c = decode_at(chunk, i, length);
        if (c == '-' || c == '/') {
            if (!speak(chunk.substr(i, 1)))
                return;
        } else {
            segment += chunk.substr(i, length);
        }
    }
    // The last piece has no separator after it and is spoken here. This must run before the count
    // is tested, since it adds to the count.
    if (!speak("") || count < 2)
        return;
    add_phrase(out, code_weight, phrase);
}

void kn_mixed_code_readings(std::string_view chunk, KnReadings& out)
{
    // A first pass checks the chunk without building words; the second, inside the callback,
    // builds the phrase for a chunk already known to pass.
    Segments counted{false, {}, 0};
    if (chunk.empty() || !mixed_code(chunk, counted))
        return;
    out.add(code_weight, 0, KnHead::name, [&] {
        Segments spoken{true, {}, 0};
        mixed_code(chunk, spoken);
        return kn_name_token(spoken.text);
    });
}

} // namespace tavro::normaliser::kn
