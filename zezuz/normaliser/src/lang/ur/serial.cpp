/*
 * Gives a spoken form to a single token that mixes digits with letters or signs. The token is
 * tried as a power, then as a version, then as a spelled code, and the first kind that applies
 * decides. Only when a reading exists is the token checked against the shapes that other readers
 * take, and a match there drops the reading. That check uses an index of unit and currency forms,
 * built once from the tables. Weights are worked out on every call, while the words of powers and
 * versions are filled in only when the thread's render flag is on.
 */
#include "lang/ur/serial.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ur/code_spelling.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/ordinal.h"
#include "lang/ur/state.h"
#include "lang/ur/table_options.h"
#include "lang/ur/text_match.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <unordered_map>

namespace tavro::normaliser::ur {
namespace {

// Squares and cubes start 2,000,000 below other powers and 1,000,000 below codes. Lower wins.
constexpr std::int64_t square_weight = 110'000;
constexpr std::int64_t power_weight = 2'110'000;
constexpr std::int64_t code_weight = 1'110'000;

using Forms = std::unordered_map<char32_t, std::vector<std::u32string>>;

// Each list is keyed by the character at the end where the form is matched, so a token is compared
// with a few forms and not the whole table. Currencies are kept both ways because they may stand
// before or after the amount.
struct SuffixIndex {
    Forms units_by_last;
    Forms currencies_by_first;
    Forms currencies_by_last;
};

SuffixIndex build_suffix_index()
{
    SuffixIndex index;
    for (TsvRow& row : read_tsv_rows(tables::measure_units_tsv(), ur_list_options())) {
        // List options leave the line in one piece, so the part after a tab is cut off here.
        // Without a tab, find gives npos and the whole line is kept.
        const std::u32string form = code_point_string(row[0].substr(0, row[0].find('\t')));
        // An empty form has no last character, and it would also match the end of any text.
        if (!form.empty())
            index.units_by_last[form.back()].push_back(form);
    }
    for (TsvRow& row : read_tsv_rows(tables::currency_plural_tsv(), ur_list_options())) {
        const std::u32string form = code_point_string(row[0].substr(0, row[0].find('\t')));
        if (form.empty())
            continue;
        index.currencies_by_first[form.front()].push_back(form);
        index.currencies_by_last[form.back()].push_back(form);
    }
    return index;
}

const SuffixIndex& suffix_index()
{
    return built_once<SuffixIndex, build_suffix_index>();
}

// Null means that no form has this character. Otherwise the pointer goes into the index, which
// lives on after the call.
const std::vector<std::u32string>* forms_at(const Forms& forms, char32_t c)
{
    const auto found = forms.find(c);
    return found == forms.end() ? nullptr : &found->second;
}

// An empty text is not a number, which is what rejects "5." and "1,,000" in the callers.
bool all_digits(std::u32string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit);
}

// "1,00,000", "12,345.5", "7".
bool is_grouped_number(std::u32string_view text)
{
    const std::size_t point = text.find(U'.');
    // Just the first point is looked for. In "1.2.3" the part after it is "2.3", which is not all
    // digits, so the text is refused.
    if (point != std::u32string_view::npos && !all_digits(text.substr(point + 1)))
        return false;
    const auto groups = split_all(text.substr(0, point), U',');
    if (!all_digits(groups.front()))
        return false;
    // Groups of two and three are accepted in any mix, which covers both "1,000,000" and
    // "10,00,000". The first group may have any length.
    return std::all_of(groups.begin() + 1, groups.end(),
                       [](std::u32string_view g) { return (g.size() == 2 || g.size() == 3) && all_digits(g); });
}

bool is_scale_letter(char32_t c)
{
    return c == U'B' || c == U'K' || c == U'M' || c == U'T' || c == U'b' || c == U'k' || c == U'm';
}

bool grouped_or_scaled(std::u32string_view text)
{
    // "5.2M" fails as a plain number, loses its "M" and passes as "5.2". One scale letter at most
    // is taken off.
    return is_grouped_number(text) ||
           (!text.empty() && is_scale_letter(text.back()) && is_grouped_number(text.substr(0, text.size() - 1)));
}

std::optional<UrReading> short_number(std::u32string_view digits)
{
    // Each character is narrowed to one byte, so the caller must have checked that the text is all
    // ASCII digits.
    return ur_read_short_number(std::string(digits.begin(), digits.end()));
}

// One to three digits as a number, more digit by digit.
std::optional<std::string> digits_reading(std::u32string_view text)
{
    if (!all_digits(text))
        return std::nullopt;
    if (text.size() > 3)
        return ur_digit_words(text);
    if (const auto reading = short_number(text))
        return reading->words;
    return std::nullopt;
}

// Whether another reader reads the text.
bool read_elsewhere(std::u32string_view t)
{
    // A day or month of one or two digits and a year of four, with the same separator twice:
    // "12/05/2024". Values are not checked against the calendar. Without this step "1.2.2024"
    // would be read as a version.
    for (const char32_t separator : {U'/', U'.', U'-'}) {
        if (std::count(t.begin(), t.end(), separator) != 2)
            continue;
        const auto pieces = split_all(t, separator);
        if (pieces.size() == 3 && pieces[0].size() >= 1 && pieces[0].size() <= 2 && all_digits(pieces[0]) &&
            pieces[1].size() >= 1 && pieces[1].size() <= 2 && all_digits(pieces[1]) && pieces[2].size() == 4 &&
            all_digits(pieces[2]))
            return true;
    }
    for (const std::u32string_view suffix : ur_ordinal_suffixes)
        if (t.size() > suffix.size() && t.ends_with(suffix) && all_digits(t.substr(0, t.size() - suffix.size())))
            return true;
    // Decades such as "1990s": a first digit of 1 or 2 and a fourth digit of 0, so "1985s" does
    // not match.
    for (const std::u32string_view ending : {U"s", U"'s", U"’s"})
        if (t.size() == 4 + ending.size() && t.ends_with(ending) && (t[0] == U'1' || t[0] == U'2') &&
            is_ascii_digit(t[1]) && is_ascii_digit(t[2]) && t[3] == U'0')
            return true;
    // A telephone number such as "0300-1234567": four digits with a leading zero, then seven or
    // eight.
    if (const std::size_t dash = t.find(U'-'); dash != std::u32string_view::npos) {
        const auto before = t.substr(0, dash);
        const auto after = t.substr(dash + 1);
        if (before.size() == 4 && before[0] == U'0' && all_digits(before) && (after.size() == 7 || after.size() == 8) &&
            all_digits(after))
            return true;
    }
    // Four groups of one to three digits are left alone as an address. They would otherwise pass
    // as a version of four pieces. The groups are not compared with 255.
    const auto quads = std::count(t.begin(), t.end(), U'.') == 3 ? split_all(t, U'.') : std::vector<std::u32string_view>();
    if (quads.size() == 4 && std::all_of(quads.begin(), quads.end(), [](std::u32string_view q) {
            return q.size() >= 1 && q.size() <= 3 && all_digits(q);
        }))
        return true;
    // Reads the last character, so the text must not be empty. The tagger makes sure of that.
    if (const auto* units = forms_at(suffix_index().units_by_last, t.back()))
        for (const std::u32string& unit : *units) {
            if (!t.ends_with(unit))
                continue;
            const auto number = t.substr(0, t.size() - unit.size());
            if (is_grouped_number(number))
                return true;
            // A range before a unit, as in "5-10km", with a hyphen or an en dash. Both sides must
            // be numbers.
            const std::size_t dash = number.find_first_of(U"-\u2013");
            if (dash != std::u32string_view::npos && is_grouped_number(number.substr(0, dash)) &&
                is_grouped_number(number.substr(dash + 1)))
                return true;
        }
    std::u32string_view money = t.starts_with(U'-') ? t.substr(1) : t;
    // In "$5/kg" the part after the slash is dropped and "$5" is tested. If that part holds
    // anything but letters and superscript two or three, money is emptied and the currency test
    // below is skipped.
    if (const std::size_t slash = money.find(U'/'); slash != std::u32string_view::npos) {
        const auto unit = money.substr(slash + 1);
        if (unit.empty() || !std::all_of(unit.begin(), unit.end(),
                                         [](char32_t c) { return is_ascii_letter(c) || c == U'²' || c == U'³'; }))
            money = {};
        else
            money = money.substr(0, slash);
    }
    if (!money.empty()) {
        // The currency may lead ("$5M") or follow the amount. A form is tried on the side where
        // its first or last character fits.
        if (const auto* currencies = forms_at(suffix_index().currencies_by_first, money.front()))
            for (const std::u32string& currency : *currencies)
                if (money.starts_with(currency) && grouped_or_scaled(money.substr(currency.size())))
                    return true;
        if (const auto* currencies = forms_at(suffix_index().currencies_by_last, money.back()))
            for (const std::u32string& currency : *currencies)
                if (money.ends_with(currency) && grouped_or_scaled(money.substr(0, money.size() - currency.size())))
                    return true;
    }
    // With nothing but letters, hyphens and slashes there is no digit, so the text is left as
    // plain words.
    if (std::all_of(t.begin(), t.end(), [](char32_t c) { return is_ascii_letter(c) || c == U'-' || c == U'/'; }))
        return true;
    // Dimensions such as "3x4", where either side may be empty. The first "x" settles the answer,
    // and "X" is looked at only if there is no "x". "3x4x5" does not match, because "4x5" is not
    // all digits.
    for (const char32_t x : {U'x', U'X'}) {
        const std::size_t at = t.find(x);
        if (at == std::u32string_view::npos)
            continue;
        const auto left = t.substr(0, at);
        const auto right = t.substr(at + 1);
        const auto digits_or_empty = [](std::u32string_view s) { return s.empty() || all_digits(s); };
        return digits_or_empty(left) && digits_or_empty(right);
    }
    return false;
}

// For powers and versions spoken stays empty while rendering is off, so an empty text does not
// mean a failed reading.
struct SerialReading {
    std::int64_t weight;
    std::string spoken;
};

// "x^2", "10^-3": a power, or nothing when one part cannot be read.
std::optional<SerialReading> power_reading(std::u32string_view t, std::size_t caret)
{
    // The caller makes sure that the caret has text on both sides. exponent.front() below depends
    // on it.
    const std::u32string_view base = t.substr(0, caret);
    const std::u32string_view exponent = t.substr(caret + 1);
    std::optional<std::string> base_words = digits_reading(base);
    if (!base_words && base.size() == 1 && ur_letter_name(base[0]))
        base_words = std::string(*ur_letter_name(base[0]));
    // Tests whether a reading exists, not whether it has words: with rendering off a readable base
    // gives an empty string here.
    if (!base_words)
        return std::nullopt;
    // "2" and "3" have fixed phrases. "-2" is not one of them and is read as a negative power.
    const bool square_or_cube = exponent == U"2" || exponent == U"3";
    std::optional<std::string> power;
    if (exponent == U"3")
        power = "کا مکعب";
    else if (exponent == U"2")
        power = "کا مربع";
    else if (exponent.front() == U'-') {
        if (const auto rest = digits_reading(exponent.substr(1)))
            power = "کی طاقت منفی " + *rest;
    } else if (const auto rest = digits_reading(exponent)) {
        power = "کی طاقت " + *rest;
    }
    if (!power)
        return std::nullopt;
    // "x^2" weighs 110,000, since a letter adds nothing. "x^10" weighs 2,110,000 plus the reading
    // weight of 10.
    std::int64_t weight = square_or_cube ? square_weight : power_weight;
    if (const auto reading = all_digits(base) ? short_number(base) : std::nullopt)
        weight += reading->weight;
    // The sign is taken off for weighing, because short_number takes digits only.
    const auto bare = exponent.front() == U'-' ? exponent.substr(1) : exponent;
    if (!square_or_cube)
        if (const auto reading = all_digits(bare) ? short_number(bare) : std::nullopt)
            weight += reading->weight;
    return SerialReading{weight, ur_wanted(*base_words + " " + *power)};
}

// "v2.1", "1.2.3": none when the text is no version; a piece that cannot be
// read gives an empty reading.
std::optional<std::optional<SerialReading>> version_reading(std::u32string_view t)
{
    const bool v = t[0] == U'v' || t[0] == U'V';
    const std::u32string_view rest = t.substr(v ? 1 : 0);
    const auto points = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), U'.'));
    // Pieces are points plus one. With a "v" two to five are needed, without it three to five, so
    // "2.1" alone is no version but "v2.1" is.
    if (points + 1 < (v ? 2u : 3u) || points + 1 > 5)
        return std::nullopt;
    const auto pieces = split_all(rest, U'.');
    // Two points in a row give an empty piece, which fails all_digits, so "1..2" is no version.
    if (!std::all_of(pieces.begin(), pieces.end(), [](std::u32string_view p) { return all_digits(p); }))
        return std::nullopt;
    std::string spoken = v ? "وی" : "";
    std::int64_t weight = code_weight;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto piece = pieces[i];
        // "05" is spelled digit by digit so that its zero is heard. A lone "0" takes the normal
        // path.
        const auto reading = piece.size() >= 2 && piece[0] == U'0' ? ur_digit_words(piece) : digits_reading(piece);
        // The outer optional is set and the inner one empty: this is a version, but it has no
        // reading. The caller then stops instead of trying to spell it as a code.
        if (!reading)
            return std::optional<SerialReading>();
        if (const auto number = short_number(piece))
            weight += number->weight;
        if (!spoken.empty())
            spoken += " ";
        // The word for the point is spoken before each piece except the first, so "1.2.3" has it
        // twice.
        if (i > 0)
            spoken += "اعشاریہ ";
        spoken += *reading;
    }
    // With rendering off, spoken still holds the fixed words gathered above, and ur_wanted drops
    // them.
    return std::optional<SerialReading>(SerialReading{weight, ur_wanted(spoken)});
}

std::optional<SerialReading> serial_reading(std::u32string_view t)
{
    // A caret at either end is no power, and the text goes on to the later kinds. Once it counts
    // as a power, a failure is final.
    if (const std::size_t caret = t.find(U'^'); caret != std::u32string::npos && caret > 0 && caret + 1 < t.size())
        return power_reading(t, caret);
    // A set outer value ends the search even if it holds no reading.
    if (auto version = version_reading(t))
        return *version;
    if (const auto code = ur_spell_code(t))
        return SerialReading{code_weight + code->weight, code->words};
    return std::nullopt;
}

} // namespace

// The reading is found first and checked against the other readers only
// then: most texts have none, and the checks cost more.
void ur_serial_tagger(std::string_view text, std::size_t end, ReadingSink& sink)
{
    ur_serial_tagger(code_point_string(text), end, sink);
}

void ur_serial_tagger(std::u32string_view t, std::size_t end, ReadingSink& sink)
{
    // Must come first, since the version and unit checks read the first and last characters
    // without a test.
    if (t.empty())
        return;
    // Takes a single token only, so whitespace, including the no-break space, ends the attempt
    // before any costly work.
    if (std::any_of(t.begin(), t.end(), [](char32_t c) {
            return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0';
        }))
        return;
    const auto reading = serial_reading(t);
    if (!reading || read_elsewhere(t))
        return;
    // Spaces between the words become no-break spaces so that the quoted field value holds no
    // plain space.
    sink.emit(end, reading->weight, rank_of(UrKind::serial),
              [&] { return "name: \"" + no_break_spaces(reading->spoken) + "\""; });
}

} // namespace tavro::normaliser::ur
