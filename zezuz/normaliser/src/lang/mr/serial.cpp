// Codes that mix letters and digits, versions and powers, read part by
// part: digit groups as numbers or digit by digit, Latin letters by their
// Marathi names, Devanagari letter groups as written. The words are the
// token's: a name of weight 1,110,000 plus the parts' scores.

#include "lang/mr/readers.h"
#include "lang/common/code_points.h"
#include "lang/mr/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::mr {
namespace {

constexpr std::int64_t serial_weight = 1110000;
// Taken off for a square or cube suffix and added for a general exponent: with parts that score 0
// the weights are 110,000 and 2,110,000, either side of a plain code's 1,110,000.
constexpr std::int64_t power_score = 1000000;

struct PowerSuffix {
    std::string_view suffix;
    std::string_view word;
};
constexpr std::array<PowerSuffix, 6> power_suffixes{{
    {"²", "वर्ग"}, {"³", "घन"}, {"^2", "वर्ग"}, {"^२", "वर्ग"}, {"^3", "घन"}, {"^३", "घन"},
}};

// The table matches case exactly and is keyed by small letters, so capitals are folded first. Pass
// only ASCII letters: the lookup is dereferenced directly, so each of a to z needs a row with a
// second column.
std::string_view letter_name(char32_t c)
{
    const char lower = static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
    return *mr_letter_names().find(std::string_view(&lower, 1));
}

// When words are not wanted the text stays empty but the reading is still there: callers take an
// empty list, not an empty text, as a refusal.
NumberReadings one_reading(std::string words)
{
    return {NumberReading{mr_wants_text() ? std::move(words) : std::string(), 0}};
}

// Up to three characters as a number, more digit by digit.
NumberReadings number_readings(std::string_view text)
{
    // Counted in characters, since a Devanagari digit takes three bytes: "१२३" is nine bytes long
    // yet is still read as one number.
    if (code_point_string(text).size() <= 3) {
        if (auto reading = mr_spell_number_text(text))
            return {std::move(*reading)};
        return {};
    }
    if (auto digits = mr_spell_digits(text))
        return {NumberReading{std::move(*digits), 0}};
    return {};
}

// The base or exponent of a power: digits, or one letter.
NumberReadings token_readings(std::string_view text)
{
    if (mr_all_digits(text))
        return number_readings(text);
    const std::u32string chars = code_point_string(text);
    if (chars.size() != 1)
        return {};
    if (is_ascii_letter(chars[0]))
        return one_reading(std::string(letter_name(chars[0])));
    if (mr_is_serial_letter(chars[0]))
        return one_reading(std::string(text));
    return {};
}

// Gives one reading or none. MrSerialWalk relies on this when it adds up parts by the score of
// their first reading.
NumberReadings part_readings(std::string_view text)
{
    // Must come first: all_of holds for an empty range, so the middle part of "12--5" could
    // otherwise pass as letters with no names.
    if (text.empty())
        return {};
    if (mr_all_digits(text))
        return number_readings(text);
    const std::u32string chars = code_point_string(text);
    if (std::all_of(chars.begin(), chars.end(), is_ascii_letter)) {
        std::string names;
        for (const char32_t c : chars) {
            if (!names.empty())
                names += ' ';
            names += letter_name(c);
        }
        return one_reading(names);
    }
    if (chars.size() >= 2 && std::all_of(chars.begin(), chars.end(), mr_is_serial_letter))
        return one_reading(std::string(text));
    if (const auto sign = mr_sign_names().find(text))
        return one_reading(std::string(*sign));
    return {};
}

void push_serial(Candidates& out, std::uint32_t end, std::int64_t score, const std::string& words)
{
    mr_push(out, end, serial_weight + score, kind::serial, [&] { return name_field(words).value_or(std::string()); });
}

// One candidate per combination of the parts' readings, joined by joiner.
void push_combinations(const std::vector<NumberReadings>& parts, std::string_view joiner, std::uint32_t end,
                       Candidates& out)
{
    // One index per part, with the last part turning fastest: lists of 2 and 3 readings give
    // (0,0), (0,1), (0,2), (1,0) and so on, six in all. Each list must hold a reading, because
    // index 0 is used unchecked.
    std::vector<std::size_t> pick(parts.size(), 0);
    while (true) {
        std::int64_t score = 0;
        std::string words;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            score += parts[i][pick[i]].score;
            if (i > 0)
                words += joiner;
            words += parts[i][pick[i]].text;
        }
        push_serial(out, end, score, words);
        std::size_t i = parts.size();
        // An index that reaches the end of its list goes back to 0 and carries to the part on its
        // left; a carry off the front leaves i at 0 and ends the loop.
        while (i > 0 && ++pick[i - 1] == parts[i - 1].size())
            pick[--i] = 0;
        if (i == 0)
            return;
    }
}

bool digits_only(std::string_view text, std::size_t least, std::size_t most)
{
    const std::size_t length = code_point_string(text).size();
    return length >= least && length <= most && mr_all_digits(text);
}

bool ascii_digits_only(std::string_view text, std::size_t most)
{
    return text.size() <= most && is_ascii_digits(text);
}

bool left_to_other_readers(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    // A date of three numbers.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Bytes are enough, as no byte of a longer UTF-8 character equals an ASCII separator.
    // Separators may be mixed, so "12/5-2024" counts as a date; "2024-123-1" does not, for its
    // three-digit middle.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '-' || text[at] == '.' || text[at] == '/') {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    parts.push_back(text.substr(start));
    if (parts.size() == 3 && digits_only(parts[0], 1, 4) && digits_only(parts[1], 1, 2) &&
        digits_only(parts[2], 1, 4))
        return true;
    // Words and hyphens.
    if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_ascii_letter(c) || c == U'-' || c == U'/'; }) &&
        std::any_of(chars.begin(), chars.end(), is_ascii_letter))
        return true;
    // Dimensions.
    const auto times = std::count_if(chars.begin(), chars.end(), [](char32_t c) { return c == U'x' || c == U'X'; });
    if (times == 1) {
        const std::size_t at = text.find_first_of("xX");
        if (at > 0 && at + 1 < text.size() && mr_all_digits(text.substr(0, at)) && mr_all_digits(text.substr(at + 1)))
            return true;
    }
    // A dotted quad.
    const auto quad = split_all(text, ".");
    // Only ASCII pieces of up to three digits count, so "10.1.2.1234" stays with version().
    return quad.size() == 4 &&
           std::all_of(quad.begin(), quad.end(), [](std::string_view piece) { return ascii_digits_only(piece, 3); });
}

// v2.1, 10.100.5: the pieces' words joined by " डॉट ".
bool version(std::string_view text, std::uint32_t end, Candidates& out)
{
    const bool prefixed = text.starts_with('v') || text.starts_with('V');
    const auto pieces = split_all(prefixed ? text.substr(1) : text, ".");
    // Two pieces are enough only after the prefix: "v2.1" passes and "2.1" does not. Short numbers
    // such as "10.2.5" do not get this far, since left_to_other_readers takes them as a date;
    // "10.100.5" does.
    if (pieces.size() < (prefixed ? 2u : 3u) ||
        !std::all_of(pieces.begin(), pieces.end(), [](std::string_view p) { return mr_all_digits(p); }))
        return false;
    std::string words = prefixed ? "व्ही " : "";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto reading = mr_spell_number_text(pieces[i]);
        const auto digits = reading ? std::optional<std::string>(reading->text) : mr_spell_digits(pieces[i]);
        // Still true, with nothing pushed: the text has the shape of a version, so mr_tag_serial
        // must not try its other readings.
        if (!digits)
            return true;
        if (i > 0)
            words += " डॉट ";
        words += *digits;
    }
    push_serial(out, end, 0, words);
    return true;
}

// "5^2" gets two candidates, the base with "वर्ग" from the suffix loop and the base, "घात" and the
// exponent from the caret below. "x²" holds no caret and gets only the first.
void powers(std::string_view text, std::uint32_t end, Candidates& out)
{
    for (const PowerSuffix& power : power_suffixes) {
        if (!text.ends_with(power.suffix))
            continue;
        for (const NumberReading& base : token_readings(text.substr(0, text.size() - power.suffix.size())))
            push_serial(out, end, base.score - power_score, base.text + ' ' + std::string(power.word));
    }
    const std::size_t caret = text.find('^');
    if (caret == std::string_view::npos)
        return;
    // One leading hyphen or minus sign is cut off and becomes a word: "x^-3" leaves "3" and sets
    // "उणे ".
    std::string_view exponent = text.substr(caret + 1);
    std::string_view minus;
    for (const std::string_view sign : {"-", "\u2212"})
        if (exponent.starts_with(sign)) {
            exponent.remove_prefix(sign.size());
            minus = "उणे ";
            break;
        }
    for (const NumberReading& base : token_readings(text.substr(0, caret)))
        for (const NumberReading& power : number_readings(exponent))
            push_serial(out, end, base.score + power_score + power.score,
                        base.text + " घात " + std::string(minus) + power.text);
}

} // namespace

// Takes the text up to and including c, and must be called once for each character in order. The
// counters and flags sum up what was seen, so propose can settle long codes without splitting them
// again.
void MrSerialWalk::add(std::string_view text, char32_t c)
{
    const bool first = count_++ == 0;
    version_ = version_ || (first && (c == U'v' || c == U'V'));
    if (!(first && version_)) {
        // Marks a dot with no digits before it: after another dot, or at the start of the body,
        // which is character 2 after a prefix, as in "v.5", and otherwise character 1, as in ".5".
        if (c == U'.')
            empty_piece_ = empty_piece_ || last_dot_ || count_ == (version_ ? 2u : 1u);
        else if (!mr_is_digit(c))
            digits_and_dots_ = false;
    }
    last_dot_ = c == U'.';
    hyphens_ += c == U'-';
    slashes_ += c == U'/';
    dots_ += c == U'.';
    carets_ += c == U'^';
    other_ = other_ || !(mr_is_digit(c) || mr_is_code_letter(c) || c == U'-' || c == U'/' || c == U'.');
    if (is_ascii_letter(c))
        letter_ = true;
    else if (c != U'-' && c != U'/')
        non_letter_ = true;
    if (c == U'-' || c == U'/') {
        // Closes the part before this one-byte separator. After "12-ab-345-" the sum covers three
        // parts; one unreadable part clears parts_read_ for the rest of the walk.
        if (parts_read_) {
            const std::optional<std::int64_t> score = part_score(text.substr(0, text.size() - 1));
            parts_read_ = score.has_value();
            parts_score_ += score.value_or(0);
        }
        // Moved only now, because part_score above still cuts from the old start.
        part_start_ = text.size();
    }
    // The reader refuses a dotted text with any other character in its body
    // for good; and no power, part or run of a code holds a second "^".
    refused_ = refused_ || (dots_ > 0 && !digits_and_dots_) || carets_ >= 2;
}

// The score of the part from the last separator to the end of text, kept
// for the separator that follows an end.
std::optional<std::int64_t> MrSerialWalk::part_score(std::string_view text) const
{
    // One result is kept, keyed by its end. When propose has just scored the last part of
    // "1-2-3-ab", a hyphen added next finds that score ready and does not read "ab" again.
    if (last_part_.end != text.size()) {
        const NumberReadings readings = part_readings(text.substr(part_start_));
        last_part_ = {text.size(), readings.empty() ? std::nullopt : std::optional(readings.front().score)};
    }
    return last_part_.score;
}

void MrSerialWalk::propose(std::string_view text, std::uint32_t end, Candidates& out) const
{
    if (refused_)
        return;
    // The shortcuts below produce weights without words and know only digits, code letters and
    // separators. A caret or superscript sets other_, since powers has to see it.
    if (mr_wants_text() || other_) {
        mr_tag_serial(text, end, out);
        return;
    }
    // Four or more parts are no date, dimension or dotted quad, so the
    // reader would only split them; each part has at most one reading.
    const bool hyphenated = hyphens_ >= 3 && slashes_ == 0 && dots_ == 0;
    const bool slashed = slashes_ >= 3 && hyphens_ == 0 && dots_ == 0;
    if (hyphenated || slashed) {
        // Letters and separators alone, as in "a-b-c-d", are refused just as left_to_other_readers
        // would; "1-2-3-4" and "a-1-b-2" go on.
        if (!letter_ || non_letter_) {
            if (const auto last = parts_read_ ? part_score(text) : std::nullopt)
                push_serial(out, end, parts_score_ + *last, std::string());
        }
        return;
    }
    // Five or more dotted groups of digits are a version, and nothing else.
    if (dots_ >= 4 && hyphens_ == 0 && slashes_ == 0) {
        // refused_ has already ruled out letters after the prefix, so only empty groups are left
        // to check: "1..2.3.4" and "1.2.3.4." get nothing.
        if (!empty_piece_ && !last_dot_)
            push_serial(out, end, 0, std::string());
        return;
    }
    mr_tag_serial(text, end, out);
}

// The order matters: shapes left to others go first, a version ends the reading, powers only add
// candidates, and the split into runs is reached only without a hyphen, slash or space.
void mr_tag_serial(std::string_view text, std::uint32_t end, Candidates& out)
{
    // A full stop is read only in a version: no other text holding one has
    // a reading, so a dotted name is refused at its first letter.
    if (text.find('.') != std::string_view::npos) {
        const std::string_view body = text.starts_with('v') || text.starts_with('V') ? text.substr(1) : text;
        for (std::size_t at = 0, length = 0; at < body.size(); at += length)
            if (const char32_t c = decode_at(body, at, length); c != U'.' && !mr_is_digit(c))
                return;
    }
    if (code_point_string(text).size() < 2 || left_to_other_readers(text))
        return;
    if (version(text, end, out))
        return;
    powers(text, end, out);
    bool separated = false;
    for (const std::string_view separator : {"-", "/", " "}) {
        if (text.find(separator) == std::string_view::npos)
            continue;
        separated = true;
        std::vector<NumberReadings> parts;
        // Stops at the first unreadable part, so the last list alone tells whether all were read.
        for (const std::string_view part : split_all(text, separator)) {
            parts.push_back(part_readings(part));
            if (parts.back().empty())
                break;
        }
        if (!parts.back().empty())
            push_combinations(parts, separator, end, out);
    }
    if (separated)
        return;
    std::vector<NumberReadings> runs;
    const std::u32string chars = code_point_string(text);
    std::size_t byte = 0;
    std::size_t run_start = 0;
    int run_class = -1; // 0 letters, 1 digits
    // The extra step past the last character has class -1 and so closes the last run. "MH12AB1234"
    // gives MH, 12, AB and 1234, the last read digit by digit for its four characters.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        int cls = -1;
        if (i < chars.size()) {
            const char32_t c = chars[i];
            if (mr_is_digit(c))
                cls = 1;
            else if (mr_is_code_letter(c))
                cls = 0;
            else
                return;
        }
        if (cls != run_class) {
            if (run_class >= 0) {
                // byte is still the offset of chars[i], as it moves on only at the foot of the
                // loop, so the slice ends just before the new run.
                runs.push_back(part_readings(text.substr(run_start, byte - run_start)));
                if (runs.back().empty())
                    return;
            }
            run_start = byte;
            run_class = cls;
        }
        if (i < chars.size())
            byte += utf8_length(chars[i]);
    }
    // A single run is no mixed code: plain "1234" yields nothing here.
    if (runs.size() >= 2)
        push_combinations(runs, " ", end, out);
}

} // namespace tavro::normaliser::mr
