// Cardinals: plain and grouped numbers with an optional scale word,
// approximations after a word or sign, the number sign, a letter raised to
// a power, ranges, lists, the short genitive "2-х" and alphanumeric codes.

#include "lang/common/cardinal_token.h"
#include "lang/ru/cardinal.h"

#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/measure.h"
#include "lang/ru/number.h"
#include "lang/ru/prefilter.h"
#include "lang/ru/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::ru {
namespace {

// The shape the span matched. It settles which fields of CardinalReading are filled and which
// branch of integer_words says them, so a new kind needs a reader in read_cardinal and a branch
// there.
enum class Kind { plain, prefixed, power, range, list, short_genitive, code };

// One way to read the span, with its words not yet built. Plain and prefixed readings use number
// and scale, a power uses letter and exponent, a range uses number and second, a code uses
// flavour; a list keeps no numbers and is split again from the span. The views own no text, so
// what they point into must outlive the reading.
struct CardinalReading {
    Kind kind = Kind::plain;
    std::int64_t weight = 0;
    std::int32_t sub = 0;
    bool negative = false;
    ParsedNumber number;
    const UnitEntry* scale = nullptr;
    std::string_view prefix;
    std::string_view letter;
    std::string_view exponent;
    ParsedNumber second;
    int flavour = 0;
};

// The lowest weight wins within a span. The plain and prefixed bases get the number's own weight
// added, the power base 0 or 100000 for its letter. Codes start some ten million higher, so "2-х",
// which fits both a short genitive (1050000) and a code (11050000), is read as the former.
constexpr std::int64_t plain_base = 950000;
constexpr std::int64_t prefixed_base = 800000;
constexpr std::int64_t power_base = 850000;
constexpr std::int64_t grouped_weight = 1050000;
constexpr std::int64_t word_code_weight = 11000000;
constexpr std::int64_t code_weight = 11050000;
constexpr std::int64_t dotted_letters_weight = 50000;

// Cuts the prefix off in place. On false the text is untouched, so callers can drop an optional
// space without looking at the result.
bool drop_prefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Gives the spoken name of what stands before "^" and an extra weight: 0 for a name from the
// table, 100000 for a lone letter, which brings such a power to 950000.
std::optional<std::pair<std::string_view, std::int64_t>> power_base_name(std::string_view text)
{
    if (const TsvRow* row = ru_find_row(ru_power_base_names(), text); row != nullptr && row->size() >= 2)
        return std::make_pair(std::string_view((*row)[1]), std::int64_t{0});
    // Only a text of exactly one character goes on: "аб" is four bytes against two for its first
    // character and is refused.
    if (text.empty() || text.size() != first_char_size(text))
        return std::nullopt;
    const char32_t c = first_code_point(text);
    if (is_cyrillic(c))
        return std::make_pair(text, std::int64_t{100000});
    if (const auto name = ru_first_letter_name(c))
        return std::make_pair(*name, std::int64_t{100000});
    return std::nullopt;
}

// Takes 0, or one to three digits with no leading zero after an optional minus: "12" and "-3"
// pass, while "-0", "05", "1000" and a bare "-" do not.
bool valid_exponent(std::string_view text)
{
    if (text == "0")
        return true;
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && text.size() <= 3 && all_ascii_digits(text) && text[0] != '0';
}

// Sorts a code by how code_words will say it: 0 for letters, a hyphen and a two-digit number
// ("АБ-12"), 1 for other mixes of letters and digits, 2 for pieces apart by dots alone ("1.2.3"),
// 3 for pieces apart by hyphens or slashes. The weight has a meaning only when a flavour comes
// back.
std::optional<int> code_flavour(std::string_view text, std::int64_t& weight)
{
    const std::size_t hyphen = text.find('-');
    if (hyphen != std::string_view::npos && hyphen > 0) {
        const std::string_view word = text.substr(0, hyphen);
        const std::string_view digits = text.substr(hyphen + 1);
        bool letters = true;
        for (std::size_t at = 0; at < word.size() && letters;) {
            std::size_t length = 0;
            letters = ru_is_code_letter(decode_at(word, at, length));
            at += length;
        }
        if (letters && digits.size() == 2 && all_ascii_digits(digits) && digits[0] != '0') {
            weight = word_code_weight;
            return 0;
        }
    }
    bool letter = false;
    bool digit = false;
    std::size_t separators = 0;
    std::size_t dots = 0;
    std::int64_t dotted_letters = 0;
    bool after_dot = false;
    bool segment_letter = false;
    // The loop takes one step past the last character so that the final segment is closed like the
    // others. Each segment after a dot that holds a letter adds 50000: "1.а.б2" has two and weighs
    // 11050000 + 100000 = 11150000.
    for (std::size_t at = 0; at <= text.size();) {
        if (at == text.size() || text[at] == '-' || text[at] == '.' || text[at] == '/') {
            if (after_dot && segment_letter)
                dotted_letters += dotted_letters_weight;
            if (at == text.size())
                break;
            ++separators;
            dots += text[at] == '.';
            after_dot = text[at] == '.';
            segment_letter = false;
            ++at;
            continue;
        }
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        if (is_ascii_digit(c)) {
            digit = true;
        } else if (ru_is_code_letter(c)) {
            letter = true;
            segment_letter = true;
        } else {
            return std::nullopt;
        }
        at += length;
    }
    if (letter) {
        if (!digit)
            return std::nullopt;
        weight = code_weight + dotted_letters;
        return 1;
    }
    weight = code_weight;
    // Without letters a code needs two separators or more, and dots may not mix with the others:
    // "1.2" and "1.2-3" both get no flavour.
    if (separators >= 2 && dots == separators)
        return 2;
    if (separators >= 2 && dots == 0)
        return 3;
    return std::nullopt;
}

// Keeps the cheapest reading so far. On equal weights the earlier one stays, so the order of the
// offers in read_cardinal settles ties.
struct Best {
    std::optional<CardinalReading> reading;

    void offer(const CardinalReading& r)
    {
        if (!reading || r.weight < reading->weight)
            reading = r;
    }
    // Ranges, lists and short genitives only take the place of a reading
    // dearer than they are.
    void offer_grouped(const CardinalReading& r)
    {
        // A plain number whose own weight is at most 100000 stays, since 950000 + 100000 is not
        // above 1050000. A second grouped reading does not displace the first.
        if (!reading || reading->weight > grouped_weight)
            reading = r;
    }
};

// A number after a word or sign, said after that word.
CardinalReading prefixed(std::string_view prefix, const ParsedNumber& number, const UnitEntry* scale = nullptr,
                         bool negative = false)
{
    CardinalReading r;
    r.kind = Kind::prefixed;
    r.prefix = prefix;
    r.number = number;
    r.scale = scale;
    r.negative = negative;
    r.weight = number.weight + prefixed_base;
    return r;
}

// Tries the shapes on the whole text, not on a part of it. Number and prefix readings come first
// because they may contain spaces; the other shapes follow the check that sends such texts back.
// The result is empty when no shape fits.
std::optional<CardinalReading> read_cardinal(std::string_view text)
{
    Best best;
    {
        CardinalReading r;
        std::string_view rest = text;
        // The minus becomes a flag, so the number reader sees "5 тыс" for "-5 тыс".
        r.negative = drop_prefix(rest, "-");
        if (const auto scaled = ru_read_number_with_scale(rest)) {
            std::tie(r.number, r.scale) = *scaled;
            r.weight = r.number.weight + plain_base;
            best.offer(r);
        }
    }
    if (std::string_view rest = text; drop_prefix(rest, "~")) {
        drop_prefix(rest, " ");
        if (const ParsedNumber number = ru_read_number(rest, true); number.ok())
            best.offer(prefixed("около", number));
    }
    if (std::string_view rest = text; drop_prefix(rest, "±")) {
        drop_prefix(rest, " ");
        const bool negative = drop_prefix(rest, "-");
        if (const auto scaled = ru_read_number_with_scale(rest))
            best.offer(prefixed("плюс-минус", scaled->first, scaled->second, negative));
    }
    // No two approximate-quantity words begin one text.
    if (is_cyrillic(first_code_point(text))) {
        if (const auto word = ru_approx_prefix_at(text)) {
            // Skips the word and the one byte after it. substr throws if the word is the whole
            // text, so this relies on ru_approx_prefix_at matching only where something follows.
            const std::string_view rest = text.substr(word->size() + 1);
            if (const ParsedNumber number = ru_read_number(rest, true); number.ok()) {
                best.offer(prefixed(*word, number));
            } else if (const auto scaled = ru_read_number_with_scale(rest); scaled && scaled->second != nullptr) {
                // "до 3 млрд" is "до трех миллиардов".
                const ParsedNumber in_genitive = ru_read_number(ru_number_before_key(rest, scaled->second->key), true);
                // The first reading only found the scale word. The number is read again for the
                // genitive, because the scale word agrees with the form of the number passed on
                // here.
                if (in_genitive.ok())
                    best.offer(prefixed(*word, in_genitive, scaled->second));
            }
        }
    } else if (std::string_view rest = text; text.size() >= 3 && drop_prefix(rest, "№")) {
        drop_prefix(rest, " ");
        // Not read for the genitive, unlike the number after "~"; integer_words makes the same
        // choice when it meets "номер".
        if (const ParsedNumber number = ru_read_number(rest, false); number.ok())
            best.offer(prefixed("номер", number));
    }
    // A text with a space or a no-break space stops here with the number or prefix reading it has,
    // if any.
    if (text.find(' ') != std::string_view::npos || text.find("\u00A0") != std::string_view::npos)
        return best.reading;
    if (const std::size_t caret = text.find('^'); caret != std::string_view::npos) {
        const auto base = power_base_name(text.substr(0, caret));
        const std::string_view exponent = text.substr(caret + 1);
        if (base && valid_exponent(exponent)) {
            CardinalReading r;
            r.kind = Kind::power;
            r.letter = base->first;
            r.exponent = exponent;
            r.weight = base->second + power_base;
            best.offer(r);
        }
    }
    // Tries a hyphen, then an en dash. Neither number is checked with ok(), so ru_short_number
    // must accept only what ru_read_number can read. Both are read for the genitive: "5-10"
    // becomes "от пяти до десяти".
    for (std::string_view dash : {"-", "\u2013"}) {
        const std::optional<SplitSides> sides = split_first(text, dash);
        if (sides && ru_short_number(sides->before) && ru_short_number(sides->after)) {
            CardinalReading r;
            r.kind = Kind::range;
            r.sub = 1;
            r.number = ru_read_number(sides->before, true);
            r.second = ru_read_number(sides->after, true);
            r.weight = grouped_weight;
            best.offer_grouped(r);
        }
    }
    // One comma is the Russian decimal mark, so a list needs two, which make three pieces. The
    // loop also tests the empty piece after a trailing comma.
    if (std::count(text.begin(), text.end(), ',') >= 2) {
        bool pieces_ok = true;
        for (std::size_t at = 0; at <= text.size() && pieces_ok;) {
            const std::size_t next = std::min(text.find(',', at), text.size());
            const std::string_view piece = text.substr(at, next - at);
            pieces_ok = piece == "0" || ru_short_number(piece);
            at = next + 1;
        }
        if (pieces_ok) {
            CardinalReading r;
            r.kind = Kind::list;
            r.sub = 1;
            r.weight = grouped_weight;
            best.offer_grouped(r);
        }
    }
    // "-х" takes three bytes, one for the hyphen and two for the letter, so four to six bytes
    // leave one to three digits. A final 0 is refused: "20-х" gets no reading from this branch.
    if (text.size() >= 4 && text.size() <= 6 && text.ends_with("-х")) {
        const std::string_view digits = text.substr(0, text.size() - 3);
        if (!digits.empty() && digits.size() <= 3 && all_ascii_digits(digits) && digits.back() != '0') {
            CardinalReading r;
            r.kind = Kind::short_genitive;
            r.sub = 2;
            r.number = ru_read_number(digits, true);
            r.weight = grouped_weight;
            best.offer_grouped(r);
        }
    }
    std::int64_t weight = 0;
    if (const auto flavour = code_flavour(text, weight)) {
        CardinalReading r;
        r.kind = Kind::code;
        r.sub = 10;
        r.flavour = *flavour;
        r.weight = weight;
        best.offer(r);
    }
    return best.reading;
}

// The special phrases are matched with the sign still on, so "2" is "в квадрате" but "-2" goes on
// to the ordinal and begins "в минус".
std::string power_phrase(std::string_view exponent)
{
    if (exponent == "0")
        return "в нулевой степени";
    if (exponent == "2")
        return "в квадрате";
    if (exponent == "3")
        return "в кубе";
    std::string out = "в ";
    if (exponent.starts_with('-')) {
        out += "минус ";
        exponent.remove_prefix(1);
    }
    return out + ru_ordinal_words(ru_read_number(exponent, false).value, 5) + " степени";
}

// The scale word agrees with number.form, so the number must have been read for the same case as
// the genitive flag asks.
std::string number_words(const ParsedNumber& number, bool genitive, const UnitEntry* scale)
{
    std::string words = ru_cardinal_words(number.value, false, genitive);
    return scale != nullptr ? ru_agree_with_unit(std::move(words), number.form, *scale) : words;
}

std::string code_words(std::string_view text, int flavour)
{
    std::string out;
    if (flavour == 0) {
        // Flavour 0 needs a hyphen in the text. Without one, find gives npos, npos + 1 wraps to 0,
        // and the whole text would be said twice.
        const std::size_t hyphen = text.find('-');
        ru_append_segment(out, text.substr(0, hyphen), false);
        ru_append_segment(out, text.substr(hyphen + 1), true);
        return out;
    }
    bool after_dot = false;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t next = std::min(text.find_first_of("-./", at), text.size());
        if (after_dot) {
            if (!out.empty())
                out += ' ';
            out += "точка";
        }
        // Hyphens and slashes are silent, a dot is said before the segment it opens. "1.2.3" gives
        // "один точка два точка три", while flavour 3 spells "12-34-56" digit by digit.
        ru_append_segment(out, text.substr(at, next - at), flavour == 2 || after_dot);
        if (next == text.size())
            break;
        after_dot = text[next] == '.';
        at = next + 1;
    }
    return out;
}

std::string integer_words(std::string_view text, const CardinalReading& r)
{
    switch (r.kind) {
    case Kind::plain:
        return number_words(r.number, false, r.scale);
    case Kind::prefixed: {
        std::string out(r.prefix);
        if (r.negative)
            out += " минус";
        // Every other prefix takes the genitive ("около пяти", but "номер пять"). A prefix that
        // governs another case has to be named here and read to match in read_cardinal.
        const bool genitive = r.prefix != "номер" && r.prefix != "плюс-минус";
        return out + ' ' + number_words(r.number, genitive, r.scale);
    }
    case Kind::power:
        return std::string(r.letter) + ' ' + power_phrase(r.exponent);
    case Kind::range:
        return "от " + ru_cardinal_words(r.number.value, false, true) + " до " +
               ru_cardinal_words(r.second.value, false, true);
    case Kind::list: {
        std::string out;
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t next = std::min(text.find(',', at), text.size());
            if (!out.empty())
                out += ", ";
            out += ru_cardinal_words(ru_read_number(text.substr(at, next - at), false).value, false, false);
            at = next + 1;
        }
        return out;
    }
    case Kind::short_genitive:
        return ru_cardinal_words(r.number.value, false, true);
    case Kind::code:
        return code_words(text, r.flavour);
    }
    return {};
}

} // namespace

std::optional<std::pair<ParsedNumber, const UnitEntry*>> ru_read_number_with_scale(std::string_view text)
{
    const ParsedNumber plain = ru_read_number(text, false);
    if (plain.ok())
        return std::make_pair(plain, nullptr);
    // The first candidate whose remaining text reads as a number wins. A scale word with nothing
    // before it is passed over, since the text must be longer than the key.
    for (const UnitEntry* scale : ru_last_char_candidates(ru_scale_words_by_last_char(), text)) {
        if (text.size() <= scale->key.size() || !text.ends_with(scale->key))
            continue;
        const ParsedNumber number = ru_read_number(ru_number_before_key(text, scale->key), false);
        if (number.ok())
            return std::make_pair(number, scale);
    }
    return std::nullopt;
}

void ru_append_segment(std::string& out, std::string_view segment, bool as_number)
{
    const auto item = [&out](std::string_view words) {
        if (!out.empty())
            out += ' ';
        out += words;
    };
    // A leading zero has to be heard, so "007" is spelt digit by digit while "0" and "70" are
    // numbers. An empty segment adds nothing.
    if (as_number && !segment.empty() && segment.size() <= 3 && all_ascii_digits(segment) &&
        (segment.size() == 1 || segment[0] != '0')) {
        item(ru_cardinal_words(ru_read_number(segment, false).value, false, false));
        return;
    }
    for (std::size_t at = 0; at < segment.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(segment, at, length);
        if (is_ascii_digit(c)) {
            item(ru_cardinal_words(c - U'0', false, false));
        } else if (const auto name = ru_first_letter_name(c)) {
            item(*name);
        } else {
            item(segment.substr(at, length));
        }
        at += length;
    }
}

void emit_cardinal(std::string_view span, std::size_t end, const CardinalReading& reading, ReadingSink& sink)
{
    // The callback holds references to this call's arguments, so the sink must run it before emit
    // returns. The minus is passed on for plain readings only; integer_words says it itself for
    // prefixed ones.
    sink.emit(end, reading.weight, reading.sub, [&] {
        return cardinal_token_text(reading.kind == Kind::plain && reading.negative, integer_words(span, reading));
    });
}

bool ru_is_code_letter(char32_t c)
{
    return is_cyrillic(c) || ru_is_listed_letter(c);
}

void ru_cardinal_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    if (const auto reading = read_cardinal(span))
        emit_cardinal(span, end, *reading, sink);
}

// For runs the caller has already scanned: the span is not checked again and no cheaper shape is
// tried. Kind, sub and weight must stay equal to those read_cardinal gives the same shapes.
void ru_long_dotted_run_readings(std::string_view span, std::size_t end, std::size_t points, std::size_t dashes,
                                 bool list, ReadingSink& sink)
{
    if (list) {
        CardinalReading pieces;
        pieces.kind = Kind::list;
        pieces.sub = 1;
        pieces.weight = grouped_weight;
        emit_cardinal(span, end, pieces, sink);
        return;
    }
    // The same rule as in code_flavour: at least two separators, and points not mixed with dashes.
    if (points + dashes < 2 || (points > 0 && dashes > 0))
        return;
    CardinalReading code;
    code.kind = Kind::code;
    code.sub = 10;
    code.flavour = dashes == 0 ? 2 : 3;
    code.weight = code_weight;
    emit_cardinal(span, end, code, sink);
}

// Takes the caller's counts in place of a scan by code_flavour. Two dotted pieces with letters
// give 11050000 + 2 * 50000 = 11150000; a word code ignores that count.
void ru_long_letter_code_readings(std::string_view span, std::size_t end, std::size_t dotted_letter_pieces,
                                  bool word_code, ReadingSink& sink)
{
    CardinalReading code;
    code.kind = Kind::code;
    code.sub = 10;
    code.flavour = word_code ? 0 : 1;
    code.weight = word_code ? word_code_weight
                            : code_weight + static_cast<std::int64_t>(dotted_letter_pieces) * dotted_letters_weight;
    emit_cardinal(span, end, code, sink);
}

} // namespace tavro::normaliser::ru
