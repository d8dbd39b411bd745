/*
 * Turns one span of Georgian text into token texts with costs, so that a later choice can be made
 * among readings that compete for it. ka_tag_span scans the span once into a set of flags, and the
 * flags decide which readers run. A reader either parses the span here or asks a sibling module
 * for candidates, then hands its results to the SpanPush with a rank and a weight added to its own
 * cost. Readers do not exclude one another, so one span can gain several readings.
 * ka_context_reading stands apart as a pure function, used on a whole span and again on a stem
 * whose case ending was cut off.
 */
#include "lang/ka/context.h"

#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/common/span_white.h"
#include "lang/ka/amount.h"
#include "lang/ka/datetime.h"
#include "lang/ka/electronic.h"
#include "lang/ka/graph_utils.h"
#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"
#include "tables/roman_numeral_tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace tavro::normaliser::ka {
namespace {

// Added to the ordinal reading of a chapter numeral, so "თავი XIV" gets a cardinal at 0 and an
// ordinal at 0.05, and the two do not tie.
constexpr double ordinal_reading_cost = 0.05;
// Inclusive: a numeral of 30 after a ruler's name is read, 31 is not.
constexpr std::uint32_t last_ruler_numeral = 30;

// Flags for the gates in ka_tag_span and its readers. They say that a kind of character occurs
// somewhere in the span, not where, so a reader still has to check the shape itself.
struct SpanFeatures {
    bool whitespace = false;
    bool digit = false;
    bool space = false;
    bool hyphen = false;
    bool colon = false;
    bool comma_or_stop = false;
    bool at_or_stop = false;
    bool fraction_sign = false;
    bool other = false;
    bool currency_start = false;
    int commas = 0;
};

SpanFeatures features_of(std::string_view span)
{
    SpanFeatures f;
    // The callback returns true throughout, because a false would end the walk early and leave
    // flags unset for the rest of the span.
    every_code_point(span, [&f](char32_t c) {
        const bool digit = c >= '0' && c <= '9';
        const bool white = is_span_white(c);
        // En dash, em dash and the Armenian hyphen count as hyphens. The minus sign U+2212 does
        // not, though it is also kept out of "other" below.
        const bool hyphen = c == '-' || c == 0x2013 || c == 0x2014 || c == 0x058A;
        f.whitespace |= white;
        f.digit |= digit;
        f.space |= c == ' ';
        f.hyphen |= hyphen;
        f.colon |= c == ':';
        f.comma_or_stop |= c == ',' || c == '.';
        f.at_or_stop |= c == '@' || c == '.';
        // Besides "/" and the fraction slash this takes the ready-made fractions, ¼ to ¾ and
        // U+2150 to U+215E, which carry no ASCII digit. That is why the fraction gate in
        // ka_tag_span does not ask for one.
        f.fraction_sign |= c == '/' || c == 0x2044 || (c >= 0x00BC && c <= 0x00BE) || (c >= 0x2150 && c <= 0x215E);
        f.commas += c == ',' ? 1 : 0;
        // Set by whatever a bare number cannot hold, such as a letter, a colon, a slash or a
        // currency sign. "10-20" leaves it false and skips the measure reader; "5 კმ" sets it.
        f.other |= !(digit || white || hyphen || c == ',' || c == '.' || c == 0x2212);
        f.currency_start |= !digit && ka_is_currency_first_char(c);
        return true;
    });
    return f;
}

// Testing one byte is enough, since in UTF-8 a byte in the range 0 to 9 is a character of its own.
bool starts_with_digit(std::string_view span) { return !span.empty() && span[0] >= '0' && span[0] <= '9'; }

bool starts_with_number_sign(std::string_view span)
{
    return starts_with_digit(span) || span.starts_with('-') || span.starts_with("\u2212");
}

// Takes off a single stop, so "XX.." keeps one and has to be refused or accepted by the parser
// that follows.
std::string_view drop_one_trailing_stop(std::string_view text) { return text.ends_with('.') ? text.substr(0, text.size() - 1) : text; }

// A list of phrases or token texts with their costs, pushed in order.
using Readings = std::vector<TokenReading>;

// Pass spaced as true for bare phrases, which ka_spaced_name turns into a token, and false for
// texts that are finished tokens already; wrapping those again would nest one token inside
// another.
void push_all(const SpanPush& push, std::int32_t rank, double base, const Readings& readings, bool spaced)
{
    for (const TokenReading& reading : readings)
        push.push(rank, reading.cost + base, [&] { return spaced ? ka_spaced_name(reading.text) : reading.text; });
}

// №5, გვ. 34, 44 BC, 10:00-12:00.
void lead_word_readings(std::string_view span, const SpanFeatures& features, const SpanPush& push)
{
    const auto& leads = ka_lead_words();
    // Cheap gates: every lead word starts with "№" or a Georgian letter
    // (0xE2 or 0xE1 in UTF-8) or "N"/"n"; every era word ends in C, D, E or ".".
    const auto first = static_cast<unsigned char>(span.front());
    bool lead = false;
    if (first == 0xE1 || first == 0xE2 || first == 'N' || first == 'n')
        for (const KaPair& row : leads)
            lead |= span.starts_with(row.written);
    // The size test must stay first: it guarantees a byte before the era word, so the index of the
    // expected space cannot wrap below zero.
    bool era = false;
    if (std::string_view("CDE.").find(span.back()) != std::string_view::npos)
        for (const KaPair& row : ka_era_words())
            era |= span.size() > row.written.size() && span.ends_with(row.written) &&
                   span[span.size() - row.written.size() - 1] == ' ';
    const bool clock_range = span.find(':') != std::string_view::npos && features.hyphen;
    // Past this gate the three searches below run regardless of which condition opened it, so each
    // repeats its own full check.
    if (!lead && !(starts_with_digit(span) && (clock_range || era)))
        return;
    Readings found;
    for (const KaPair& row : leads) {
        if (!span.starts_with(row.written))
            continue;
        const std::string_view rest = drop_one_leading_space(span.substr(row.written.size()));
        // A single number is tried first and a range only when that fails, so "გვ. 34" does not
        // reach ka_range_words if 34 reads as a number.
        auto number = ka_read_number_text(rest);
        if (!number)
            number = ka_range_words(rest);
        if (number)
            found.push_back({row.words + " " + number->words, number->cost});
    }
    for (const KaPair& row : ka_era_words()) {
        if (span.size() <= row.written.size() || !span.ends_with(row.written))
            continue;
        // Length of the text before the space. For "44 BC" it is 5 - 2 - 1 = 2, so span[2] must be
        // the space and "44" is the year. Above four bytes the row is skipped. The era words are
        // spoken before the year.
        const std::size_t digits = span.size() - row.written.size() - 1;
        if (digits > 4 || span[digits] != ' ')
            continue;
        if (const auto words = ka_cardinal_text(span.substr(0, digits)))
            found.push_back({row.words + " " + *words, 0});
    }
    // Tries each hyphen as the middle of a clock range. Both sides need exactly one colon, so
    // "10:00-12:00" passes and a side with seconds does not. The endings joined on say "from" the
    // first time and "until" the second.
    for (std::size_t i = 0; i < span.size(); ++i) {
        const std::size_t length = ka_hyphen_at(span, i);
        if (length == 0)
            continue;
        const std::string_view left = drop_one_trailing_space(span.substr(0, i));
        const std::string_view right = drop_one_leading_space(span.substr(i + length));
        if (std::count(left.begin(), left.end(), ':') != 1 || std::count(right.begin(), right.end(), ':') != 1)
            continue;
        const auto from = ka_clock_time(left);
        const auto to = ka_clock_time(right);
        if (from && to)
            found.push_back({ka_attach_case_suffix(from->phrase, "დან") + " " + ka_attach_case_suffix(to->phrase, "მდე"), 0});
    }
    push_all(push, rank::lead_words, weight::lead_words, found, true);
}

// თავი XIV, XX საუკუნე, დავით IV.
void chapter_readings(std::string_view span, const SpanPush& push)
{
    // The caller must have seen a space: without one, npos + 1 wraps to 0 and rest would be the
    // whole span. The cut is at the first space, so "თავი XIV" gives "თავი" and "XIV".
    const std::size_t space = span.find(' ');
    const std::string_view first = span.substr(0, space);
    const std::string_view rest = span.substr(space + 1);
    Readings found;
    if (first == "§" || ka_chapter_words().contains(first)) {
        const std::string head = first == "§" ? std::string("პარაგრაფი") : std::string(first);
        const std::string_view cardinal = drop_one_trailing_stop(rest);
        const auto value = ka_roman_value(cardinal);
        // A lone C, D, L or M gets no cardinal here, while a lone I, V or X may. The ordinal
        // attempt below does not make this distinction.
        if (value && cardinal != "C" && cardinal != "D" && cardinal != "L" && cardinal != "M")
            found.push_back({head + " " + ka_cardinal_value_text(*value), 0});
        if (const auto ordinal = ka_roman_value(ka_strip_ordinal_marker(rest)))
            found.push_back({head + " " + *ka_ordinal_value_text(*ordinal), ordinal_reading_cost});
    }
    // Stays empty unless the text after the space is exactly a century word or one of two
    // abbreviations, which are spoken in full. "XX ს." thus becomes the ordinal of 20 followed by
    // "საუკუნე".
    std::string_view century;
    if (rest == "ს.")
        century = "საუკუნე";
    else if (rest == "სს.")
        century = "საუკუნეები";
    else if (ka_century_words().contains(rest))
        century = rest;
    if (!century.empty()) {
        if (const auto value = ka_roman_value(ka_strip_ordinal_marker(drop_one_trailing_stop(first))))
            found.push_back({*ka_ordinal_value_text(*value) + " " + std::string(century), 0});
    }
    if (ka_monarch_names().contains(first)) {
        // The numeral is peeled from the outside in: final stop, ordinal marker, then the hyphen
        // and case ending. The ending is put back on the ordinal word, not on the numeral, once
        // the value is known.
        const StemAndEnding numeral = ka_split_hyphen_suffix(ka_strip_ordinal_marker(drop_one_trailing_stop(rest)));
        const auto value = ka_roman_value(numeral.stem);
        if (value && *value <= last_ruler_numeral) {
            std::string words = *ka_ordinal_value_text(*value);
            if (numeral.ending)
                words = ka_attach_case_suffix(words, *numeral.ending);
            found.push_back({std::string(first) + " " + words, 0});
        }
    }
    push_all(push, rank::chapter, weight::chapter, found, true);
}

constexpr std::u32string_view greek_variables = U"αβγδπθλμσω";
// Counted in code points, not bytes, so four Georgian letters fit although they take twelve bytes.
constexpr std::size_t longest_variable = 4;
constexpr std::size_t longest_context_number = 6;
// Negative on purpose of order: a reading with its case ending attached comes out 0.05 cheaper
// than one of the same form without it.
constexpr double attached_ending_cost = -0.05;

bool is_greek_variable(char32_t c) { return greek_variables.find(c) != std::u32string_view::npos; }

bool is_code_separator(char32_t c)
{
    return c == '-' || c == '/' || c == '_' || c == 0x2013 || c == 0x2014 || c == 0x058A;
}

// The words of a number of at most six digits, or none.
std::optional<std::string> short_number_words(std::string_view digits)
{
    // Refuses empty text, more than six digits and anything but ASCII digits before the number
    // reader is asked, which may still give none.
    if (digits.empty() || digits.size() > longest_context_number || !is_ascii_digits(digits))
        return std::nullopt;
    auto reading = ka_read_number_text(digits);
    return reading ? std::optional<std::string>(std::move(reading->words)) : std::nullopt;
}

// context_readings cuts this exact opening and closing off again to reach the words, so the
// strings here and there must change together. The words go in unescaped.
std::string context_token(std::string_view words) { return "cardinal { integer: \"" + std::string(words) + "\" }"; }

// x^2, 5^3; none when the text is no power.
std::optional<std::string> power_words(std::string_view text)
{
    const std::size_t caret = text.find('^');
    if (caret == std::string_view::npos)
        return std::nullopt;
    const std::string_view exponent = text.substr(caret + 1);
    // The exponent is all that follows the first caret, so "x^2^3" is refused: its exponent is
    // "2^3".
    if (exponent != "2" && exponent != "3")
        return std::nullopt;
    const std::string_view base = text.substr(0, caret);
    const std::string_view power = exponent == "2" ? "კვადრატში" : "კუბში";
    if (const auto number = short_number_words(base))
        return *number + " " + std::string(power);
    std::size_t count = 0;
    // Counts code points while it checks them. A Greek variable may stand first only, and later
    // characters must pass ka_is_letter. The base test keeps an empty base, as in "^2", from
    // passing as a variable.
    const bool variable = !base.empty() && every_code_point(base, [&count](char32_t c) {
        return ++count == 1 ? ka_is_letter(c) || is_greek_variable(c) : ka_is_letter(c);
    });
    if (!variable || count > longest_variable)
        return std::nullopt;
    return std::string(base) + " " + std::string(power);
}

// no_shape lets ka_context_reading go on to the code form, whereas failed means the text was a
// version that could not be spoken and ends the search.
enum class Fit : std::uint8_t { no_shape, failed, read };

// 1.2.3, v2.0, 1.2.3:4.
Fit version_words(std::string_view text, std::string& out)
{
    const bool flagged = text.starts_with('v') || text.starts_with('V');
    if (flagged)
        text.remove_prefix(1);
    const std::size_t colon = text.find(':');
    const std::string_view version = text.substr(0, colon);
    if (version.find('.') == std::string_view::npos)
        return Fit::no_shape;
    std::vector<std::string_view> pieces = split_all(version, '.');
    // A "v" makes two pieces enough, so "v2.0" is a version but "2.0" is not and stays with the
    // decimal reader. The upper limits follow: five pieces with the "v", six without.
    const std::size_t least = flagged ? 2 : 3;
    if (pieces.size() < least || pieces.size() > least + 3 ||
        !std::all_of(pieces.begin(), pieces.end(), [](std::string_view p) {
            return !p.empty() && p.size() <= longest_context_number && is_ascii_digits(p);
        }))
        return Fit::no_shape;
    if (flagged && colon != std::string_view::npos)
        return Fit::failed;
    out = flagged ? "ვერსია " : "";
    // Writes into out as it goes, so after a failure out may hold half a phrase; the caller must
    // use it only on Fit::read.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto words = ka_read_number_text(pieces[i]);
        if (!words)
            return Fit::failed;
        out += (i == 0 ? "" : " წერტილი ") + words->words;
    }
    if (colon != std::string_view::npos) {
        const auto words = short_number_words(text.substr(colon + 1));
        if (!words)
            return Fit::failed;
        out += " ორწერტილი " + *words;
    }
    return Fit::read;
}

// A number with a case ending after a hyphen, which the cardinal and
// ordinal readings take.
bool is_number_with_ending(std::string_view text)
{
    // The first hyphen decides and the loop does not look past it. "5-ე" is a number with an
    // ending, while "52-B" is not, because "B" is not Georgian script, and so remains a code.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length = ka_hyphen_at(text, i);
        if (length == 0)
            continue;
        const std::string_view before = text.substr(0, i);
        const std::string_view after = text.substr(i + length);
        if (before.empty() || !is_ascii_digits(before))
            return false;
        return after.starts_with("ე") || (before == "1" && after.starts_with("ლ")) ||
               (!after.empty() && every_code_point(after, ka_is_georgian_script));
    }
    return false;
}

// A4, B-52, ფ16ბ.
std::optional<std::string> code_words(std::string_view text)
{
    bool letter = false;
    bool digit = false;
    char32_t previous = 0;
    bool shaped = every_code_point(text, [&](char32_t c) {
        const bool separator = is_code_separator(c);
        // A separator may not open the text or follow another one, so "-B52" and "B--52" fail.
        // previous is 0 until the first character has passed; a separator at the end is caught
        // after the walk.
        if (separator && (previous == 0 || is_code_separator(previous)))
            return false;
        letter |= ka_is_letter(c);
        digit |= c >= '0' && c <= '9';
        previous = c;
        return separator || ka_is_letter(c) || (c >= '0' && c <= '9');
    });
    if (!shaped || !letter || !digit || is_code_separator(previous) || is_number_with_ending(text))
        return std::nullopt;
    std::string out;
    std::size_t run_start = 0;
    int run_kind = 0; // 1 letters, 2 digits
    // Ends the run that began at run_start and reports false only when a digit run has no words,
    // for instance one of seven digits; the whole code is then dropped. Letters are copied as
    // written.
    const auto close_run = [&](std::size_t end) {
        if (run_kind == 0)
            return true;
        const std::string_view run = text.substr(run_start, end - run_start);
        if (!out.empty())
            out += ' ';
        if (run_kind == 1) {
            out += run;
            return true;
        }
        const auto words = short_number_words(run);
        if (words)
            out += *words;
        return words.has_value();
    };
    // A change of kind closes the run. In "B-52" the hyphen closes "B", the 5 closes the silent
    // separator run, and the end of the text has to close "52" after the loop.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        const int kind = is_code_separator(c) ? 0 : (c >= '0' && c <= '9') ? 2 : 1;
        if (kind != run_kind) {
            if (!close_run(i))
                return std::nullopt;
            run_kind = kind;
            run_start = i;
        }
        i += length;
    }
    if (!close_run(text.size()))
        return std::nullopt;
    return out;
}

struct DayHalf {
    std::string_view mark;
    bool afternoon;
};
constexpr std::array<DayHalf, 10> day_halves{{{"am", false}, {"AM", false}, {"a.m.", false}, {"A.M.", false}, {"Am", false},
                                              {"pm", true}, {"PM", true}, {"p.m.", true}, {"P.M.", true}, {"Pm", true}}};
constexpr std::array<std::string_view, 7> zones{"UTC", "GMT", "EST", "PST", "CET", "EET", "MSK"};

std::string_view part_of_day(int hour, bool afternoon)
{
    // Hours 6 to 11 are morning or evening. The rest, 12 and 1 to 5, are day or night, so 12 pm
    // gives "დღის" and 12 am "ღამის" without a special case.
    if (hour >= 6 && hour <= 11)
        return afternoon ? "საღამოს" : "დილის";
    return afternoon ? "დღის" : "ღამის";
}

// The fields of T without its ":00" seconds, when those were written.
std::optional<std::string> zero_second_fields(std::string_view text)
{
    if (!text.ends_with(":00"))
        return std::nullopt;
    const std::string_view shorter = text.substr(0, text.size() - 3);
    const std::size_t colon = shorter.find(':');
    // "10:30:00" leaves "10:30" and is read. "10:00" leaves "10" with no colon, so its minutes are
    // not mistaken for seconds, and "10:00:00" is refused because its minutes are "00" too.
    if (colon == std::string_view::npos || shorter.substr(colon + 1) == "00")
        return std::nullopt;
    const auto time = ka_clock_time(shorter);
    return time ? std::optional<std::string>(time->fields) : std::nullopt;
}

bool zone_tail_ok(std::string_view tail)
{
    if (tail.empty())
        return true;
    std::string_view digits;
    if (tail.starts_with('+') || tail.starts_with('-'))
        digits = tail.substr(1);
    else if (tail.starts_with("\u2212"))
        digits = tail.substr(3);
    else
        return false;
    // One or two digits must end the span, so "GMT+4" passes and "GMT+4:30" does not. The size of
    // the offset is not checked.
    return (digits.size() == 1 || digits.size() == 2) && std::all_of(digits.begin(), digits.end(), is_ascii_digit);
}

// 10:30, 10:30:00, 10:30 pm, 10:30 GMT+4.
void clock_readings(std::string_view span, const SpanPush& push)
{
    std::vector<std::string> found;
    if (const auto time = ka_clock_time(span))
        found.push_back("time { " + time->fields + " }");
    if (const auto fields = zero_second_fields(span))
        found.push_back("time { " + *fields + " seconds: \"ნული\" }");
    for (const DayHalf& half : day_halves) {
        if (!span.ends_with(half.mark))
            continue;
        const std::string_view time_text = trim_trailing_span_white(span.substr(0, span.size() - half.mark.size()));
        if (ka_split_hyphen_suffix(time_text).ending)
            continue;
        const auto time = ka_clock_time(time_text);
        if (!time)
            continue;
        const std::string_view hour_text = time_text.substr(0, time_text.find(':'));
        // Read straight from the characters, which relies on ka_clock_time having accepted the
        // text just before. The hour serves to pick the part of day and is not shifted: "10:30 pm"
        // keeps the fields of 10:30 and adds "საღამოს".
        const int hour = hour_text.size() == 1 ? hour_text[0] - '0' : (hour_text[0] - '0') * 10 + (hour_text[1] - '0');
        if (hour < 1 || hour > 12)
            continue;
        // Holds the token's closing brace as well, so both texts below end with it.
        const std::string period = " period: \"" + std::string(part_of_day(hour, half.afternoon)) + "\" }";
        found.push_back("time { " + time->fields + period);
        if (const auto fields = zero_second_fields(time_text))
            found.push_back("time { " + *fields + " seconds: \"ნული\"" + period);
    }
    for (std::string_view zone : zones) {
        const std::size_t at = span.find(zone);
        if (at == std::string_view::npos)
            continue;
        const std::string_view time_text = trim_trailing_span_white(span.substr(0, at));
        if (!zone_tail_ok(span.substr(at + zone.size())) || ka_split_hyphen_suffix(time_text).ending)
            continue;
        // With a zone, seconds are accepted only after zero minutes and as zeros: "10:00:00 GMT"
        // goes on, "10:30:15 GMT" does not. The zone field keeps the offset as written, "GMT+4".
        const auto colons = std::count(time_text.begin(), time_text.end(), ':');
        if (colons != 1 && !(time_text.size() >= 6 && time_text.ends_with(":00:00")))
            continue;
        if (const auto time = ka_clock_time(time_text))
            found.push_back("time { " + time->fields + " zone: \"" + std::string(span.substr(at)) + "\" }");
    }
    for (const std::string& text : found)
        push.push(rank::clock, weight::clock, [&] { return text; });
}

void decimal_reading(std::string_view span, const SpanPush& push)
{
    // The check supplies the cost and the fields are built in the callable, which dereferences
    // them untested. ka_decimal_fields must therefore succeed wherever ka_is_decimal_number does.
    if (const auto cost = ka_is_decimal_number(span))
        push.push(rank::decimal, *cost + weight::decimal, [&] { return "decimal { " + ka_decimal_fields(span)->text + " }"; });
}

void number_readings(std::string_view span, const SpanFeatures& features, const SpanPush& push)
{
    bool negative = false;
    const std::string_view unsigned_part = ka_strip_minus(span, negative);
    // A grouped integer takes a short way: its first candidate is pushed and the rest are left
    // out. An unsigned span with two or more commas, such as "1,234,567", goes on to the full
    // candidate list instead.
    if (features.commas < 2 || negative) {
        if (const auto cost = ka_is_grouped_integer(unsigned_part)) {
            push.push(rank::number, *cost + weight::number, [&] { return ka_cardinal_candidates(span).front().text; });
            return;
        }
    }
    if (!ka_is_number_like(span, features.hyphen))
        return;
    for (const TokenReading& reading : ka_cardinal_candidates(span))
        push.push(rank::number, reading.cost + weight::number, [&] { return reading.text; });
}

void context_readings(std::string_view span, const SpanPush& push)
{
    Readings found;
    if (auto text = ka_context_reading(span))
        found.push_back({std::move(*text), ka_leading_zero_cost(span)});
    const StemAndEnding split = ka_split_hyphen_suffix(span);
    if (split.ending) {
        const bool letter_last = ka_is_georgian_script(last_code_point(split.stem));
        constexpr std::string_view opening = "cardinal { integer: \"";
        constexpr std::string_view closing = "\" }";
        // Cases where an ending follows a version or a code that ends in a Georgian letter. The
        // dots or the second hyphenated part would otherwise hide the form, so the stem is read
        // alone and the ending joined to its last word.
        if (split.stem.find('.') != std::string_view::npos || letter_last) {
            const auto text = ka_context_reading(split.stem);
            // The length test keeps opening and closing from overlapping, without which the
            // subtraction on the next line could wrap.
            if (text && text->size() >= opening.size() + closing.size() && text->starts_with(opening) && text->ends_with(closing)) {
                const std::string_view words = std::string_view(*text).substr(opening.size(), text->size() - opening.size() - closing.size());
                found.push_back({context_token(ka_attach_case_suffix(words, *split.ending)),
                                 ka_leading_zero_cost(split.stem) + attached_ending_cost});
            }
        }
    }
    push_all(push, rank::context_form, weight::context_form, found, false);
}

} // namespace

// Tries power, then version, then code, and the first that fits wins. A failed version gives none
// at once.
std::optional<std::string> ka_context_reading(std::string_view text)
{
    if (auto power = power_words(text))
        return context_token(*power);
    std::string words;
    switch (version_words(text, words)) {
    case Fit::read:
        return context_token(words);
    case Fit::failed:
        return std::nullopt;
    case Fit::no_shape:
        break;
    }
    auto code = code_words(text);
    return code ? std::optional<std::string>(context_token(*code)) : std::nullopt;
}

// Gives an empty string when name_field has no field for the words, so callers get no separate
// sign of failure.
std::string ka_spaced_name(std::string_view words)
{
    auto field = name_field(words);
    return field ? std::move(*field) : std::string();
}

std::string ka_prefixed(std::string_view approximation, std::string text)
{
    if (approximation.empty())
        return text;
    // Closes the name's token and opens a second one for text. The result is unbalanced by itself:
    // the caller's surrounding token must supply the first opening and the last closing brace.
    return "name: \"" + std::string(approximation) + "\" } tokens { " + text;
}

void ka_tag_span(std::string_view span, const SpanPush& push)
{
    const TextMap& abbreviations = ka_abbreviation_map();
    // A known abbreviation adds its reading but does not stop the others from being tried.
    if (const auto found = abbreviations.find(span); found != abbreviations.end()) {
        const std::string_view spoken = found->second;
        push.push(rank::abbreviation, weight::abbreviation, [spoken] { return ka_spaced_name(spoken); });
    }
    // Must come before the readers, which look at the first and last byte of the span.
    if (span.empty())
        return;
    const SpanFeatures features = features_of(span);
    if (features.digit)
        lead_word_readings(span, features, push);
    // Roman numerals hold no digits, so this gate looks for a space instead.
    if (features.space && !starts_with_digit(span))
        chapter_readings(span, push);
    if (features.digit) {
        if (features.colon)
            clock_readings(span, push);
        if (features.comma_or_stop || features.whitespace)
            decimal_reading(span, push);
        if (features.other)
            ka_measure_readings(span, push);
        // Numbers and ordinals must begin with a digit or a minus, and an ordinal also needs a
        // hyphen, as in "5-ე".
        if (starts_with_number_sign(span)) {
            number_readings(span, features, push);
            if (features.hyphen)
                for (const std::string& text : ka_ordinal_candidates(span))
                    push.push(rank::ordinal, weight::ordinal, [&text] { return text; });
        }
    }
    if (features.fraction_sign)
        push_all(push, rank::fraction, weight::fraction, ka_fraction_candidates(span), false);
    if (features.digit) {
        if (features.currency_start)
            ka_money_readings(span, features.hyphen, push);
        // Every date holds a separator, a dash or a letter.
        if (features.other || features.hyphen || features.comma_or_stop)
            for (const std::string& text : ka_date_readings(span))
                push.push(rank::date, weight::date, [&text] { return text; });
        if (span[0] == '(' || span[0] == '+' || span[0] == '0')
            for (const std::string& text : ka_telephone_candidates(span))
                push.push(rank::telephone, weight::telephone, [&text] { return text; });
    }
    if (features.at_or_stop || span.starts_with("http://") || span.starts_with("https://"))
        for (const std::string& text : ka_web_address_readings(span))
            push.push(rank::web_address, weight::web_address, [&text] { return text; });
    if (features.digit && !features.whitespace)
        context_readings(span, push);
    // The fallback: a span without white space is offered as itself, even when none of the readers
    // above found a form for it.
    if (!features.whitespace)
        push.push(rank::plain_word, weight::plain_word, [span] { return ka_spaced_name(span); });
}

} // namespace tavro::normaliser::ka
