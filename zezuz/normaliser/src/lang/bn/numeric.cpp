/*
 * Proposes cardinal, decimal, fraction and ordinal readings for one span by trying the written
 * shapes on it. NumericSpan::read strips the sign and stops after the cardinal when just digits
 * and commas remain; otherwise the readers for the other shapes run in turn, and several may
 * report. A reader asks bn_spelling_weight whether its pieces are numbers, adds the result to the
 * base of the shape and hands the sink a callback that builds the token. The readers share the
 * span, its end and the sink, and none depends on what another found.
 */
#include "lang/bn/numeric.h"

#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"
#include "lang/common/spaces.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::bn {
namespace {

// Bases to which the spelling weights of the numbers in a reading are added; the two word weights
// are used as they stand. A cardinal "25" weighs 1100000 - 100000 = 1000000.
constexpr std::int64_t number_base = 1100000;
constexpr std::int64_t word_fraction_weight = 750000;
constexpr std::int64_t half_word_weight = 850000;
constexpr std::int64_t quarter_base = 950000;
constexpr std::int64_t vulgar_base = 1050000;
constexpr std::int64_t ordinal_base = 1000000;

constexpr std::array<std::string_view, 2> range_separators{"-", "–"};
// The spoken word carries its own spaces, because joined puts it between the two numbers without
// adding any.
struct Operator {
    std::string_view sign;
    std::string_view word;
};
constexpr std::array<Operator, 4> operators{{{"+", " যোগ "}, {"=", " সমান "}, {"×", " গুণ "}, {"÷", " ভাগ "}}};
// The forms with a slash begin with a space, so "21/4" is not taken for 2¼. The forms with a
// fraction character may also touch the number.
constexpr std::array<std::string_view, 4> three_quarter_suffixes{" 3/4", " ৩/৪", "¾", " ¾"};
constexpr std::array<std::string_view, 4> quarter_suffixes{" 1/4", " ১/৪", "¼", " ¼"};
constexpr std::array<std::string_view, 4> half_suffixes{" 1/2", " ১/২", "½", " ½"};
constexpr std::array<std::string_view, 8> one_and_a_half{"1½", "1 ½", "1 1/2", "১½", "১ ½", "১ ১/২", "1 1/২", "১ 1/2"};
constexpr std::array<std::string_view, 8> two_and_a_half{"2½", "2 ½", "2 1/2", "২½", "২ ½", "২ ১/২", "2 1/২", "২ 1/2"};
constexpr std::array<std::string_view, 4> latin_ordinal_suffixes{"st", "nd", "rd", "th"};
constexpr std::string_view ordinal_suffix = "তম";
// How many entries, from the start of the vulgar fraction table, may stand without an integer
// before them. The order of that table therefore matters.
constexpr std::size_t vulgar_alone = 13;
// Longer than any ordinal key (they are at most 12 bytes).
constexpr std::size_t longest_ordinal_key = 16;

// True for an empty text as well, so read tests for emptiness first.
bool only_digits_and_commas(std::string_view text)
{
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        if (c != U',' && !bn_is_digit(c))
            return false;
    }
    return true;
}

// Callers have already obtained a weight for the same text, so the empty fallback does not show up
// in a token.
std::string words_of(std::string_view digits)
{
    return bn_spell_number(digits).value_or(std::string());
}

// Readings of a span read after its sign.
class NumericSpan {
public:
    NumericSpan(std::string_view span, std::size_t end, ReadingSink& sink) : span_(span), end_(end), sink_(sink) {}

    void read()
    {
        const auto [sign, rest] = bn_split_sign(span_);
        // A plain number ends the work here, even when its commas are misplaced and cardinal
        // reports nothing. It is looked up neither as a fraction nor as an ordinal.
        if (!rest.empty() && only_digits_and_commas(rest)) {
            cardinal(sign, rest);
            return;
        }
        if (!rest.empty()) {
            ranges_and_sums(sign, rest);
            classifiers(sign, rest);
            decimals(sign, rest);
        }
        const auto [fraction_sign, fraction_rest] = bn_split_sign(span_);
        // Of the signs, just the minus is passed on to a fraction: "~1½" is matched as "1½" and
        // its token gets no sign.
        if (!fraction_rest.empty())
            fractions(fraction_sign == "true" ? fraction_sign : std::nullopt, fraction_rest);
        // Ordinals are matched against the whole span, sign included, so "-5th" leaves "-5", which
        // has no spelling weight.
        ordinals();
    }

private:
    // The builders capture locals by reference, so a sink must run build before emit returns and
    // must not keep it.
    void emit(BnKind kind, std::int64_t weight, const auto& build)
    {
        sink_.emit(end_, weight, rank_of(kind), build);
    }

    void cardinal(std::optional<std::string_view> sign, std::string_view rest)
    {
        if (const auto weight = bn_spelling_weight(rest))
            emit(BnKind::cardinal, number_base + *weight, [&] {
                std::string fields = bn_sign_fields(sign);
                bn_add_field(fields, "integer", words_of(rest));
                return bn_token("cardinal", fields);
            });
    }

    // Two numbers joined by a word ("থেকে", "যোগ").
    void joined(std::optional<std::string_view> sign, std::string_view rest, std::string_view mark,
                std::string_view word)
    {
        // The split is at the first mark, so "1-2-3" leaves "2-3" on the right and is refused. The
        // sign is already gone, which lets "-5-10" split between its numbers.
        const std::size_t at = rest.find(mark);
        if (at == std::string_view::npos)
            return;
        const std::string_view left = trim_trailing_spaces(rest.substr(0, at));
        const std::string_view right = trim_leading_spaces(rest.substr(at + mark.size()));
        const auto left_weight = bn_spelling_weight(left);
        const auto right_weight = bn_spelling_weight(right);
        if (!left_weight || !right_weight)
            return;
        // Both numbers count towards the weight: "5-10" gives 1100000 + 0 - 100000 = 1000000.
        emit(BnKind::cardinal, number_base + *left_weight + *right_weight, [&] {
            std::string fields = bn_sign_fields(sign);
            bn_add_field(fields, "integer", words_of(left) + std::string(word) + words_of(right));
            return bn_token("cardinal", fields);
        });
    }

    void ranges_and_sums(std::optional<std::string_view> sign, std::string_view rest)
    {
        for (std::string_view separator : range_separators)
            joined(sign, rest, separator, " থেকে ");
        for (const Operator& op : operators)
            joined(sign, rest, op.sign, op.word);
    }

    void classifiers(std::optional<std::string_view> sign, std::string_view rest)
    {
        for (const std::string& classifier : bn_classifier_words()) {
            if (!rest.ends_with(classifier))
                continue;
            // No spaces are trimmed, so the number must touch the classifier as the table writes
            // it. If one classifier ends in another, the shorter match leaves letters in the
            // number and fails.
            const std::string_view number = rest.substr(0, rest.size() - classifier.size());
            if (const auto weight = bn_spelling_weight(number))
                emit(BnKind::cardinal, number_base + *weight, [&] {
                    std::string fields = bn_sign_fields(sign);
                    bn_add_field(fields, "integer", words_of(number) + classifier);
                    return bn_token("cardinal", fields);
                });
        }
    }

    void decimals(std::optional<std::string_view> sign, std::string_view rest)
    {
        // The first scale word in table order that ends the text. The point form below relies on
        // this one, while whole numbers are tried with every matching scale word.
        const std::string* first_scale = nullptr;
        for (const std::string& scale : bn_scale_words()) {
            if (!rest.ends_with(scale))
                continue;
            if (first_scale == nullptr)
                first_scale = &scale;
            const std::string_view head = trim_trailing_spaces(rest.substr(0, rest.size() - scale.size()));
            if (head.empty())
                continue;
            if (const auto weight = bn_spelling_weight(head))
                emit(BnKind::decimal, number_base + *weight, [&] {
                    std::string fields = bn_sign_fields(sign);
                    bn_add_field(fields, "integer_part", words_of(head));
                    bn_add_field(fields, "quantity", scale);
                    return bn_token("decimal", fields);
                });
        }
        // The number without its scale word, or the whole text when there is none; without a point
        // it has nothing more to give.
        const std::string_view number =
            first_scale == nullptr ? rest : trim_trailing_spaces(rest.substr(0, rest.size() - first_scale->size()));
        const std::size_t point = number.find('.');
        if (point == std::string_view::npos)
            return;
        const std::string_view integer = number.substr(0, point);
        const std::string_view fraction = number.substr(point + 1);
        // Both sides of the point are needed: ".5" has no integer and "3." no fraction. A second
        // point also fails, as in "1.2.3", where "2.3" is not all digits.
        if (integer.empty() || !bn_spell_digits(fraction))
            return;
        // The weight comes from the integer alone. "3.14" weighs 1100000, with 3 read as a number
        // and 14 digit by digit.
        if (const auto weight = bn_spelling_weight(integer))
            emit(BnKind::decimal, number_base + *weight, [&] {
                std::string fields = bn_sign_fields(sign);
                bn_add_field(fields, "integer_part", words_of(integer));
                bn_add_field(fields, "fractional_part", *bn_spell_digits(fraction));
                if (first_scale != nullptr)
                    bn_add_field(fields, "quantity", *first_scale);
                return bn_token("decimal", fields);
            });
    }

    // For fractions spoken as a fixed phrase, which goes into one field instead of a numerator and
    // a denominator. The words callback runs only when the token is built.
    void word_fraction(std::optional<std::string_view> sign, std::int64_t weight, const auto& words)
    {
        emit(BnKind::fraction, weight, [&] {
            std::string fields = bn_sign_fields(sign);
            bn_add_field(fields, "morphosyntactic_features", words());
            return bn_token("fraction", fields);
        });
    }

    // The head before a suffix, spelled, read as "<word> <number>".
    void spelled_before(std::optional<std::string_view> sign, std::string_view rest,
                        std::span<const std::string_view> suffixes, std::string_view word)
    {
        for (std::string_view suffix : suffixes) {
            if (!rest.ends_with(suffix))
                continue;
            // Trimming makes "5 ¼" and "5¼" yield the same head. "5 ¼" matches the suffix with a
            // space and the one without, and so reports the same reading twice. Its weight is
            // 950000 + 0, and "12¼" has 950000 - 100000 = 850000.
            const std::string_view head = trim_trailing_spaces(rest.substr(0, rest.size() - suffix.size()));
            if (const auto weight = bn_spelling_weight(head))
                word_fraction(sign, quarter_base + *weight, [&] { return std::string(word) + words_of(head); });
        }
    }

    // n¾ is a quarter less than n + 1: the word of the next number.
    static std::optional<std::string_view> next_number_word(std::string_view head)
    {
        // Room for two digits; a third character of any kind ends the attempt, so "123¾" gets no
        // পৌনে reading.
        std::array<char32_t, 2> digits{};
        std::size_t count = 0;
        for (std::size_t at = 0, length = 0; at < head.size(); at += length) {
            if (count == digits.size())
                return std::nullopt;
            digits[count++] = decode_at(head, at, length);
        }
        // A leading zero is refused too, so "0¾" is not read as a quarter less than one.
        if (count == 0 || !bn_is_digit(digits[0]) || *bn_digit(digits[0]) == 0)
            return std::nullopt;
        unsigned value = *bn_digit(digits[0]);
        if (count == 2) {
            // Both digits must be of one script, as in small_word: one below 0x80 and one above is
            // a mix.
            if (!bn_is_digit(digits[1]) || (digits[0] < 0x80) != (digits[1] < 0x80))
                return std::nullopt;
            value = value * 10 + *bn_digit(digits[1]);
        }
        // 98 is the last value whose successor still has two digits; "99¾" would need the word for
        // 100.
        if (value > 98)
            return std::nullopt;
        return bn_number_words()[value + 1];
    }

    // With spell_parts the numerator and denominator are digit texts to be spelled; without it
    // they come from the vulgar fraction table and are copied unchanged. An empty integer leaves
    // its field out.
    void vulgar(std::optional<std::string_view> sign, std::int64_t weight, std::string_view integer,
                std::string_view numerator, std::string_view denominator, bool spell_parts)
    {
        emit(BnKind::fraction, weight, [&] {
            std::string fields = bn_sign_fields(sign);
            if (!integer.empty())
                bn_add_field(fields, "integer_part", words_of(integer));
            bn_add_field(fields, "numerator", spell_parts ? words_of(numerator) : std::string(numerator));
            bn_add_field(fields, "denominator", spell_parts ? words_of(denominator) : std::string(denominator));
            return bn_token("fraction", fields);
        });
    }

    void slash(std::optional<std::string_view> sign, std::string_view rest)
    {
        const std::size_t at = rest.find('/');
        if (at == std::string_view::npos)
            return;
        // The denominator is tested first because both forms below need it. "1/2/3" stops here,
        // since "2/3" is not a number.
        const std::string_view denominator = trim_leading_spaces(rest.substr(at + 1));
        const auto denominator_weight = bn_spelling_weight(denominator);
        if (!denominator_weight)
            return;
        const std::string_view upper = trim_trailing_spaces(rest.substr(0, at));
        // The last space separates an integer from the numerator: "2 3/4" becomes 2, 3 and 4. Once
        // such a space is found, a failed part ends the attempt and the text is not retried as a
        // simple fraction.
        const std::size_t space = upper.rfind(' ');
        if (space != std::string_view::npos && space > 0 && space + 1 < upper.size()) {
            const std::string_view integer = upper.substr(0, space);
            const std::string_view numerator = upper.substr(space + 1);
            const auto integer_weight = bn_spelling_weight(integer);
            const auto numerator_weight = bn_spelling_weight(numerator);
            if (integer_weight && numerator_weight)
                vulgar(sign, vulgar_base + *integer_weight + *numerator_weight + *denominator_weight, integer,
                       numerator, denominator, true);
            return;
        }
        if (const auto numerator_weight = bn_spelling_weight(upper))
            vulgar(sign, vulgar_base + *numerator_weight + *denominator_weight, {}, upper, denominator, true);
    }

    // Tries fixed phrases, spoken quarter and half forms, single characters and slashes without
    // stopping at a match. "1 1/2" thus yields দেড় at 850000, সাড়ে এক at 950000 and the fraction
    // with integer 1 at 1050000, besides anything the fraction word table holds for it.
    void fractions(std::optional<std::string_view> sign, std::string_view rest)
    {
        for (const BnPair& pair : bn_fraction_words())
            if (rest == pair.written)
                word_fraction(sign, word_fraction_weight, [&] { return pair.spoken; });
        for (std::string_view form : one_and_a_half)
            if (rest == form)
                word_fraction(sign, half_word_weight, [] { return std::string("দেড়"); });
        for (std::string_view form : two_and_a_half)
            if (rest == form)
                word_fraction(sign, half_word_weight, [] { return std::string("আড়াই"); });
        for (std::string_view suffix : three_quarter_suffixes) {
            if (!rest.ends_with(suffix))
                continue;
            // "5¾" becomes পৌনে and the word for 6. The weight is the same for any number, unlike
            // that of the quarter and half forms.
            if (const auto next = next_number_word(trim_trailing_spaces(rest.substr(0, rest.size() - suffix.size()))))
                word_fraction(sign, half_word_weight, [&] { return "পৌনে " + std::string(*next); });
        }
        spelled_before(sign, rest, quarter_suffixes, "সোয়া ");
        spelled_before(sign, rest, half_suffixes, "সাড়ে ");
        const auto characters = bn_vulgar_fractions();
        for (std::size_t i = 0; i < characters.size() && i < vulgar_alone; ++i)
            if (rest == characters[i].character)
                vulgar(sign, vulgar_base, {}, characters[i].numerator, characters[i].denominator, false);
        // With an integer in front, the whole table is open, not just its first vulgar_alone
        // entries.
        for (const BnVulgarFraction& fraction : characters) {
            if (!rest.ends_with(fraction.character))
                continue;
            const std::string_view head = trim_trailing_spaces(rest.substr(0, rest.size() - fraction.character.size()));
            if (head.empty())
                continue;
            if (const auto weight = bn_spelling_weight(head))
                vulgar(sign, vulgar_base + *weight, head, fraction.numerator, fraction.denominator, false);
        }
        slash(sign, rest);
    }

    // The length check spares long spans the string copy and the lookup. Two tables are searched
    // this way, and a span found in both is reported twice with the same weight.
    void table_ordinal(const BnWordMap& table)
    {
        if (span_.size() > longest_ordinal_key)
            return;
        const auto found = table.find(std::string(span_));
        if (found != table.end())
            emit(BnKind::ordinal, ordinal_base, [&] { return ordinal_token(found->second); });
    }

    static std::string ordinal_token(std::string_view words)
    {
        std::string fields;
        bn_add_field(fields, "integer", words);
        return bn_token("ordinal", fields);
    }

    // Removes the written suffix, but the spoken one is তম in either script: "5th" and "5তম" both
    // become পাঁচতম. The suffix is not matched to the number, so "3th" is accepted as well.
    void suffixed_ordinal(std::string_view suffix, std::int64_t base)
    {
        const std::string_view number = span_.substr(0, span_.size() - suffix.size());
        if (const auto weight = bn_spelling_weight(number))
            emit(BnKind::ordinal, base + *weight,
                 [&] { return ordinal_token(words_of(number) + std::string(ordinal_suffix)); });
    }

    void ordinals()
    {
        table_ordinal(bn_ordinal_words());
        table_ordinal(bn_day_ordinal_words());
        if (span_.size() >= 6 && span_.ends_with(ordinal_suffix))
            suffixed_ordinal(ordinal_suffix, number_base);
        // Latin suffixes start from the lower base: "25th" weighs 1000000 - 100000 = 900000, while
        // "25তম" weighs 1000000.
        for (std::string_view suffix : latin_ordinal_suffixes)
            if (span_.ends_with(suffix))
                suffixed_ordinal(suffix, ordinal_base);
    }

    std::string_view span_;
    std::size_t end_;
    ReadingSink& sink_;
};

} // namespace

// No space is skipped after a minus, so "- 5" leaves " 5", which is not a number, while "~ 5"
// leaves "5". The minus and plus-minus characters take several bytes, hence the lengths taken from
// the literals.
std::pair<std::optional<std::string_view>, std::string_view> bn_split_sign(std::string_view text)
{
    if (text.starts_with("-"))
        return {"true", text.substr(1)};
    if (text.starts_with("−"))
        return {"true", text.substr(std::string_view("−").size())};
    if (text.starts_with("~"))
        return {"approx", trim_leading_spaces(text.substr(1))};
    if (text.starts_with("±"))
        return {"pm", trim_leading_spaces(text.substr(std::string_view("±").size()))};
    return {std::nullopt, text};
}

void bn_propose_numeric(std::string_view span, std::size_t end, ReadingSink& sink)
{
    NumericSpan(span, end, sink).read();
}

} // namespace tavro::normaliser::bn
