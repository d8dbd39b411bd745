/*
 * Reads codes that mix letters, digits, hyphens and slashes, and powers written with a caret.
 * hi_read_serial first drops words that stops() leaves to other readings, then tries the caret
 * forms, then cuts the word into segments and joins their readings. One unreadable segment rejects
 * the whole code. Texts are built only when the sink wants them, but scores are worked out either
 * way, so both modes accept the same words.
 */
#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/hi/hindi.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::hi {
namespace {

// The base weight; segment scores are added to it, and some caret forms move it a million up or
// down.
constexpr std::int64_t serial_weight = 1110000;

// A Latin letter, or a Devanagari letter or sign of one character.
bool is_letter(char32_t c)
{
    return is_ascii_letter(c) || hi_letter_trie().is_key(std::u32string_view(&c, 1));
}

// Endings that make digits a number with a suffix, not a code.
const std::vector<std::u32string>& number_suffixes()
{
    static const BuiltOnce<std::vector<std::u32string>> suffixes(+[] {
        std::vector<std::u32string> out;
        for (const HindiPair& suffix : hi_ordinal_suffixes())
            out.push_back(code_point_string(suffix.written));
        for (const HindiPair& unit : hi_units())
            out.push_back(code_point_string(unit.written));
        return out;
    });
    return suffixes.get();
}

// Holds views only: text points into the string passed to segments_of, which must outlive the
// segment. The separator is the one in front of the piece, so the first has "".
struct Segment {
    std::u32string_view text;
    std::string_view separator; // "", "-", "/" or " "
};

// Cuts at hyphens and slashes and wherever letters meet digits. "A1-2" becomes "A", then "1" with
// separator " ", then "2" with "-". A leading, trailing or doubled mark, or fewer than two pieces,
// gives nullopt, so no returned segment is empty.
std::optional<std::vector<Segment>> segments_of(std::u32string_view text)
{
    std::vector<Segment> out;
    std::size_t start = 0;
    std::string_view separator;
    const auto close = [&](std::size_t at) {
        out.push_back({text.substr(start, at - start), separator});
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'-' || c == U'/') {
            if (i == start)
                return std::nullopt;
            close(i);
            start = i + 1;
            separator = c == U'-' ? "-" : "/";
            continue;
        }
        // The first character of a piece has no neighbour within it to compare with; this also
        // keeps text[i - 1] from being read at i = 0.
        if (i == start)
            continue;
        const char32_t p = text[i - 1];
        const bool letter_to_digit = hi_is_digit(c) && is_letter(p);
        // A letter entry may take several characters, so the trie is also asked about the text
        // from here on, not just about this one character.
        const bool digit_to_letter =
            hi_is_digit(p) && (is_letter(c) || hi_letter_trie().has_key_prefix(text.substr(i)));
        if (letter_to_digit || digit_to_letter) {
            close(i);
            start = i;
            separator = " ";
        }
    }
    if (start == text.size())
        return std::nullopt;
    close(text.size());
    if (out.size() < 2)
        return std::nullopt;
    return out;
}

// Tries digits, Latin letters, Devanagari letters and symbols in that order. It expects a
// non-empty segment, because all_of is true for an empty one and would give a blank reading.
std::optional<SpokenReading> segment_reading(std::u32string_view segment, bool want_text)
{
    if (hi_all_digits(segment))
        return hi_digits_or_number_words(segment, want_text);
    if (std::all_of(segment.begin(), segment.end(), is_ascii_letter)) {
        std::string names;
        if (want_text)
            for (char32_t c : segment) {
                if (!names.empty())
                    names += ' ';
                names += *hi_latin_letter_name(c);
            }
        return SpokenReading{names, 0};
    }
    // Devanagari text stays as written, but only if it splits into at least two letter entries. A
    // single entry can still match a symbol below.
    if (hi_letter_entries(segment) >= 2)
        return SpokenReading{want_text ? to_text(segment) : std::string(), 0};
    for (const HindiPair& symbol : hi_symbol_names())
        if (symbol.key == segment)
            return SpokenReading{want_text ? symbol.spoken : std::string(), 0};
    return std::nullopt;
}

// True means the word gets no reading from hi_read_serial. The first test drops words with no
// digit and none of the marks ^, - and /; a later one drops letter-only words joined by marks,
// such as "A-B".
bool stops(std::u32string_view word)
{
    if (word.find_first_of(U"^-/") == std::u32string_view::npos &&
        std::none_of(word.begin(), word.end(), hi_is_digit))
        return true;
    if (hi_all_digits(word) || word.size() < 2)
        return true;
    if (std::any_of(word.begin(), word.end(), is_span_white))
        return true;
    if (std::all_of(word.begin(), word.end(), [](char32_t c) { return is_ascii_letter(c) || c == U'-' || c == U'/'; }) &&
        std::any_of(word.begin(), word.end(), is_ascii_letter))
        return true;
    // "3x4" is a measure.
    const std::size_t x = word.find_first_of(U"xX");
    if (x != std::u32string_view::npos && x > 0 && x + 1 < word.size() && hi_all_digits(word.substr(0, x)) &&
        hi_all_digits(word.substr(x + 1)))
        return true;
    // "10km", "5वां": a number with its suffix.
    for (std::size_t k = 1; k < word.size() && hi_is_digit(word[k - 1]); ++k) {
        const std::u32string_view rest = word.substr(k);
        if (std::find(number_suffixes().begin(), number_suffixes().end(), rest) != number_suffixes().end())
            return true;
    }
    // "12/05/2023" is a date.
    const std::size_t first = word.find(U'/');
    const std::size_t second = first == std::u32string_view::npos ? first : word.find(U'/', first + 1);
    if (second != std::u32string_view::npos && word.find(U'/', second + 1) == std::u32string_view::npos) {
        const std::u32string_view a = word.substr(0, first);
        const std::u32string_view b = word.substr(first + 1, second - first - 1);
        const std::u32string_view c = word.substr(second + 1);
        // The year must have four digits, so "12/05/23" is not stopped here and can still be read
        // as a code.
        if (hi_all_digits(a) && hi_all_digits(b) && hi_all_digits(c) && a.size() <= 2 && b.size() <= 2 &&
            c.size() == 4)
            return true;
    }
    return false;
}

} // namespace

// Returns the largest number of letter entries that exactly cover the text, or 0 if none do or the
// text is empty. With entries a, b and ab, the text "ab" gives 2, from a + b, not 1.
std::size_t hi_letter_entries(std::u32string_view text)
{
    std::vector<std::size_t> count(text.size() + 1, 0);
    std::vector<bool> reached(text.size() + 1, false);
    reached[0] = true;
    // Positions are visited from left to right, so count[p] is final before it is extended.
    // reached is kept apart because a count of 0 is valid at the start.
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (!reached[p])
            continue;
        HindiTrie::Walk piece;
        for (std::size_t q = p + 1; q <= text.size(); ++q) {
            hi_letter_trie().step(piece, text[q - 1]);
            if (!piece.on_path)
                break;
            if (piece.at_word) {
                reached[q] = true;
                count[q] = std::max(count[q], count[p] + 1);
            }
        }
    }
    return reached[text.size()] ? count[text.size()] : 0;
}

// Four or more digits are spelled one by one with score 0, so "2023" is read digit by digit, while
// "112" is read as a number with its own score.
std::optional<SpokenReading> hi_digits_or_number_words(std::u32string_view digits, bool want_text)
{
    if (!hi_all_digits(digits))
        return std::nullopt;
    if (digits.size() >= 4)
        return SpokenReading{want_text ? hi_spell_digits(digits) : std::string(), 0};
    const auto words = hi_number_words(digits);
    if (!words)
        return std::nullopt;
    return SpokenReading{want_text ? words->text() : std::string(), words->score};
}

std::optional<SpokenReading> hi_serial_readings(std::u32string_view text, bool want_text)
{
    const auto segments = segments_of(text);
    if (!segments)
        return std::nullopt;
    SpokenReading reading{std::string(), 0};
    // A piece like the one before reads as it did ("12-12-12").
    const std::u32string_view* last = nullptr;
    std::optional<SpokenReading> option;
    for (const Segment& segment : *segments) {
        // Reusing option is sound because a failed reading returns at once, so an earlier one is
        // known to be good. Its score is still added for each repeat.
        if (last == nullptr || segment.text != *last)
            option = segment_reading(segment.text, want_text);
        last = &segment.text;
        if (!option)
            return std::nullopt;
        if (want_text)
            reading.text += std::string(segment.separator) + option->text;
        reading.score += option->score;
    }
    return reading;
}

void hi_read_serial(std::u32string_view word, std::size_t end, ReadingSink& sink)
{
    if (stops(word))
        return;
    const bool want_text = sink.wants_text();
    // The text is passed as a callable and composed only inside the sink's callback, where its
    // spaces are turned into no-break spaces.
    const auto emit = [&](std::int64_t adjustment, auto text) {
        sink.emit(end, serial_weight + adjustment, rank_serial, [&] {
            return "name: \"" + no_break_spaces(text()) + "\"";
        });
    };
    const std::size_t caret = word.find(U'^');
    if (caret != std::u32string_view::npos) {
        const std::u32string_view base = word.substr(0, caret);
        const std::u32string_view exponent = word.substr(caret + 1);
        if (base.size() == 1 && is_ascii_letter(base[0])) {
            const std::string name(*hi_latin_letter_name(base[0]));
            // Squares and cubes have their own phrases, but the general form below is tried too:
            // "x^2" gets a reading at 1110000 and another at 2110000 plus the exponent's score.
            if (exponent == U"2" || exponent == U"२")
                emit(0, [&] { return name + " का वर्ग"; });
            if (exponent == U"3" || exponent == U"३")
                emit(0, [&] { return name + " का घन"; });
            if (const auto e = hi_digits_or_number_words(exponent, want_text))
                emit(e->score + 1000000, [&] { return name + " की घात " + e->text; });
        }
        // Keeps the caret, because the keys of the power table are compared with caret and
        // exponent together.
        const std::u32string_view power = word.substr(caret);
        if (const auto b = hi_digits_or_number_words(base, want_text)) {
            for (const HindiPair& row : hi_power_words())
                if (row.key == power)
                    emit(b->score - 1000000, [&] { return b->text + " " + row.spoken; });
            // The general form for digits raised to digits. It is emitted even when the table had
            // a phrase, at a weight two million higher plus the exponent's score.
            if (const auto e = hi_digits_or_number_words(exponent, want_text))
                emit(b->score + 1000000 + e->score, [&] { return b->text + " टु द पावर " + e->text; });
        }
    }
    if (const auto reading = hi_serial_readings(word, want_text))
        emit(reading->score, [&] { return reading->text; });
}

} // namespace tavro::normaliser::hi
