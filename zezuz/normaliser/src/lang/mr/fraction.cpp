// Fractions as Marathi speaks them: अर्धा, पाव, पाऊण and the thirds by
// their words, दीड and अडीच, सव्वा, साडे and पावणे before a number, and any
// other fraction as numerator over denominator with an optional whole part.

#include "lang/common/numbers.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/common/trim_ascii_white.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::mr {
namespace {

// Weights are costs, so a lower one is preferred. A fraction that has its own word undercuts the
// numerator and denominator form by 300,000, before the scores of the number readings are added to
// the latter.
constexpr std::int64_t word_form_weight = 750000;
constexpr std::int64_t half_number_weight = 850000;
constexpr std::int64_t three_quarter_weight = 850000;
constexpr std::int64_t general_weight = 1050000;
constexpr double prefix_cost = 1.05;

struct HalfNumber {
    std::string_view prefix;
    std::string_view word;
};
constexpr std::array<HalfNumber, 4> half_numbers{{{"1", "दीड"}, {"१", "दीड"}, {"2", "अडीच"}, {"२", "अडीच"}}};
constexpr std::array<std::string_view, 3> halves = {"½", "१/२", "1/2"};

struct QuarterPrefix {
    std::string_view written;
    std::string_view symbol;
    std::string_view word;
    double offset;
};
// The symbol is repeated in the ASCII and the Devanagari row because both are tested against the
// end of the text. The offset is added to prefix_cost before conversion, so -0.1 gives a cost of
// 0.95.
constexpr std::array<QuarterPrefix, 4> quarter_prefixes{{
    {"1/4", "¼", "सव्वा", -0.1},
    {"१/४", "¼", "सव्वा", -0.1},
    {"1/2", "½", "साडे", -0.1},
    {"१/२", "½", "साडे", -0.1},
}};

struct VulgarFraction {
    char32_t character;
    std::string_view numerator;
    std::string_view denominator;
};
constexpr std::array<VulgarFraction, 18> vulgar_fractions{{
    {U'½', "1", "2"},      {U'¼', "1", "4"},      {U'¾', "3", "4"},      {0x2150, "1", "7"},
    {0x2151, "1", "9"},    {0x2152, "1", "10"},   {0x2153, "1", "3"},    {0x2154, "2", "3"},
    {0x2155, "1", "5"},    {0x2156, "2", "5"},    {0x2157, "3", "5"},    {0x2158, "4", "5"},
    {0x2159, "1", "6"},    {0x215A, "5", "6"},    {0x215B, "1", "8"},    {0x215C, "3", "8"},
    {0x215D, "5", "8"},    {0x215E, "7", "8"},
}};

// Holds the sign marker by reference, so the SignSplit it comes from must outlive this object.
// mr_tag_fraction declares the split first for that reason.
class FractionPush {
public:
    FractionPush(const std::optional<std::string_view>& marker, std::uint32_t end, Candidates& out)
        : marker_(marker), end_(end), out_(out)
    {
    }
    template <class Build>
    void push(std::int64_t weight, Build&& fields)
    {
        // The text is assembled inside the callback, so a fraction costs no string work unless
        // mr_push asks for it. The sign field goes before the fields of the caller.
        mr_push(out_, end_, weight, kind::fraction, [&] {
            std::string text = "fraction { ";
            if (marker_)
                text += field_text("negative", *marker_) + ' ';
            return text + fields() + " }";
        });
    }
    template <class Build>
    void push_words(std::int64_t weight, Build&& words)
    {
        push(weight, [&] { return field_text("morphosyntactic_features", words()); });
    }

private:
    const std::optional<std::string_view>& marker_;
    std::uint32_t end_;
    Candidates& out_;
};

// Splits at the first space: "3 1/2" gives the whole part 3 and the part 1/2. "1 / 2" gives the
// whole part 1 and the part "/ 2", whose numerator is empty, so nothing is pushed.
void general_fraction(std::string_view rest, FractionPush& push)
{
    const std::size_t space = rest.find(' ');
    const std::optional<std::string_view> whole =
        space == std::string_view::npos ? std::nullopt : std::optional<std::string_view>(rest.substr(0, space));
    const std::string_view part = space == std::string_view::npos ? rest : rest.substr(space + 1);
    std::string_view numerator;
    std::string_view denominator;
    const std::size_t slash = part.find('/');
    if (slash != std::string_view::npos) {
        numerator = trim_ascii_white(part.substr(0, slash));
        denominator = trim_ascii_white(part.substr(slash + 1));
        if (numerator.empty() || denominator.empty())
            return;
    } else {
        const std::u32string chars = code_point_string(part);
        const VulgarFraction* found = nullptr;
        // The part must be exactly one code point. "3½" without a space has two and ends here
        // without a candidate; the prefix passes of mr_tag_fraction read it instead.
        for (const VulgarFraction& f : vulgar_fractions)
            if (chars.size() == 1 && chars[0] == f.character)
                found = &f;
        if (!found)
            return;
        numerator = found->numerator;
        denominator = found->denominator;
    }
    // Pushes one candidate for each combination of readings, with the scores added to the weight.
    // If one of the lists is empty, the fraction yields nothing.
    for (const NumberReading& n : mr_number_readings(numerator, false)) {
        for (const NumberReading& d : mr_number_readings(denominator, false)) {
            const auto over = [&] {
                return field_text("numerator", n.text) + ' ' + field_text("denominator", d.text);
            };
            if (!whole) {
                push.push(n.score + d.score + general_weight, over);
                continue;
            }
            for (const NumberReading& w : mr_number_readings(*whole, false))
                push.push(w.score + n.score + d.score + general_weight,
                          [&] { return field_text("integer_part", w.text) + ' ' + over(); });
        }
    }
}

} // namespace

// The passes are not exclusive: each one adds its own candidates and the weights decide between
// them. "1 1/2" is pushed as दीड and still goes on to the later passes.
void mr_tag_fraction(std::string_view text, std::uint32_t end, Candidates& out)
{
    const SignSplit sign = mr_split_sign(text);
    const std::string_view rest = sign.rest;
    if (!mr_holds_fraction_mark(rest))
        return;
    FractionPush push(sign.marker, end, out);
    if (const auto words = mr_fraction_words().find(rest))
        push.push_words(word_form_weight, [&] { return std::string(*words); });
    for (const HalfNumber& half : half_numbers) {
        if (!rest.starts_with(half.prefix))
            continue;
        std::string_view after = rest.substr(half.prefix.size());
        after = drop_one_leading_space(after);
        // What follows the digit must be exactly a half, with at most one space between. "10 1/2"
        // also starts with 1, but leaves "0 1/2" and is passed over.
        if (std::find(halves.begin(), halves.end(), after) != halves.end())
            push.push_words(half_number_weight, [&] { return std::string(half.word); });
    }
    for (const std::string_view three_quarters : {"3/4", "३/४", "¾"}) {
        if (!rest.ends_with(three_quarters))
            continue;
        // पावणे means a quarter less than the number after it, so 3¾ needs the word for four, not
        // three. No number score is added, because this call gives a word alone.
        if (const auto next = mr_next_number_word(before_ending(rest, three_quarters)))
            push.push_words(three_quarter_weight, [&] { return "पावणे " + *next; });
        break;
    }
    for (const QuarterPrefix& prefix : quarter_prefixes) {
        const std::string_view ending = rest.ends_with(prefix.written) ? prefix.written
                                        : rest.ends_with(prefix.symbol) ? prefix.symbol
                                                                        : std::string_view();
        // An empty ending stands for no match. It has to be skipped, since every text ends with
        // the empty string.
        if (ending.empty())
            continue;
        const std::int64_t base = weight_from_cost(prefix.offset + prefix_cost);
        for (const NumberReading& n : mr_number_readings(before_ending(rest, ending), false))
            push.push_words(base + n.score, [&] { return std::string(prefix.word) + ' ' + n.text; });
    }
    general_fraction(rest, push);
}

} // namespace tavro::normaliser::mr
