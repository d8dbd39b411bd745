// The span analysis: which families of readers a span text reaches, in
// which order, with which weights.

#include "lang/ro/analysis.h"

#include "lang/common/holds_span_white.h"
#include "lang/common/spaces.h"
#include "lang/ro/readers.h"
#include "lang/ro/tables.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ro {
namespace {

// Turns one span text into a list of weighted, classed readings. A single pass over the characters
// gathers a few facts, the digit fact picks one of two branches, and cheap tests on the text then
// decide which readers run at all. What the readers return goes into one Readings object, which
// builds token text only when build_text is set but adds the entry either way. Calls with and
// without texts therefore give the same entries in the same places, so the order of the calls is
// part of the result.
constexpr std::int64_t abbreviation_weight = 1010000;
constexpr std::int64_t roman_weight = 1020000;
constexpr std::int64_t date_weight = 1030000;
// Lies between money_weight and measure_weight until the weights of both sides are added to it.
constexpr std::int64_t money_range_weight = 1065000;
constexpr std::int64_t decimal_weight = 1080000;
constexpr std::int64_t fraction_weight = 1090000;
constexpr std::int64_t ordinal_weight = 1100000;
constexpr std::int64_t cardinal_weight = 1120000;
// The words between the two sides of a range of money, as token text.
constexpr std::string_view money_range_words = " } tokens { name: \"până\u00A0la\" } tokens { ";

// What one pass over the text learns. The flags only decide which readers are asked; the readers
// still judge the whole text.
struct Facts {
    bool digit = false;
    bool vulgar_fraction = false;
    bool letter = false;
    bool unit_sign = false;
    bool date_separator = false;
};

Facts facts_of(std::string_view text)
{
    Facts facts;
    const CharSet& signs = ro_unit_sign_set();
    const CharSet& vulgar = ro_vulgar_fraction_set();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        i += length;
        if (c >= '0' && c <= '9') {
            facts.digit = true;
            // A digit sets no other flag, so the set lookups below are skipped for it.
            continue;
        }
        if ((c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) || (c >= 0x80 && is_alphabetic(c)))
            facts.letter = true;
        // This is a loose gate: "12.5" has no letter, yet its dot sets the flag and the date
        // readers get to see it.
        if (c == ' ' || c == '\'' || c == '-' || c == '.' || c == '/' || c == U'–' || c == U'—' || c == U'−')
            facts.date_separator = true;
        facts.unit_sign = facts.unit_sign || char_set_contains(signs, c);
        facts.vulgar_fraction = facts.vulgar_fraction || char_set_contains(vulgar, c);
    }
    return facts;
}

// Collects the readings in the order they are added. Without build_text an entry keeps its weight,
// its class and its place, and only its text stays empty.
class Readings {
public:
    explicit Readings(bool build_text) : build_text_(build_text) {}

    void add(std::int64_t weight, RoReadingClass reading_class, std::string_view words)
    {
        std::string text;
        // When name_field gives nothing the text is empty, but the reading is still added, so the
        // ones after it keep their positions.
        if (build_text_)
            text = name_field(words).value_or(std::string());
        out_.push_back({weight, reading_class, std::move(text)});
    }
    // Takes text that is already in token form, where add wraps bare words into a name field
    // first.
    void add_token(std::int64_t weight, RoReadingClass reading_class, std::string text)
    {
        out_.push_back({weight, reading_class, build_text_ ? std::move(text) : std::string()});
    }
    void add_all(std::int64_t weight, RoReadingClass reading_class, const Words& words)
    {
        for (const std::string& w : words)
            add(weight, reading_class, w);
    }
    // Moves the list out, so it belongs at the very end, after the last add.
    std::vector<RoSpanReading> take() { return std::move(out_); }

private:
    bool build_text_;
    std::vector<RoSpanReading> out_;
};

// Tries every byte offset as the dash of a range and pairs each money reading of the left side
// with each of the right. Two readings on the left and three on the right give six, with the left
// one changing slowest.
void add_money_ranges(Readings& readings, std::string_view text, bool build_text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The result serves both as the answer and as the byte length of the dash, which is what
        // the right side has to skip.
        const std::size_t dash = range_dash_at(text, at, false);
        if (dash == 0)
            continue;
        std::string_view left = text.substr(0, at);
        left = trim_trailing_spaces(left);
        std::string_view right = text.substr(at + dash);
        right = trim_leading_spaces(right);
        const RoReadings lefts = ro_money_readings(left);
        if (lefts.empty())
            continue;
        const RoReadings rights = ro_money_readings(right);
        for (const RoReading& l : lefts)
            for (const RoReading& r : rights) {
                std::string token;
                // The joining words close the first token, write one of their own and open a
                // third, so a single reading covers three tokens. The outermost braces are not
                // written here.
                if (build_text)
                    token = name_field(l.words).value_or(std::string()) + std::string(money_range_words) +
                            name_field(r.words).value_or(std::string());
                readings.add_token(money_range_weight + l.weight + r.weight, class_money_range, std::move(token));
            }
    }
}

// "al 5-lea", "a 5-a", "5°", "1-ul": one ordinal reading or none.
std::optional<std::string> ordinal_with_digits(std::string_view text)
{
    std::string_view t = text;
    if (t.size() >= 3 && (t.starts_with("il ") || t.starts_with("Il ")))
        t.remove_prefix(3);
    // Sizes are in bytes: "5°" has three, because the sign takes two in UTF-8, and so passes.
    if (t.size() <= 2)
        return std::nullopt;
    enum class Article { none, masculine_article, feminine_article } article = Article::none;
    if (t.size() >= 3 && (t.starts_with("al ") || t.starts_with("Al "))) {
        t.remove_prefix(3);
        article = Article::masculine_article;
    } else if (t.starts_with("a ") || t.starts_with("A ")) {
        t.remove_prefix(2);
        article = Article::feminine_article;
    }
    struct Suffix {
        std::string_view text;
        bool feminine;
        std::size_t shortest;
    };
    // No entry is the ending of another, so at most one can match and their order does not matter.
    static constexpr std::array<Suffix, 6> suffixes{{
        {"-lea", false, 4}, {"°", false, 0}, {"º", false, 0}, {"-ul", false, 3}, {"-a", true, 0}, {"ª", true, 0},
    }};
    const Suffix* suffix = nullptr;
    for (const Suffix& candidate : suffixes)
        if (t.size() >= candidate.shortest && t.ends_with(candidate.text)) {
            suffix = &candidate;
            break;
        }
    if (suffix == nullptr)
        return std::nullopt;
    const std::string_view number = t.substr(0, t.size() - suffix->text.size());
    // Nineteen digits always fit the 64-bit sum below, while twenty could wrap around. With a
    // leading zero refused, n is at least 1.
    if (number.empty() || number[0] == '0' || !all_ascii_digits(number) || number.size() > 19)
        return std::nullopt;
    // The article and the ending must agree in gender: "al 5-a" and "a 5-lea" give nothing, while
    // a bare "5-a" passes.
    if ((article == Article::feminine_article && !suffix->feminine) ||
        (article == Article::masculine_article && suffix->feminine))
        return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : number)
        n = n * 10 + static_cast<unsigned>(c - '0');
    // One takes no article here, and "-ul" belongs to one alone: "1-ul" is read, "al 1-lea" and
    // "2-ul" are not.
    if (n == 1 && article != Article::none)
        return std::nullopt;
    if (n != 1 && suffix->text == "-ul")
        return std::nullopt;
    return ro_ordinal_words(n, suffix->feminine);
}

// The value of shortest must not exceed the length of the shortest ending, or texts that do match
// would be turned away.
bool ends_with_any(std::string_view text, std::initializer_list<std::string_view> ends, std::size_t shortest)
{
    if (text.size() < shortest)
        return false;
    return std::any_of(ends.begin(), ends.end(), [&](std::string_view end) { return text.ends_with(end); });
}

void analyse_without_digit(Readings& readings, std::string_view text, const Facts& facts)
{
    // The length test spares building a string for texts that no table entry can equal.
    if (!text.empty() && text.size() <= ro_longest_abbreviation)
        if (const auto found = ro_abbreviation_table().find(std::string(text)); found != ro_abbreviation_table().end())
            readings.add(abbreviation_weight, class_abbreviation, found->second);
    readings.add_all(roman_weight, class_roman, ro_roman_readings(text));
    if (text.find_first_of("./@") != std::string_view::npos)
        readings.add_all(electronic_weight, class_electronic, ro_electronic_readings(text));
    // A sign such as "½" is not one of the digits 0 to 9, so a text with no other number in it
    // comes through this branch.
    if (facts.vulgar_fraction) {
        if (ro_ends_with_measure_unit(text))
            readings.add_all(measure_weight, class_measure, ro_measure_readings(text));
        readings.add_all(fraction_weight, class_fraction, ro_fraction_readings(text));
    }
}

void analyse_with_digit(Readings& readings, std::string_view text, const Facts& facts, bool build_text)
{
    // A bare "2024" has neither a letter nor a separator, so it never reaches the date readers.
    if (facts.letter || facts.date_separator)
        for (RoDateReading& date : ro_date_readings(text)) {
            // Some date readings arrive as finished tokens and must not be wrapped again; the
            // others are plain words.
            if (date.is_token)
                readings.add_token(date_weight, class_date, std::move(date.text));
            else
                readings.add(date_weight, class_date, date.text);
        }
    const bool colon = text.find(':') != std::string_view::npos;
    if (colon || ends_with_any(text, {"am", "pm", "AM", "PM"}, 2) ||
        ends_with_any(text, {"a.m.", "p.m.", "A.M.", "P.M."}, 4))
        readings.add_all(time_weight, class_time, ro_time_readings(text));
    if (text.find_first_of("./@") != std::string_view::npos)
        readings.add_all(electronic_weight, class_electronic, ro_electronic_readings(text));
    if (auto words = ro_telephone_words(text))
        readings.add(telephone_weight, class_telephone, *words);
    // A colon keeps money and measure out even when letters follow the number, as in "10:30 km".
    if ((facts.letter || facts.unit_sign) && !colon) {
        if (ro_ends_money_like(text)) {
            for (const RoReading& reading : ro_money_readings(text))
                readings.add(money_weight + reading.weight, class_money, reading.words);
            // Ranges share the money test on the whole text, since its end is also the end of the
            // right-hand amount.
            add_money_ranges(readings, text, build_text);
        }
        if (ro_ends_with_measure_unit(text))
            readings.add_all(measure_weight, class_measure, ro_measure_readings(text));
    }
    if (text.find_first_of(".,") != std::string_view::npos)
        readings.add_all(decimal_weight, class_decimal, ro_decimal_readings(text));
    if (text.find('/') != std::string_view::npos || facts.vulgar_fraction)
        readings.add_all(fraction_weight, class_fraction, ro_fraction_readings(text));
    if (auto words = ordinal_with_digits(text))
        readings.add(ordinal_weight, class_ordinal, *words);
    // The reader's own weight is added to the class weight: a plain number gets 1120000 + 1050000
    // = 2170000, a signed one 1120000 + 980000 = 2100000.
    for (const RoReading& reading : ro_number_readings(text))
        readings.add(cardinal_weight + reading.weight, class_cardinal, reading.words);
}

} // namespace

std::vector<RoSpanReading> ro_analyse_span(std::string_view text, bool build_text)
{
    Readings readings(build_text);
    const Facts facts = facts_of(text);
    if (facts.digit)
        analyse_with_digit(readings, text, facts, build_text);
    else
        analyse_without_digit(readings, text, facts);
    // The entry for the text as it stands comes last in both branches and carries no text, even
    // with build_text on.
    if (!text.empty() && !holds_span_white(text))
        readings.add_token(as_written_weight, class_as_written, std::string());
    return readings.take();
}

} // namespace tavro::normaliser::ro
