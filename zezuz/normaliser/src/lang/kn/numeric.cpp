/*
 * Turns one chunk of text into weighted number readings. kn_tag_numeric passes the chunk to six
 * readers in turn; each checks the shape itself, returns silently when it does not fit, and
 * otherwise adds to the shared KnReadings, so one chunk can gain several readings. Where a reader
 * spells a number, the words and their cost come from kn_read_number, and that cost is added to
 * the base weight of the form.
 */
#include "lang/kn/numeric.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/spaces.h"
#include "lang/kn/graph_utils.h"
#include "lang/kn/tables.h"
#include "tag/fields.h"

#include <array>
#include <vector>

namespace tavro::normaliser::kn {
namespace {

constexpr std::int64_t numeric_weight = 1'100'000;
constexpr std::int64_t fraction_weight = 1'050'000;
constexpr std::int64_t phrase_weight = 1'030'000;

struct VulgarFraction {
    std::string_view sign;
    std::string_view numerator;
    std::string_view denominator;
    std::string_view word; // the sign alone, where it has a word
};
constexpr std::array<VulgarFraction, 16> vulgar_fractions{{
    {"½", "1", "2", "ಅರ್ಧ"}, {"⅓", "1", "3", ""},  {"⅔", "2", "3", ""}, {"¼", "1", "4", "ಕಾಲು"},
    {"¾", "3", "4", "ಮುಕ್ಕಾಲು"}, {"⅕", "1", "5", ""}, {"⅖", "2", "5", ""}, {"⅗", "3", "5", ""},
    {"⅘", "4", "5", ""}, {"⅙", "1", "6", ""},  {"⅚", "5", "6", ""}, {"⅛", "1", "8", ""},
    {"⅜", "3", "8", ""}, {"⅝", "5", "8", ""},  {"⅞", "7", "8", ""}, {"⅒", "1", "10", ""},
}};
// Indexed by the whole number less one, so entry 0 is one and a half and entry 9 is ten and a
// half.
constexpr std::array<std::string_view, 10> and_a_half{"ಒಂದೂವರೆ", "ಎರಡುವರೆ", "ಮೂರೂವರೆ", "ನಾಲ್ಕೂವರೆ", "ಐದೂವರೆ",
                                                      "ಆರೂವರೆ",  "ಏಳೂವರೆ",  "ಎಂಟೂವರೆ", "ಒಂಬತ್ತೂವರೆ", "ಹತ್ತೂವರೆ"};

struct PrefixSign {
    std::string_view sign;
    std::string_view word;
};
constexpr std::array<PrefixSign, 2> prefix_signs{{{"©", "ಕಾಪಿರೈಟ್"}, {"§", "ವಿಭಾಗ"}}};

struct Fraction {
    std::int64_t weight;
    std::int32_t priority;
    std::string text;
};

// The pointer leads into the constant table, so it stays valid after the call; nullptr means that
// no vulgar sign ends the text.
const VulgarFraction* ending_sign(std::string_view text)
{
    for (const VulgarFraction& fraction : vulgar_fractions)
        if (text.ends_with(fraction.sign))
            return &fraction;
    return nullptr;
}

// 1 to 6 digits.
bool short_digits(std::string_view s)
{
    // Characters are counted, not bytes: a Kannada digit takes three bytes in UTF-8, so a limit on
    // size() would cut such numbers short.
    const std::size_t count = code_point_count(s);
    return count >= 1 && count <= 6 && kn_all_digits(s);
}

void cardinal_reading(std::string_view text, KnReadings& out)
{
    auto fields = kn_cardinal_fields(text);
    if (!fields)
        return;
    // The callback borrows local variables by reference, here and in the readers below, so it may
    // only run during the add call and must not be kept.
    out.add(numeric_weight + fields->second, 0, KnHead::other, [&] { return "cardinal { " + fields->first + " }"; });
}

void decimal_reading(std::string_view text, KnReadings& out)
{
    // Without a "." the chunk goes on only when its last character is known to the quantity index.
    // The empty test comes first so that last_code_point has a character to read.
    if (text.empty() || (text.find('.') == std::string_view::npos && kn_quantity_index(last_code_point(text)) == nullptr))
        return;
    auto fields = kn_decimal_fields(text);
    if (!fields)
        return;
    out.add(numeric_weight, 1, KnHead::other, [&] { return "decimal { " + *fields + " }"; });
}

void fractions(std::string_view text, KnReadings& out)
{
    if (text.find('/') == std::string_view::npos && ending_sign(text) == nullptr)
        return;
    const bool negative = kn_strip_sign(text);
    const std::string_view prefix = negative ? kn_negative_field : "";
    std::string numerator;
    std::string denominator;
    std::optional<std::string_view> integer;
    std::optional<std::string> word;
    if (const VulgarFraction* sign = ending_sign(text)) {
        numerator = sign->numerator;
        denominator = sign->denominator;
        const std::string_view before = text.substr(0, text.size() - sign->sign.size());
        // "2½" leaves "2" as the integer and takes its word further down. A bare "½" takes the
        // word of the sign, while a bare "⅓" has none and is read by numerator and denominator
        // alone.
        if (!before.empty())
            integer = trim_trailing_spaces(before);
        else if (!sign->word.empty())
            word = std::string(sign->word);
    } else {
        const std::size_t slash = text.find('/');
        if (slash == std::string_view::npos)
            return;
        std::string_view numerator_text = text.substr(0, slash);
        // The last space before the slash parts a mixed number: "2 1/2" gives integer "2" and
        // numerator "1".
        const std::size_t space = numerator_text.rfind(' ');
        if (space != std::string_view::npos) {
            integer = numerator_text.substr(0, space);
            numerator_text.remove_prefix(space + 1);
        }
        const auto n = kn_ascii_digits(numerator_text);
        const auto d = kn_ascii_digits(text.substr(slash + 1));
        if (!n || !d)
            return;
        numerator = *n;
        denominator = *d;
        // The table holds whole fractions, so it is asked only when no integer stands in front.
        if (!integer)
            if (const auto found = kn_tsv_lookup(KnTable::slash_fractions, numerator + "/" + denominator))
                word = std::string(*found);
    }
    if (integer && numerator.size() == 1) {
        if (numerator == "1" && denominator == "2") {
            // At most 18 digits go to std::stoull, which keeps the value within 64 bits. "2 1/2"
            // gives n = 2 and takes and_a_half[1]; 0 or 11 gets no word here and is left to the
            // numerator and denominator reading.
            if (const auto digits = kn_ascii_digits(*integer); digits && !digits->empty() && digits->size() <= 18) {
                const auto n = std::stoull(*digits);
                if (n >= 1 && n <= 10)
                    word = std::string(and_a_half[n - 1]);
            }
        } else if ((numerator == "1" || numerator == "3") && denominator == "4") {
            if (const auto value = kn_read_number(*integer))
                word = value->words + (numerator == "1" ? " ಕಾಲು" : " ಮುಕ್ಕಾಲು");
        }
    }
    std::vector<Fraction> found;
    if (word) {
        // "ಮುಕ್ಕಾಲು" also ends with "ಕಾಲು", so both quarter forms after an integer get -40'000.
        // With fraction_weight added, "5¾" comes to 1'010'000, but "2½" and a bare "¼" come to
        // 1'000'000.
        const std::int64_t weight = integer && word->ends_with("ಕಾಲು") ? -40'000 : -50'000;
        found.push_back({weight, 0, "fraction { " + std::string(prefix) + "morphosyntactic_features: \"" + *word + "\" }"});
    }
    const auto n_words = kn_read_number(numerator);
    const auto d_words = kn_read_number(denominator);
    // This reading is added beside the word, not instead of it. An integer that cannot be read
    // drops the whole reading, so the fraction is never given without its integer.
    if (n_words && d_words) {
        std::string integer_field;
        std::int64_t ci = 0;
        bool ok = true;
        if (integer) {
            const auto i_words = kn_read_number(*integer);
            ok = i_words.has_value();
            if (ok) {
                integer_field = "integer_part: \"" + i_words->words + "\" ";
                ci = i_words->cost;
            }
        }
        if (ok)
            found.push_back({n_words->cost + d_words->cost + ci, 1,
                             "fraction { " + std::string(prefix) + integer_field + "numerator: \"" + n_words->words +
                                 "\" denominator: \"" + d_words->words + "\" }"});
    }
    // Priorities become 2 for the word and 3 for the spelled-out form, which keeps them between
    // the decimal's 1 and the ordinal's 4.
    for (Fraction& fraction : found)
        out.add(fraction.weight + fraction_weight, fraction.priority + 2, KnHead::other, [&] { return fraction.text; });
}

void ordinals(std::string_view text, KnReadings& out)
{
    for (const std::string_view suffix : kn_ordinal_suffixes) {
        if (!text.ends_with(suffix))
            continue;
        // Nothing before the suffix, a leading zero or more than seven digits gives no ordinal;
        // the length limit also keeps std::stoull in range.
        const auto digits = kn_ascii_digits(text.substr(0, text.size() - suffix.size()));
        if (!digits || digits->empty() || digits->size() > 7 || (*digits)[0] == '0')
            continue;
        if (const auto words = kn_spell_ordinal(std::stoull(*digits)))
            out.add(numeric_weight, 4, KnHead::ordinal, [&] { return "ordinal { integer: \"" + *words + "\" }"; });
    }
}

void en_dash_range(std::string_view text, KnReadings& out)
{
    constexpr std::string_view dash = "\u2013";
    const std::size_t at = text.find(dash);
    if (at == std::string_view::npos)
        return;
    std::string_view left = text.substr(0, at);
    std::string_view right = text.substr(at + dash.size());
    // One space on each side of the dash is dropped, so "10–20" and "10 – 20" read alike, with
    // "ರಿಂದ" between the two numbers.
    if (left.ends_with(' '))
        left.remove_suffix(1);
    if (right.starts_with(' '))
        right.remove_prefix(1);
    if (!short_digits(left) || !short_digits(right))
        return;
    const auto l = kn_read_number(left);
    const auto r = kn_read_number(right);
    if (!l || !r)
        return;
    out.add(phrase_weight + l->cost + r->cost, 0, KnHead::name, [&] { return kn_name_token(l->words + " ರಿಂದ " + r->words); });
}

void prefixed_numbers(std::string_view text, KnReadings& out)
{
    for (const PrefixSign& prefix : prefix_signs) {
        if (!text.starts_with(prefix.sign))
            continue;
        // The digits must follow the sign directly: "§12" becomes "ವಿಭಾಗ" and the words for 12.
        const std::string_view rest = text.substr(prefix.sign.size());
        if (!short_digits(rest))
            continue;
        if (const auto value = kn_read_number(rest))
            out.add(phrase_weight + value->cost, 0, KnHead::name,
                    [&] { return kn_name_token(std::string(prefix.word) + " " + value->words); });
    }
}

} // namespace

// When name_field gives no value the result is an empty string, so a caller cannot tell a failure
// in any other way.
std::string kn_name_token(std::string_view phrase) { return name_field(phrase).value_or(std::string()); }

void kn_tag_numeric(std::string_view text, KnReadings& out)
{
    cardinal_reading(text, out);
    decimal_reading(text, out);
    fractions(text, out);
    ordinals(text, out);
    en_dash_range(text, out);
    prefixed_numbers(text, out);
}

} // namespace tavro::normaliser::kn
