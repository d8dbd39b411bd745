/*
 * Reads UTF-8 spans as ordinals, telephone numbers or marked integers and gives their Odia words,
 * or nothing when a span does not fit. The two may_be tests are quick looks at a span, made before
 * the ordinal reader here and the decimal reader. Counted ordinals, signs, counting words and
 * ranges are cut down to their integers, which or_grouped_number_words reads, so its limits on
 * digits, groups and leading zeros hold for them too. or_number_kind_readings also gives each
 * reading an adjustment, which the caller adds to a base weight.
 */
#include "lang/or/number_kinds.h"

#include "lang/or/graph_utils.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::odia {
namespace {

constexpr std::array<std::string_view, 10> ordinal_words{"ପ୍ରଥମ", "ଦ୍ୱିତୀୟ", "ତୃତୀୟ", "ଚତୁର୍ଥ", "ପଞ୍ଚମ",
                                                        "ଷଷ୍ଠ",   "ସପ୍ତମ",  "ଅଷ୍ଟମ", "ନବମ",   "ଦଶମ"};

struct TableOrdinal {
    std::string_view suffix;
    unsigned from, to;            // n from..to passes
    std::array<unsigned, 6> only; // or, where set, one of these
};
constexpr std::array<TableOrdinal, 8> table_ordinals{{
    {"ମ", 0, 0, {1, 5, 7, 8, 9, 10}},
    {"ୟ", 2, 3, {}},
    {"ର୍ଥ", 4, 4, {}},
    {"ଷ୍ଠ", 6, 6, {}},
    {"st", 1, 1, {}},
    {"nd", 2, 2, {}},
    {"rd", 3, 3, {}},
    {"th", 4, 10, {}},
}};

// A from of 0 switches to the only list. That list holds no 0, so n = 0 passes no row and the
// index n - 1 in or_ordinal_readings stays in range.
bool passes(const TableOrdinal& ordinal, unsigned n)
{
    if (ordinal.from != 0)
        return n >= ordinal.from && n <= ordinal.to;
    return std::find(ordinal.only.begin(), ordinal.only.end(), n) != ordinal.only.end();
}

constexpr std::array<std::string_view, 5> counted_ordinal_suffixes{"ତମ", "th", "st", "nd", "rd"};

struct Classifier {
    std::string_view suffix;
    std::string_view written;
};
constexpr std::array<Classifier, 4> classifiers{{{"ଟି", "ଟି"}, {"ଟା", "ଟା"}, {"ଜଣ", " ଜଣ"}, {"ଖଣ୍ଡ", " ଖଣ୍ଡ"}}};

struct SignPrefix {
    std::string_view sign;
    std::string_view words;
    bool counts; // also read with a counting word
};
constexpr std::array<SignPrefix, 4> sign_prefixes{{
    {"-", or_negative_prefix, false},
    {"\u2212", or_negative_prefix, false},
    {"~", or_approximate_prefix, true},
    {"±", or_plus_minus_prefix, true},
}};

constexpr std::array<std::string_view, 7> scale_word_endings{"କୋଟି", "ଲକ୍ଷ", "ହଜାର", "ମିଲିଅନ୍", "ମିଲିୟନ", "ବିଲିଅନ୍", "ବିଲିୟନ"};

// The text must end with suffix: were the suffix longer, the length would wrap round and substr
// would give back the whole text.
std::string_view before(std::string_view text, std::string_view suffix)
{
    return text.substr(0, text.size() - suffix.size());
}

// Every digit's word, with the number of digits.
struct DigitRun {
    std::string words;
    std::size_t count = 0;
};
// c must have passed or_is_digit, because its value is the index into the word table.
void add_digit(DigitRun& run, char32_t c)
{
    if (!run.words.empty())
        run.words += ' ';
    run.words += or_table_word(static_cast<unsigned>(or_digit_of(c)));
    ++run.count;
}

} // namespace

// ତମ needs no test of its own, since it ends in ମ.
bool or_may_be_ordinal(std::string_view span)
{
    if (span.ends_with("ମ") || span.ends_with("ୟ"))
        return true;
    if (span.size() > 8 && (span.ends_with("ର୍ଥ") || span.ends_with("ଷ୍ଠ")))
        return true;
    return span.ends_with("st") || span.ends_with("nd") || span.ends_with("rd") || span.ends_with("th");
}

OrReadings or_ordinal_readings(std::string_view span)
{
    OrReadings readings;
    for (const TableOrdinal& ordinal : table_ordinals) {
        if (!span.ends_with(ordinal.suffix))
            continue;
        // For 5ତମ the suffix ମ matches too, but 5ତ is left and is no digit text, so the row is
        // skipped.
        const auto digits = or_digit_values(before(span, ordinal.suffix));
        if (!digits || digits->empty() || digits->size() > 2)
            continue;
        const unsigned n = digits->size() == 1 ? static_cast<unsigned>((*digits)[0])
                                               : static_cast<unsigned>((*digits)[0] * 10 + (*digits)[1]);
        // Ten is the sole two-digit number taken here. 11th is left to the cardinal with ତମ, and
        // 05th gets no reading at all, as or_number_words refuses its leading zero.
        if ((digits->size() == 2 && n != 10) || !passes(ordinal, n))
            continue;
        readings.emplace_back(ordinal_words[n - 1]);
        break;
    }
    if (readings.empty())
        for (const std::string_view suffix : counted_ordinal_suffixes)
            if (span.ends_with(suffix)) {
                if (const auto words = or_grouped_number_words(before(span, suffix)))
                    readings.push_back(*words + "ତମ");
                break;
            }
    // Runs for table ordinals too, so 4th gives ଚତୁର୍ଥ and then the cardinal with ତମ;
    // or_add_reading drops what is already listed.
    for (const std::string_view suffix : counted_ordinal_suffixes)
        if (span.ends_with(suffix))
            if (const auto words = or_grouped_number_words(before(span, suffix)))
                or_add_reading(readings, *words + "ତମ");
    return readings;
}

// Lets through more than decimals: 1,000 passes for its comma and is then refused by
// or_decimal_words as a grouped integer.
bool or_may_be_decimal(std::string_view span)
{
    if (span.find_first_of(",.") != std::string_view::npos)
        return true;
    for (const std::string_view ending : scale_word_endings)
        if (span.ends_with(ending))
            return true;
    return span.ends_with('B') || span.ends_with('K') || span.ends_with('M') || span.ends_with('k');
}

// Spaces, dots, hyphens and brackets are skipped and any other character ends the reading. With a
// leading +, 7 to 16 digits in all are needed. Without it, the span must open with a bracket
// holding 2 to 5 digits and nothing else, followed by 7 to 16 digits: (011) 2345678 counts 3 and 7
// and is read as ten digit words.
std::optional<std::string> or_telephone_words(std::string_view span)
{
    const bool international = span.starts_with('+');
    if (!international && !span.starts_with('('))
        return std::nullopt;
    DigitRun all;
    std::size_t group = 0;       // digits inside the first brackets
    std::size_t after_group = 0; // digits after them
    bool closed = false;
    bool group_digits_only = true;
    for (std::size_t i = international ? 1 : 0; i < span.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(span, i, length);
        const bool opening = i == 0;
        i += length;
        if (or_is_digit(c)) {
            add_digit(all, c);
            ++(closed ? after_group : group);
        } else if (c != U' ' && c != U'(' && c != U')' && c != U'-' && c != U'.') {
            return std::nullopt;
        } else if (c == U')' && !closed) {
            closed = true;
        } else if (!closed && !opening) {
            group_digits_only = false;
        }
    }
    if (international) {
        if (all.count < 7 || all.count > 16)
            return std::nullopt;
        return "ପ୍ଲସ୍ " + all.words;
    }
    if (!closed || !group_digits_only || group < 2 || group > 5 || after_group < 7 || after_group > 16)
        return std::nullopt;
    return all.words;
}

std::vector<OrNumberReading> or_number_kind_readings(std::string_view span, bool with_ranges)
{
    std::vector<OrNumberReading> readings;
    // A zero-led text such as 007 is refused by or_number_words, so it is read digit by digit
    // here.
    if (span.size() > 1 && or_is_digit(first_code_point(span)) && or_digit_of(first_code_point(span)) == 0)
        if (auto digits = or_digit_words(span))
            readings.push_back({std::move(*digits), -50'000});
    if (auto words = or_grouped_number_words(span))
        readings.push_back({std::move(*words), 0});
    for (const Classifier& classifier : classifiers)
        if (span.ends_with(classifier.suffix))
            if (const auto words = or_grouped_number_words(before(span, classifier.suffix)))
                readings.push_back({*words + std::string(classifier.written), -100'000});
    for (const SignPrefix& prefix : sign_prefixes) {
        if (!span.starts_with(prefix.sign))
            continue;
        const std::string_view rest = span.substr(prefix.sign.size());
        if (const auto words = or_grouped_number_words(rest))
            readings.push_back({or_join(prefix.words, *words, ""), -100'000});
        // ~5ଜଣ gets the sign word, the number and ଜଣ, while a minus before a counted number gives
        // nothing.
        if (!prefix.counts)
            continue;
        for (const Classifier& classifier : classifiers)
            if (rest.ends_with(classifier.suffix))
                if (const auto words = or_grouped_number_words(before(rest, classifier.suffix)))
                    readings.push_back({or_join(prefix.words, *words, classifier.written), -100'000});
    }
    if (!with_ranges)
        return readings;
    for (const auto& [left, right] : or_dash_splits(span, 1, false)) {
        const auto from = or_grouped_number_words(left);
        const auto to = or_grouped_number_words(right);
        // Both sides must read as integers, so 10-20 is joined with ରୁ and 10-x is dropped.
        if (from && to)
            readings.push_back({or_join(*from, " ରୁ ", *to), 0});
    }
    return readings;
}

} // namespace tavro::normaliser::odia
