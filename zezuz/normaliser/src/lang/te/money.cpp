// Amounts of money with a currency symbol or code before or after them
// ("₹1,500.50", "$5", "5 USD", "₹10-20", "$5K", "₹50/kg"): the amount's
// words, the currency's singular or plural name and, with paise or cents,
// the minor amount and its name.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/te/money.h"

#include "built_once.h"
#include "lang/te/telugu.h"
#include "text/utf8.h"

#include <array>
#include <set>

namespace tavro::normaliser::te {
namespace {

// Range and scale readings share the smallest base weight, then the "one" form, the long decimal
// and the plain amount. The extra cost of the number words is added on top where the emitting
// branch has one, so changing a gap here changes how readings of the same span rank against each
// other.
constexpr std::int64_t range_weight = 1078000;
constexpr std::int64_t scale_weight = 1078000;
constexpr std::int64_t long_decimal_weight = 1079500;
constexpr std::int64_t one_weight = 1079000;
constexpr std::int64_t amount_weight = 1080000;
constexpr std::string_view point_word = " దశాంశం ";

struct RateSuffix {
    std::string_view suffix;
    std::string_view word;
};

// A suffix is accepted only when a slash stands directly before it, spaces aside, so the order of
// entries does not decide between "kg" and "g": for "₹50/kg", taking off "g" leaves "₹50/k", which
// does not end in a slash. Each word already carries the sense of "per".
constexpr std::array<RateSuffix, 26> rate_suffixes{{
    {"kWh", "కిలోవాట్ గంటకు"}, {"min", "నిమిషానికి"},   {"sec", "సెకనుకు"},      {"day", "రోజుకు"},
    {"mL", "మిల్లీలీటరుకు"},  {"ml", "మిల్లీలీటరుకు"}, {"mg", "మిల్లీగ్రాముకు"}, {"kg", "కిలోగ్రాముకు"},
    {"km", "కిలోమీటరుకు"},    {"hr", "గంటకు"},          {"wk", "వారానికి"},      {"mo", "నెలకు"},
    {"yr", "సంవత్సరానికి"},  {"lb", "పౌండుకు"},        {"oz", "ఔన్సుకు"},       {"m²", "చదరపు మీటరుకు"},
    {"m2", "చదరపు మీటరుకు"}, {"ft²", "చదరపు అడుగుకు"}, {"h", "గంటకు"},          {"s", "సెకనుకు"},
    {"d", "రోజుకు"},          {"g", "గ్రాముకు"},         {"t", "టన్నుకు"},         {"l", "లీటరుకు"},
    {"L", "లీటరుకు"},         {"m", "మీటరుకు"},
}};

// The lookups derived from the plural currency table. The two indexes find keys by their first or
// last code point, and chars gathers what te_money_char_test accepts beyond the amount characters.
struct MoneyIndexes {
    TeCharIndex by_first;
    TeCharIndex by_last;
    std::set<char32_t> chars;
};

const MoneyIndexes& money_indexes()
{
    // Held in a function-local static, so the references handed out, including the one from
    // te_currency_by_first_char, stay valid after the call.
    static const BuiltOnce<MoneyIndexes> built([] {
        MoneyIndexes out{te_index_by_first_char(te_currency_plural()), te_index_by_last_char(te_currency_plural()), {}};
        // Characters are gathered from the plural table, as are both indexes. A currency key
        // listed just in the singular or minor table is therefore never found by this reader.
        for (const TePair& pair : te_currency_plural())
            for (const char32_t c : code_point_string(pair.written))
                out.chars.insert(c);
        for (const RateSuffix& rate : rate_suffixes)
            for (const char32_t c : code_point_string(rate.suffix))
                out.chars.insert(c);
        return out;
    });
    return built.get();
}

// Just these two written forms get the spoken name "అమెరికన్ డాలర్". A bare "$" keeps whatever
// name the table gives it.
bool is_us_dollar(std::string_view key)
{
    return key == "USD" || key == "US$";
}

bool is_amount_char(char32_t c)
{
    // Digits, group commas, the full stop, spaces, both range dashes and the scale letters that
    // scaled_amount_words knows. The slash is left out, so te_currency_word_scan stops at a rate's
    // slash, while te_money_char_test adds it separately.
    return te_is_digit(c) || c == U' ' || c == U',' || c == U'-' || c == U'.' || c == U'B' || c == U'K' ||
           c == U'M' || c == U'T' || c == U'k' || c == U'–';
}

std::string singular_of(std::string_view key, const std::string& plural)
{
    // A key without a singular entry falls back to its plural name, so the result can't be used to
    // tell whether a singular exists. That is why amounts() asks the singular table again.
    const auto found = te_currency_singular().find(std::string(key));
    return found == te_currency_singular().end() ? plural : found->second;
}

// The field orders of one currency position.
struct Names {
    std::string plural;
    std::string singular;
    bool before; // the currency stands before the amount
};

// Both members are views, so the strings behind them must live until money_token has copied them
// into its output.
struct Field {
    std::string_view key;
    std::string_view value;
};

// money { [negative] ... fields ... [morphosyntactic_features] }
std::string money_token(bool negative, std::initializer_list<Field> fields, std::string_view rate)
{
    std::string out = "money {";
    if (negative)
        te_push_field(out, "negative", "true");
    for (const Field& field : fields)
        te_push_field(out, field.key, field.value);
    if (!rate.empty())
        te_push_field(out, "morphosyntactic_features", rate);
    out += " }";
    return out;
}

// The order of the fields follows the written position of the currency: "₹5" puts currency_maj
// first, "5 USD" puts integer_part first.
std::string amount_token(const Names& names, bool negative, std::string_view currency, std::string_view amount,
                         std::string_view rate)
{
    if (names.before)
        return money_token(negative, {{"currency_maj", currency}, {"integer_part", amount}}, rate);
    return money_token(negative, {{"integer_part", amount}, {"currency_maj", currency}}, rate);
}

std::string decimal_token(const Names& names, bool negative, std::string_view currency, std::string_view amount,
                          std::string_view fraction, std::string_view rate)
{
    if (names.before)
        return money_token(negative,
                           {{"currency_maj", currency}, {"integer_part", amount}, {"fractional_part", fraction}}, rate);
    return money_token(negative, {{"integer_part", amount}, {"fractional_part", fraction}, {"currency_maj", currency}},
                       rate);
}

// With the currency after the amount, currency_maj comes after both number fields and directly
// before currency_min. With the currency first it leads, and the minor name still closes the
// amount.
std::string minor_token(const Names& names, bool negative, std::string_view currency, std::string_view amount,
                        std::string_view minor_words, std::string_view minor_name, std::string_view rate)
{
    if (names.before)
        return money_token(negative,
                           {{"currency_maj", currency},
                            {"integer_part", amount},
                            {"fractional_part", minor_words},
                            {"currency_min", minor_name}},
                           rate);
    return money_token(negative,
                       {{"integer_part", amount},
                        {"fractional_part", minor_words},
                        {"currency_maj", currency},
                        {"currency_min", minor_name}},
                       rate);
}

// Characters that are not digits are skipped without notice, so a caller that needs a pure digit
// string must check it first, as minor_amounts does with te_all_digits.
std::vector<unsigned> digit_values(std::string_view text)
{
    std::vector<unsigned> values;
    for (const char32_t c : code_point_string(text))
        if (const std::optional<unsigned> digit = te_digit(c))
            values.push_back(*digit);
    return values;
}

bool all_zero_digits(std::string_view text)
{
    // An empty fraction does not count as zero, so "₹5." gets no zero-fraction reading.
    if (text.empty())
        return false;
    for (const char32_t c : code_point_string(text))
        if (!te_is_zero_digit(c))
            return false;
    return true;
}

// The minor amount (1..99) of a fraction's digits, or none.
std::optional<unsigned> minor_amount(std::string_view fraction)
{
    std::string_view trimmed = fraction;
    // Trailing zeros add nothing to a fraction, so "50" and "500" both shrink to "5". The ASCII
    // zero is one byte and the Telugu zero several, so the number of bytes removed depends on
    // which one stands last.
    while (!trimmed.empty() && te_is_zero_digit(last_code_point(trimmed)))
        trimmed.remove_suffix(trimmed.back() == '0' ? 1 : std::string_view("౦").size());
    const std::vector<unsigned> values = digit_values(trimmed);
    // A single remaining digit counts tens: "5" and "50" both give 50. With two digits "05" gives
    // 5 and "25" gives 25. Three or more, as in "125", give none, and so does "00", which is
    // trimmed to nothing.
    if (values.size() == 1 && values[0] >= 1)
        return 10 * values[0];
    if (values.size() == 2) {
        if (values[0] == 0)
            return values[1] >= 1 ? std::optional<unsigned>(values[1]) : std::nullopt;
        return 10 * values[0] + values[1];
    }
    return std::nullopt;
}

// A non-zero digit at the fraction's third code point or later.
bool long_fraction(std::string_view fraction)
{
    const std::u32string digits = code_point_string(fraction);
    // Counting starts at the third digit because two digits are all a minor amount can hold: "125"
    // is long, while "500" is not, since its third digit is zero.
    for (std::size_t i = 2; i < digits.size(); ++i)
        if (te_digit(digits[i]).value_or(0) != 0)
            return true;
    return false;
}

// Reads a number followed by a scale letter, such as "5K", "5 K" or "1.5M". The number is one to
// six digits without commas, optionally with a fraction of one to four digits, and anything else
// gives none so that callers can try other readings.
std::optional<CostedWords> scaled_amount_words(std::string_view text)
{
    const char32_t letter = last_code_point(text);
    std::string_view scale;
    switch (letter) {
    case U'B':
        scale = "బిలియన్";
        break;
    case U'K':
    case U'k':
        scale = "వేల";
        break;
    case U'M':
        scale = "మిలియన్";
        break;
    case U'T':
        scale = "ట్రిలియన్";
        break;
    default:
        return std::nullopt;
    }
    // Removing one byte is enough, because the letters the switch lets through are all ASCII.
    const std::string_view number = te_drop_trailing(text.substr(0, text.size() - 1), ' ');
    const std::size_t stop = number.find('.');
    const std::string_view whole = number.substr(0, stop);
    const std::string_view fraction = stop == std::string_view::npos ? std::string_view() : number.substr(stop + 1);
    const std::size_t whole_count = code_point_count(whole);
    if (whole_count < 1 || whole_count > 6 || !te_all_digits(whole))
        return std::nullopt;
    if (stop != std::string_view::npos) {
        const std::size_t count = code_point_count(fraction);
        if (count < 1 || count > 4 || !te_all_digits(fraction))
            return std::nullopt;
    }
    std::optional<CostedWords> words = te_number_words_with_cost(whole);
    if (!words)
        return std::nullopt;
    // With a fraction the whole part keeps its plain form, since the point word follows it and not
    // the scale: "1.5K" is the words for 1, "దశాంశం", the word for 5 and then "వేల".
    if (stop != std::string_view::npos) {
        words->words += point_word;
        words->words += *te_digit_words(fraction);
        words->words += ' ';
        words->words += scale;
    } else if ((letter == U'K' || letter == U'k') && te_is_one(number)) {
        words->words = "వెయ్యి";
    } else {
        // The scale word acts as the noun here, so number words ending in "వందలు" must change to
        // "వందల" before it.
        words->words = te_attributive_form(words->words) + ' ' + std::string(scale);
    }
    return words;
}

// Reads one side of a range. The scaled form is tried first, so each side may carry its own
// letter, as in "5K-10K". A decimal needs both its whole part and its fraction to be readable, and
// its cost is that of the whole part.
std::optional<CostedWords> amount_words(std::string_view text)
{
    if (std::optional<CostedWords> scaled = scaled_amount_words(text))
        return scaled;
    const std::size_t stop = text.find('.');
    if (stop == std::string_view::npos)
        return te_number_words_with_cost(text);
    std::optional<CostedWords> whole = te_number_words_with_cost(text.substr(0, stop));
    const std::optional<std::string> fraction = te_digit_words(text.substr(stop + 1));
    if (!whole || !fraction)
        return std::nullopt;
    whole->words += point_word;
    whole->words += *fraction;
    return whole;
}

// The spaced forms take their spaces with them when they split a range. With the bare dashes,
// spaces around the dash stay in the two sides.
constexpr std::array<std::string_view, 4> range_separators{" - ", " – ", "–", "-"};

// Reads one span whose sign and rate have already been taken off, and sends what it finds to the
// sink. The closures given to emit capture locals by reference, so they can be run only while that
// emit call lasts. The reader also keeps a reference to the sink and must not outlive it.
class MoneyReader {
public:
    MoneyReader(std::uint32_t end, ReadingSink& sink, bool negative, std::string_view rate)
        : end_(end), sink_(sink), negative_(negative), rate_(rate)
    {
    }

    void currency_first(std::string_view text)
    {
        const std::vector<const TePair*>* entries = te_index_bucket(money_indexes().by_first, first_code_point(text));
        if (entries == nullptr)
            return;
        // The loop does not stop at the first key that fits. If one key is the beginning of
        // another, both are tried, each with its own remaining number.
        for (const TePair* entry : *entries) {
            if (!text.starts_with(entry->written))
                continue;
            const std::string_view number = te_drop_leading(text.substr(entry->written.size()), ' ');
            if (number.empty())
                continue;
            Names names{entry->spoken, singular_of(entry->written, entry->spoken), true};
            // This override applies just when the currency comes first. In currency_after the same
            // keys keep the names from the tables.
            if (is_us_dollar(entry->written))
                names = {"అమెరికన్ డాలర్లు", "అమెరికన్ డాలర్", true};
            // A negative amount gets no range reading, which is why range_side can pass false for
            // the sign. Handing over the plural name lets the right side repeat the currency.
            if (!negative_)
                ranges(number, names, &names.plural);
            amounts(number, names, entry->written);
        }
    }

    void currency_after(std::string_view text)
    {
        const std::vector<const TePair*>* entries = te_index_bucket(money_indexes().by_last, last_code_point(text));
        if (entries == nullptr)
            return;
        for (const TePair* entry : *entries) {
            if (!text.ends_with(entry->written))
                continue;
            const std::string_view number = te_drop_trailing(text.substr(0, text.size() - entry->written.size()), ' ');
            if (number.empty())
                continue;
            const Names names{entry->spoken, singular_of(entry->written, entry->spoken), false};
            // The null name turns off the search for a repeated currency, so in "10-20 USD" the
            // right side must be a bare amount.
            if (!negative_)
                ranges(number, names, nullptr);
            amounts(number, names, entry->written);
        }
    }

private:
    // The right side of a range may repeat the currency ("₹10-₹20").
    void ranges(std::string_view number, const Names& names, const std::string* repeated_name)
    {
        // Each separator is tried in turn at its first occurrence, and a match does not end the
        // loop, so one number can yield more than one split.
        for (const std::string_view separator : range_separators) {
            const std::size_t at = number.find(separator);
            if (at == std::string_view::npos)
                continue;
            const std::optional<CostedWords> left = amount_words(number.substr(0, at));
            if (!left)
                continue;
            const std::string_view right = number.substr(at + separator.size());
            range_side(names, *left, right);
            if (repeated_name == nullptr)
                continue;
            // The right side is compared by spoken name and not by key, so another key with the
            // same plural name is accepted there too.
            for (const TePair& entry : te_currency_plural()) {
                // The dollar keys need the same renaming as in currency_first. Otherwise the
                // repeated "US$" in "US$10-US$20" would be compared under its table name and could
                // miss.
                const std::string_view name =
                    is_us_dollar(entry.written) ? std::string_view("అమెరికన్ డాలర్లు") : std::string_view(entry.spoken);
                if (name == *repeated_name && right.starts_with(entry.written))
                    range_side(names, *left, te_drop_leading(right.substr(entry.written.size()), ' '));
            }
        }
    }

    void range_side(const Names& names, const CostedWords& left, std::string_view right)
    {
        const std::optional<CostedWords> words = amount_words(right);
        if (!words)
            return;
        // A range takes the plural name even when a side is one, and its weight adds the costs of
        // both sides. For "₹10-20" the integer part becomes the words for 10, "నుండి" and the
        // words for 20.
        sink_.emit(end_, left.extra_weight + words->extra_weight + range_weight, class_money, [&] {
            const std::string amount = left.words + " నుండి " + words->words;
            return amount_token(names, false, names.plural, amount, rate_);
        });
    }

    // The branches are not exclusive, so a single number can send several readings with different
    // weights, and the weights have to rank them.
    void amounts(std::string_view number, const Names& names, std::string_view key)
    {
        if (const std::optional<CostedWords> scaled = scaled_amount_words(number))
            sink_.emit(end_, scaled->extra_weight + scale_weight, class_money,
                       [&] { return amount_token(names, negative_, names.plural, scaled->words, rate_); });
        if (const std::size_t stop = number.find('.'); stop != std::string_view::npos)
            decimal_amounts(number.substr(0, stop), number.substr(stop + 1), names);
        if (const std::optional<ScannedNumber> scan = te_scan_number(number)) {
            sink_.emit(end_, scan->extra_weight + amount_weight, class_money, [&] {
                return amount_token(names, negative_, names.plural, te_attributive_form(te_scanned_number_words(*scan)),
                                    rate_);
            });
            // "1" also gets a reading with "ఒక" and the singular name, beside the plural one above
            // and at a smaller base weight. A dollar key written first needs no table entry,
            // because currency_first has already supplied its singular.
            const bool has_singular = te_currency_singular().contains(std::string(key));
            if (te_is_one(number) && (has_singular || (names.before && is_us_dollar(key))))
                sink_.emit(end_, one_weight, class_money,
                           [&] { return amount_token(names, negative_, names.singular, "ఒక", rate_); });
        }
    }

    // An amount with a full stop: a long decimal, a zero fraction or a minor
    // amount.
    void decimal_amounts(std::string_view integer, std::string_view fraction, const Names& names)
    {
        // The split was made at the first full stop, so a second one ends up in the fraction and
        // makes digits false.
        const std::optional<std::int64_t> cost = te_number_cost(integer);
        const bool digits = te_all_digits(fraction);
        // With the currency first, a missing cost is let through, since the branches for one and
        // for a bare zero further down emit without it. With the currency after, nothing below is
        // tried unless both parts are good.
        if (!names.before && (!digits || !cost))
            return;
        const bool one = te_is_one(integer);
        if (digits && long_fraction(fraction)) {
            if (cost)
                sink_.emit(end_, *cost + long_decimal_weight, class_money, [&] {
                    // The dereference relies on te_number_words_with_cost giving words wherever
                    // te_number_cost gave a cost. zero_fraction and minor_amounts rely on the same
                    // agreement.
                    return decimal_token(names, negative_, names.plural, te_number_words_with_cost(integer)->words,
                                         *te_digit_words(fraction), rate_);
                });
            if (!names.before)
                return;
        }
        // With the currency first, control goes on to minor_amounts after a long or zero fraction.
        // That adds no reading, because minor_amount gives none for either kind.
        if (all_zero_digits(fraction)) {
            zero_fraction(integer, cost, names, one);
            if (!names.before)
                return;
        }
        minor_amounts(integer, fraction, cost, names, one);
    }

    void zero_fraction(std::string_view integer, std::optional<std::int64_t> cost, const Names& names, bool one)
    {
        // "$1.00" is spoken like "$1", with the fixed word "ఒక" and no number cost. "1.00 USD"
        // goes on below, where it also takes the singular name but builds its words from the
        // integer and pays their cost.
        if (names.before && one) {
            sink_.emit(end_, one_weight, class_money,
                       [&] { return amount_token(names, negative_, names.singular, "ఒక", rate_); });
            return;
        }
        if (!cost)
            return;
        const bool singular = !names.before && one;
        sink_.emit(end_, *cost + (singular ? one_weight : amount_weight), class_money, [&] {
            return amount_token(names, negative_, singular ? names.singular : names.plural,
                                te_attributive_form(te_number_words_with_cost(integer)->words), rate_);
        });
    }

    void minor_amounts(std::string_view integer, std::string_view fraction, std::optional<std::int64_t> cost,
                       const Names& names, bool one)
    {
        // The minor table is looked up by major name. "1.50 USD" searches under the singular, so
        // that name needs its own entry, while "$1.50" searches under the plural although the
        // singular is what gets spoken.
        const std::string& major = !names.before && one ? names.singular : names.plural;
        const auto minor = te_currency_minor().find(major);
        if (minor == te_currency_minor().end() || !te_all_digits(fraction))
            return;
        const std::optional<unsigned> cents = minor_amount(fraction);
        if (!cents)
            return;
        // minor_amount returns 1 to 99, which stays inside the table of a hundred words. The view
        // points into that static table and so outlives the call.
        const std::string_view minor_words = te_cardinals_below_hundred()[*cents];
        if (names.before && one) {
            sink_.emit(end_, one_weight, class_money, [&] {
                return minor_token(names, negative_, names.singular, "ఒక", minor_words, minor->second, rate_);
            });
            return;
        }
        // Only a single zero digit matches. "$0.50" becomes "సున్నా" with the plural name, then
        // the word for 50 and the minor name, at the plain amount weight with no number cost.
        if (names.before && (integer == "0" || integer == "౦")) {
            sink_.emit(end_, amount_weight, class_money, [&] {
                return minor_token(names, negative_, names.plural, "సున్నా", minor_words, minor->second, rate_);
            });
            return;
        }
        if (!cost)
            return;
        // "1.50 USD" gets the "one" base weight plus the number's cost, and other integers the
        // amount weight plus theirs.
        const std::int64_t weight = *cost + (!names.before && one ? one_weight : amount_weight);
        sink_.emit(end_, weight, class_money, [&] {
            return minor_token(names, negative_, major, te_attributive_form(te_number_words_with_cost(integer)->words),
                               minor_words, minor->second, rate_);
        });
    }

    std::uint32_t end_;
    ReadingSink& sink_;
    // Set when a leading minus was taken off the text. It adds the negative field and also turns
    // ranges off.
    bool negative_;
    // Empty when the span has no rate. Otherwise it views a word in rate_suffixes, which has
    // static storage.
    std::string_view rate_;
};

} // namespace

const TeCharIndex& te_currency_by_first_char()
{
    return money_indexes().by_first;
}

// Tests one character at a time, so a run that passes need not hold a readable amount. Letters of
// the currency keys and rate suffixes pass in any order.
bool te_money_char_test(char32_t c)
{
    if (is_amount_char(c) || c == U'/' || c == U'~' || c == U'±')
        return true;
    return money_indexes().chars.contains(c);
}

bool te_currency_word_scan(std::string_view text)
{
    const TeCharIndex& by_first = money_indexes().by_first;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        // Keys are tested before the amount check because a key such as "₹" starts with a
        // character that is not an amount character. In "500 ₹" the scan walks over the digits and
        // the space and then finds the key.
        if (const std::vector<const TePair*>* keys = te_index_bucket(by_first, c))
            for (const TePair* key : *keys)
                if (text.substr(at).starts_with(key->written))
                    return true;
        if (!is_amount_char(c))
            return false;
        at += length;
    }
    return false;
}

bool te_is_currency_name(std::string_view text)
{
    // These two names are set in currency_first and not read from a table, so they are tested on
    // their own.
    if (text == "అమెరికన్ డాలర్లు" || text == "అమెరికన్ డాలర్")
        return true;
    const std::string key(text);
    if (te_currency_minor().contains(key))
        return true;
    for (const TePair& pair : te_currency_plural())
        if (pair.spoken == text)
            return true;
    for (const auto& [written, spoken] : te_currency_singular())
        if (spoken == text)
            return true;
    return false;
}

void te_money_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    std::string_view amount = span;
    std::string_view rate;
    for (const RateSuffix& suffix : rate_suffixes) {
        // The size test keeps a span that is nothing but a suffix from matching.
        if (span.size() <= suffix.suffix.size() || !span.ends_with(suffix.suffix))
            continue;
        std::string_view before = te_drop_trailing(span.substr(0, span.size() - suffix.suffix.size()), ' ');
        if (!before.ends_with('/'))
            continue;
        // For "₹50 / kg" the spaces on both sides of the slash are dropped, leaving "₹50" as the
        // amount and "కిలోగ్రాముకు" as the rate.
        amount = te_drop_trailing(before.substr(0, before.size() - 1), ' ');
        rate = suffix.word;
        break;
    }
    if (amount.empty())
        return;
    // Only a minus at the very front is taken off here, as in "-$5". One after the currency stays
    // in the number.
    const bool negative = amount.starts_with('-');
    const std::string_view text = negative ? amount.substr(1) : amount;
    if (text.empty())
        return;
    MoneyReader reader(end, sink, negative, rate);
    // Both positions are tried on the same text, and each returns without a reading when no key
    // fits at its end.
    reader.currency_first(text);
    reader.currency_after(text);
}

} // namespace tavro::normaliser::te
