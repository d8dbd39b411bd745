// Serial identifiers no other class reads: version numbers ("v2.10.1"),
// powers ("x^2", "10^6") and codes cut into pieces at hyphens, slashes and
// changes between letters and digits ("AB12", "A-12", "12/B").

#include "lang/te/serial.h"

#include "lang/common/code_points.h"
#include "lang/common/holds_span_white.h"
#include "lang/te/tables.h"
#include "lang/te/telugu.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::te {
namespace {

// Offers name readings for codes without whitespace. te_serial_tagger tries a version, then a
// power, and falls back to cutting the span into pieces; a version or power that is taken ends the
// search, so a span gets at most one reading here. Each path checks the shape first, then asks
// te_serial_excluded whether another class owns the text, and only then emits. The spoken text is
// built inside the callback, which uses optional results without testing them because the shape
// check has already passed.
constexpr std::int64_t version_weight = 1060000;
constexpr std::int64_t numeric_power_weight = 2110000;
constexpr std::int64_t square_weight = 1100000;
constexpr std::int64_t code_weight = 1110000;

bool is_letter(char32_t c)
{
    return is_ascii_letter(c) || te_is_telugu_letter(c);
}

// Accepts "0", "45" and "0123" but not "07" or "007": a leading zero is refused at two or three
// digits only. Digits are counted as code points, since a Telugu digit takes three bytes. power
// and speakable ask this before te_short_number_words is dereferenced.
bool short_number_ok(std::string_view text)
{
    const std::size_t count = code_point_count(text);
    if (count == 0 || !te_all_digits(text))
        return false;
    return !((count == 2 || count == 3) && te_is_zero_digit(first_code_point(text)));
}

bool ascii_letters(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!is_ascii_letter(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::optional<std::string> letter_names(std::string_view text)
{
    if (!ascii_letters(text))
        return std::nullopt;
    const TePairs& names = te_latin_letter_names();
    std::string out;
    for (const char c : text) {
        if (!out.empty())
            out += ' ';
        // Setting bit 0x20 turns a capital into its small letter, so 'B' (0x42) becomes 0x62 and
        // picks entry 1. The table must run from a to z; the check above keeps the index within 0
        // to 25.
        out += names[static_cast<std::size_t>((c | 0x20) - 'a')].spoken;
    }
    return out;
}

// Two or more Telugu letters.
bool telugu_letters(std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < piece.size(); ++count) {
        std::size_t length = 0;
        if (!te_is_telugu_letter(decode_at(piece, i, length)))
            return false;
        i += length;
    }
    return count >= 2;
}

std::string_view symbol_word(std::string_view piece)
{
    if (piece.size() != 1)
        return {};
    switch (piece[0]) {
    case '#':
        return "హ్యాష్";
    case '%':
        return "శాతం";
    case '&':
        return "అండ్";
    case '@':
        return "ఎట్";
    default:
        return {};
    }
}

// A piece has to pass here before push_piece sees it, because push_piece has no failure path. An
// empty piece fails all four tests, which is how "-12", "A-" and "A//B" are turned away.
bool speakable(std::string_view piece)
{
    return short_number_ok(piece) || ascii_letters(piece) || telugu_letters(piece) || !symbol_word(piece).empty();
}

void push_piece(std::string& out, std::string_view piece, char32_t separator)
{
    if (te_all_digits(piece))
        out += *te_short_number_words(piece);
    else if (ascii_letters(piece))
        out += *letter_names(piece);
    else if (telugu_letters(piece))
        out += piece;
    else
        out += symbol_word(piece);
    if (separator != 0)
        append_utf8(out, separator);
}

// Parts apart by full stops, each a plain whole number.
bool plain_integer_parts(std::string_view body, std::size_t fewest)
{
    std::size_t parts = 0;
    while (true) {
        const std::size_t dot = body.find('.');
        if (!te_is_plain_integer(body.substr(0, dot)))
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            return parts >= fewest;
        body.remove_prefix(dot + 1);
    }
}

bool version(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    const bool lead = span.front() == 'v' || span.front() == 'V';
    const std::string_view body = lead ? span.substr(1) : span;
    // The "v" lowers the demand: "v2.10" has enough parts, while a bare "2.10" needs a third.
    if (!plain_integer_parts(body, lead ? 2 : 3))
        return false;
    const std::vector<std::string_view> parts = split_all(body, '.');
    if (te_serial_excluded(span))
        return false;
    sink.emit(end, version_weight, class_serial, [&] {
        std::string spoken = lead ? "వి " : "";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0)
                spoken += " డాట్ ";
            te_push_cardinal_from_digits(spoken, parts[i]);
        }
        return *name_field(spoken);
    });
    return true;
}

bool power(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    const std::size_t caret = span.find('^');
    if (caret == std::string_view::npos)
        return false;
    const std::string_view base = span.substr(0, caret);
    const std::string_view rest = span.substr(caret + 1);
    const bool negative = rest.starts_with('-');
    const std::string_view exponent = negative ? rest.substr(1) : rest;
    const bool numeric_base = short_number_ok(base);
    const bool letter_base = ascii_letters(base);
    const bool numeric_exponent = short_number_ok(exponent);
    // A letter exponent is a single letter, so "x^n" fits and "x^ab" does not. A second caret
    // fails too, as it is neither digit nor letter.
    if (!(numeric_exponent || (exponent.size() == 1 && ascii_letters(exponent))) || !(numeric_base || letter_base))
        return false;
    if (te_serial_excluded(span))
        return false;
    const bool square = letter_base && !negative && rest == "2";
    const bool cube = letter_base && !negative && rest == "3";
    // A numeric base costs most, and a square or cube slightly less than another letter power:
    // 1100000 against 1110000.
    const std::int64_t weight = numeric_base ? numeric_power_weight : (square || cube ? square_weight : code_weight);
    sink.emit(end, weight, class_serial, [&] {
        std::string spoken = numeric_base ? *te_short_number_words(base) : *letter_names(base);
        if (square || cube)
            return *name_field(spoken + (square ? " వర్గం" : " ఘనం"));
        const std::string words = numeric_exponent ? *te_short_number_words(exponent) : *letter_names(exponent);
        const std::string minus = negative ? "ఋణ " : "";
        if (numeric_base)
            spoken += " టు ది పవర్ " + minus + words;
        else
            spoken += " యొక్క " + minus + words + " ఘాతం";
        return *name_field(spoken);
    });
    return true;
}

struct Piece {
    std::string_view text;
    char32_t separator; // 0: none
};

// "AB12" is cut where B meets 1, giving "AB" with a space and "12" with no separator. One piece
// that cannot be spoken drops the whole span.
void segmented(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    std::vector<Piece> pieces;
    std::size_t start = 0;
    char32_t previous = 0;
    std::size_t cuts = 0;
    for (std::size_t at = 0; at < span.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(span, at, length);
        if (c == U'-' || c == U'/') {
            if (!speakable(span.substr(start, at - start)))
                return;
            pieces.push_back({span.substr(start, at - start), c});
            ++cuts;
            start = at + length;
            // The character before the separator has to be forgotten: in "A-12" the 1 would
            // otherwise be taken for a change from A, cut off an empty piece and drop the reading.
            previous = 0;
        } else {
            if (previous != 0 && ((is_letter(previous) && te_is_digit(c)) || (te_is_digit(previous) && is_letter(c)))) {
                if (!speakable(span.substr(start, at - start)))
                    return;
                pieces.push_back({span.substr(start, at - start), U' '});
                ++cuts;
                start = at;
            }
            previous = c;
        }
        at += length;
    }
    const std::string_view last = span.substr(start);
    // Without a cut the span is a single word or number, not a code.
    if (!speakable(last) || cuts == 0 || te_serial_excluded(span))
        return;
    pieces.push_back({last, 0});
    sink.emit(end, code_weight, class_serial, [&] {
        std::string spoken;
        for (const Piece& piece : pieces)
            push_piece(spoken, piece.text, piece.separator);
        return *name_field(spoken);
    });
}

} // namespace

// Telugu digits (U+0C66 to U+0C6F) are left out, so that a step from a Telugu letter to a Telugu
// digit counts as a change in segmented. Unassigned gaps such as U+0C0D are left out too.
bool te_is_telugu_letter(char32_t c)
{
    return (c >= 0x0C00 && c <= 0x0C0C) || (c >= 0x0C0E && c <= 0x0C10) || (c >= 0x0C12 && c <= 0x0C28) ||
           (c >= 0x0C2A && c <= 0x0C39) || (c >= 0x0C3C && c <= 0x0C44) || (c >= 0x0C46 && c <= 0x0C48) ||
           (c >= 0x0C4A && c <= 0x0C4D) || c == 0x0C55 || c == 0x0C56 || (c >= 0x0C58 && c <= 0x0C5A) ||
           c == 0x0C5D || (c >= 0x0C60 && c <= 0x0C63);
}

void te_serial_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    if (span.empty())
        return;
    // A single character is no code; the comparison is in bytes, and a Telugu letter takes three.
    // The empty test above must come first, as version reads span.front().
    std::size_t first_length = 0;
    decode_at(span, 0, first_length);
    if (span.size() <= first_length || holds_span_white(span))
        return;
    if (version(span, end, sink) || power(span, end, sink))
        return;
    segmented(span, end, sink);
}

} // namespace tavro::normaliser::te
