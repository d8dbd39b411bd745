/*
 * Reads fractions at a position after an optional minus: fixed written forms from a table, whole
 * numbers with a quarter, half or three quarters, single-character fractions, and a numerator over
 * a denominator with or without a whole number. Several readings may be reported for one start,
 * told apart by end and weight. Forms with an idiomatic phrase go out as one feature text, the
 * others as separate parts. FractionTokens carries the minus, so each reading gets it.
 */
#include "lang/ur/fraction.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/holds_at.h"
#include "lang/common/word_start.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/table_options.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ur {
namespace {

// Bases for table words, for the phrases with fixed weights, for quarter and half phrases, and for
// readings in parts. The last two have the weights of their number words added.
constexpr std::int64_t word_weight = 750'000;
constexpr std::int64_t colloquial_weight = 850'000;
constexpr std::int64_t more_weight = 950'000;
constexpr std::int64_t parts_weight = 1'050'000;

struct VulgarParts {
    std::string_view numerator;
    std::string_view denominator;
};

// U+2150 to U+215E.
constexpr std::array<VulgarParts, 15> vulgar_parts = {{
    {"ایک", "سات"}, {"ایک", "نو"}, {"ایک", "دس"}, {"ایک", "تین"}, {"دو", "تین"},
    {"ایک", "پانچ"}, {"دو", "پانچ"}, {"تین", "پانچ"}, {"چار", "پانچ"}, {"ایک", "چھ"},
    {"پانچ", "چھ"}, {"ایک", "آٹھ"}, {"تین", "آٹھ"}, {"پانچ", "آٹھ"}, {"سات", "آٹھ"},
}};

struct FractionWord {
    std::u32string written;
    std::string spoken;
};

// The written form is turned into code points because it is compared with the text character by
// character; the spoken form stays UTF-8.
std::vector<FractionWord> build_fraction_words()
{
    std::vector<FractionWord> words;
    for (TsvRow& row : read_tsv_rows(tables::fraction_words_tsv(), ur_pair_options()))
        words.push_back({code_point_string(row[0]), std::move(row[1])});
    return words;
}

const std::vector<FractionWord>& fraction_words()
{
    return built_once<std::vector<FractionWord>, build_fraction_words>();
}

bool is_vulgar(char32_t c)
{
    return c >= U'\u2150' && c <= U'\u215E';
}

// Commas count as part of the run, so "1,200" is one number. Whether such a run is well formed is
// left to ur_cardinal_words.
bool in_run(char32_t c)
{
    return is_ascii_digit(c) || c == U',';
}

// The first of forms that chars hold at pos, as its length.
std::optional<std::size_t> form_at(std::span<const char32_t> chars, std::size_t pos,
                                   std::initializer_list<std::u32string_view> forms)
{
    // In each call below the forms exclude one another at a given place, so their order doesn't
    // affect the result.
    for (const std::u32string_view form : forms)
        if (holds_at(chars, pos, form))
            return form.size();
    return std::nullopt;
}

// A numerator's run, the same for every start inside it.
struct FractionRun : KeptRun {};

std::size_t run_end(std::span<const char32_t> chars, std::size_t pos)
{
    while (pos < chars.size() && in_run(chars[pos]))
        ++pos;
    return pos;
}

// The words of one to a hundred.
std::string one_to_hundred(unsigned value)
{
    // Expects 1 to 100. A hundred does occur: "99¾" is worded through the next whole number.
    if (value < 10)
        return std::string(ur_digit_word(value));
    if (value < 100)
        return std::string(ur_two_digit_word(value));
    return std::string(ur_digit_word(1)) + " سو";
}

class FractionTokens {
public:
    FractionTokens(ReadingSink& sink, bool negative) : sink_(sink), negative_(negative) {}

    // For readings spoken as one phrase, with no separate numerator or denominator.
    void feature(std::size_t end, std::int64_t weight, const std::string& words)
    {
        sink_.emit(end, weight, rank_of(UrKind::fraction),
                   [&] { return head() + "morphosyntactic_features: \"" + words + "\" }"; });
    }
    // whole is null when there is no whole number, and the integer part is then left out.
    void parts(std::size_t end, std::int64_t weight, const std::string* whole, std::string_view numerator,
               std::string_view denominator)
    {
        sink_.emit(end, weight, rank_of(UrKind::fraction), [&] {
            std::string text = head();
            if (whole)
                text += "integer_part: \"" + *whole + "\" ";
            text += "numerator: \"" + std::string(numerator) + "\" denominator: \"" + std::string(denominator) + "\" }";
            return text;
        });
    }

private:
    std::string head() const { return negative_ ? "fraction { negative: \"true\" " : "fraction { "; }
    ReadingSink& sink_;
    bool negative_;
};

// Takes the run of r characters at i as a whole number and looks at what follows it directly or
// after one space. "3/4" in plain digits needs that space, so "13/4" is not taken for 1 and 3/4.
void whole_with_part(std::span<const char32_t> chars, std::size_t i, std::size_t r, FractionTokens& tokens)
{
    const std::span<const char32_t> run = chars.subspan(i, r);
    const std::size_t after = i + r;
    // Limited to 0 to 99 without a leading zero, so that the next whole number is at most 100.
    if ((r == 1 || (r == 2 && run[0] != U'0')) && std::all_of(run.begin(), run.end(), is_ascii_digit))
        if (const auto n = form_at(chars, after, {U" 3/4", U"¾", U" ¾"})) {
            const unsigned value = r == 1 ? run[0] - U'0' : (run[0] - U'0') * 10 + (run[1] - U'0');
            // Three quarters are spoken as a quarter short of the next number, so "12¾" uses the
            // words of 13. With render off the reading is still reported, but with empty words.
            tokens.feature(after + *n, colloquial_weight,
                           ur_state().render ? "پونے " + one_to_hundred(value + 1) : std::string());
        }
    // May be none, which rules out the quarter, half and single-character forms below but not the
    // three quarters above.
    const auto reading = ur_cardinal_words(run);
    if (const auto n = form_at(chars, after, {U" 1/4", U"¼", U" ¼"}); n && reading)
        tokens.feature(after + *n, more_weight + reading->weight,
                       ur_state().render ? "سوا " + reading->words : std::string());
    // 1½ and 2½ have words of their own, reported by ur_fraction_tagger, so the general half
    // phrase skips them.
    const bool one_or_two = r == 1 && (run[0] == U'1' || run[0] == U'2');
    if (const auto n = form_at(chars, after, {U" 1/2", U"½", U" ½"}); n && reading && !one_or_two)
        tokens.feature(after + *n, more_weight + reading->weight,
                       ur_state().render ? "ساڑھے " + reading->words : std::string());
    // Steps over one optional space. In "5 ⅔" the run ends at 1, v is 2 and the reading ends at 3.
    std::size_t v = after < chars.size() && chars[after] == U' ' ? after + 1 : after;
    if (after < chars.size() && v < chars.size() && is_vulgar(chars[v]) && reading) {
        // The table follows code point order: "⅔" is U+2154, so index 4 gives two over three.
        // is_vulgar has already bounded the index.
        const VulgarParts& parts = vulgar_parts[chars[v] - U'\u2150'];
        tokens.parts(v + 1, parts_weight + reading->weight, &reading->words, parts.numerator, parts.denominator);
    }
}

// Numerator over denominator where the "/" (with a space on both sides or
// on neither) follows the numerator run that starts at from.
void over(std::span<const char32_t> chars, std::size_t from, const UrReading* whole, FractionTokens& tokens)
{
    const std::size_t numerator_end = run_end(chars, from);
    if (numerator_end == from)
        return;
    const bool spaced = numerator_end < chars.size() && chars[numerator_end] == U' ';
    const std::size_t slash = spaced ? numerator_end + 1 : numerator_end;
    if (slash >= chars.size() || chars[slash] != U'/')
        return;
    const bool space_after = slash + 1 < chars.size() && chars[slash + 1] == U' ';
    // "3/4" and "3 / 4" pass, "3 /4" and "3/ 4" don't.
    if (spaced != space_after)
        return;
    // The denominator starts at 2 in "3/4" and at 4 in "3 / 4".
    const std::size_t d = slash + 1 + (spaced ? 1 : 0);
    const std::size_t d_end = run_end(chars, d);
    const auto numerator = ur_cardinal_words(chars.subspan(from, numerator_end - from));
    if (!numerator)
        return;
    // The whole number's weight is added too, so a mixed fraction carries the weights of its three
    // numbers.
    const std::int64_t base = parts_weight + numerator->weight + (whole ? whole->weight : 0);
    // A denominator may also end where a comma follows, as a shorter number.
    for (std::size_t e = d + 1; e <= d_end; ++e) {
        // Stops only before a comma or at the end of the run. "1/2,500" is tried with 2, ending at
        // 3, and with 2,500, ending at 7. An empty denominator never enters the loop.
        if (e < d_end && chars[e] != U',')
            continue;
        const auto denominator = ur_cardinal_words(chars.subspan(d, e - d));
        if (denominator)
            tokens.parts(e, base + denominator->weight, whole ? &whole->words : nullptr, numerator->words,
                         denominator->words);
    }
}

} // namespace

// A minus is not covered; the tagger steps over it before asking.
bool ur_fraction_may_start_with(char32_t c)
{
    return is_ascii_digit(c) || is_vulgar(c) || c == U'½' || c == U'¼' || c == U'¾';
}

void ur_fraction_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    const bool negative = chars[pos] == U'-';
    const std::size_t i = negative ? pos + 1 : pos;
    if (i >= chars.size() || !ur_fraction_may_start_with(chars[i]))
        return;
    FractionTokens tokens(sink, negative);
    // Each table row that matches is reported, so a shorter and a longer form may both come out.
    for (const FractionWord& word : fraction_words())
        if (holds_at(chars, i, word.written))
            tokens.feature(i + word.written.size(), word_weight, word.spoken);
    // The half must follow this one digit, so in "11½" the first 1 does not match.
    for (const auto& [digit, words] : {std::pair{U'1', "ڈیڑھ"}, std::pair{U'2', "ڈھائی"}})
        if (chars[i] == digit)
            if (const auto n = form_at(chars, i + 1, {U" 1/2", U"½", U" ½"}))
                tokens.feature(i + 1 + *n, colloquial_weight, words);
    (void)text_scratch<FractionRun>(pos);
    // r is counted from i, after any minus, and includes commas: 5 for "1,200/3".
    const std::size_t r = kept_run_end<FractionRun>(chars, i, [&](std::size_t at) { return in_run(chars[at]); }) - i;
    // Without a digit run, as with a lone "½", only the table can have given a reading.
    if (r == 0)
        return;
    whole_with_part(chars, i, r, tokens);
    // A numerator is the whole run before its "/".
    if (i == 0 || !in_run(chars[i - 1]))
        over(chars, i, nullptr, tokens);
    // The whole number of a mixed fraction, then one space and the numerator.
    if (i + r < chars.size() && chars[i + r] == U' ') {
        // "5 3/4" is thus also reported in parts, as 5 with 3 over 4, besides the phrase from
        // whole_with_part.
        const auto whole = ur_cardinal_words(chars.subspan(i, r));
        if (whole)
            over(chars, i + r + 1, &*whole, tokens);
    }
}

} // namespace tavro::normaliser::ur
