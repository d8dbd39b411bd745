/*
 * Splits Tamil amount and money texts into parts, with one set of functions that only tests a text
 * and another that returns its spoken words or nothing. Money is taken apart from the outside in:
 * sign, rate suffix, currency at either end, then an amount that is scaled, a range or a plain
 * number. Currency entries are found through an index on the first and last character and handled
 * as positions in the entry table. No state is kept between calls, and the heads and remainders
 * handed back are views, so the caller's text must outlive them.
 */
#include "lang/ta/quantity.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/ta/date_time.h"
#include "lang/ta/number.h"
#include "lang/ta/tables.h"
#include "lang/ta/text.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ta {
namespace {

struct Rate {
    std::string_view suffix;
    std::string_view phrase;
};
// The order of the rows does not matter: each suffix holds a single slash, at its start, so no
// text can end with two of them. "5/km" matches "/km" but not "/m".
constexpr std::array<Rate, 10> rates = {{
    {"/hour", "மணிக்கு"},
    {"/hr", "மணிக்கு"},
    {"/h", "மணிக்கு"},
    {"/kg", "ஒரு கிலோவிற்கு"},
    {"/day", "ஒரு நாளைக்கு"},
    {"/month", "ஒரு மாதத்திற்கு"},
    {"/year", "ஒரு வருடத்திற்கு"},
    {"/yr", "ஒரு ஆண்டிற்கு"},
    {"/km", "ஒரு கிலோமீட்டருக்கு"},
    {"/m", "ஒரு மீட்டருக்கு"},
}};

// K is absent because the callers treat it apart: they spell a thousand as part of the number
// instead of adding a scale word.
std::optional<std::string_view> scale_word(char c)
{
    switch (c) {
    case 'M': case 'm': return "மில்லியன்";
    case 'B': case 'b': return "பில்லியன்";
    case 'T': case 't': return "ட்ரில்லியன்";
    default: return std::nullopt;
    }
}

bool digits_of_length(std::string_view text, std::size_t least, std::size_t most)
{
    // Counts code points, not bytes, because a Tamil digit takes three bytes in UTF-8 and would
    // otherwise fill a limit of three alone.
    const std::size_t k = code_point_count(text);
    return k >= least && k <= most && all_digits(text);
}

// Looks up with find, so a missing character gives null and adds nothing to the shared index.
const std::vector<std::uint32_t>* bucket(const std::unordered_map<char32_t, std::vector<std::uint32_t>>& map,
                                         char32_t c)
{
    const auto it = map.find(c);
    return it == map.end() ? nullptr : &it->second;
}

// "2.5 கோடி", "10 லட்சம்": a number of one to three digits, a decimal of one
// or two, then a space and a scale word of the language's own.
struct NativeScaled {
    std::string_view whole;
    std::optional<std::string_view> fraction;
    std::string_view word;
};
std::optional<NativeScaled> native_scaled(std::string_view text)
{
    // The last space is the divider, so the scale word itself can't contain one. A space at
    // position 0 would leave no number before it.
    const std::size_t space = text.rfind(' ');
    if (space == std::string_view::npos || space == 0)
        return std::nullopt;
    const std::string_view word = text.substr(space + 1);
    const auto& words = ta_quantity_words();
    if (std::find(words.begin(), words.end(), word) == words.end())
        return std::nullopt;
    const std::string_view number = text.substr(0, space);
    const std::size_t dot = number.find('.');
    // Without a dot the length is npos and substr takes the whole number. "2.5 கோடி" gives whole
    // "2", fraction "5" and the word after the space.
    const std::string_view whole = number.substr(0, dot);
    if (!digits_of_length(whole, 1, 3) || ta_classify_number(whole) == NumberClass::not_number)
        return std::nullopt;
    if (dot == std::string_view::npos)
        return NativeScaled{whole, std::nullopt, word};
    const std::string_view fraction = number.substr(dot + 1);
    if (!digits_of_length(fraction, 1, 2))
        return std::nullopt;
    return NativeScaled{whole, fraction, word};
}

} // namespace

RateSplit ta_split_rate_suffix(std::string_view text)
{
    for (const Rate& rate : rates) {
        if (!text.ends_with(rate.suffix))
            continue;
        std::string_view head = text.substr(0, text.size() - rate.suffix.size());
        // One space before the slash goes too, so "500 /kg" and "500/kg" both leave the head
        // "500".
        head = strip_suffix(head, " ");
        return {head, rate.phrase};
    }
    return {text, std::nullopt};
}

// Tries the native scale word first, then a K, then a letter from scale_word. Once a form has
// matched, a part that can't be spelled ends the call with nothing instead of trying the next
// form.
std::optional<std::string> ta_scaled_amount_words(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (const auto native = native_scaled(text)) {
        auto words = ta_spell_grouped_number(native->whole);
        if (!words)
            return std::nullopt;
        // The number stands before another word here, so it takes its adjectival form; the
        // fraction digits after புள்ளி are added as they are spelled.
        std::string out = ta_adjectival_form(std::move(words->words));
        if (native->fraction) {
            const auto digits = ta_spell_digits(*native->fraction);
            if (!digits)
                return std::nullopt;
            out += " புள்ளி " + *digits;
        }
        return out + " " + std::string(native->word);
    }
    // The last byte is enough, since the scale letters are ASCII and no byte of a multibyte UTF-8
    // character can equal one.
    const char last = text.back();
    const std::string_view before = text.substr(0, text.size() - 1);
    if (last == 'K' || last == 'k') {
        const std::size_t k = code_point_count(before);
        if (k < 1 || k > 3)
            return std::nullopt;
        // The thousand is made by appending zeros: "5K" is spelled as "5000", so the result has no
        // separate scale word.
        auto words = ta_spell_grouped_number(std::string(before) + "000");
        if (!words)
            return std::nullopt;
        return ta_adjectival_form(std::move(words->words));
    }
    const auto scale = scale_word(last);
    if (!scale)
        return std::nullopt;
    const std::size_t dot = before.find('.');
    const std::string_view whole = before.substr(0, dot);
    const std::size_t k = code_point_count(whole);
    // "2.5M" has whole "2" and fraction "5". The whole must have one to three characters, and so
    // must the fraction, where the native form allows two at most.
    auto words = k >= 1 && k <= 3 ? ta_spell_grouped_number(whole) : std::nullopt;
    if (!words)
        return std::nullopt;
    std::string out = ta_adjectival_form(std::move(words->words));
    if (dot != std::string_view::npos) {
        const std::string_view fraction = before.substr(dot + 1);
        const std::size_t f = code_point_count(fraction);
        const auto digits = f >= 1 && f <= 3 ? ta_spell_digits(fraction) : std::nullopt;
        if (!digits)
            return std::nullopt;
        out += " புள்ளி ";
        out += *digits;
    }
    out += ' ';
    out += *scale;
    return out;
}

// Follows the same forms and length limits as ta_scaled_amount_words without building words. A
// change to the limits in one needs the same change in the other, or a text could pass the test
// and then have no reading.
bool ta_is_scaled_amount(std::string_view text)
{
    if (text.empty())
        return false;
    if (native_scaled(text))
        return true;
    const char last = text.back();
    const std::string_view before = text.substr(0, text.size() - 1);
    if (last == 'K' || last == 'k')
        return digits_of_length(before, 1, 3);
    if (!scale_word(last))
        return false;
    const std::size_t dot = before.find('.');
    const std::string_view whole = before.substr(0, dot);
    const std::size_t k = code_point_count(whole);
    if (k < 1 || k > 3 || ta_classify_number(whole) == NumberClass::not_number)
        return false;
    return dot == std::string_view::npos || digits_of_length(before.substr(dot + 1), 1, 3);
}

bool ta_is_money_amount(std::string_view text)
{
    if (ta_is_scaled_amount(text))
        return true;
    // "12.50" passes and "12.505" does not. Scaled amounts were tried first because "2.5M" would
    // fail here on the fraction "5M".
    if (auto split = split_first(text, "."))
        return digits_of_length(split->after, 1, 2) && ta_classify_number(split->before) != NumberClass::not_number;
    return ta_classify_number(text) != NumberClass::not_number;
}

std::optional<std::string> ta_amount_words(std::string_view text)
{
    // No scaled reading is not yet a failure: the text goes on to be read as a decimal with one or
    // two fraction digits, or as a plain number.
    if (auto scaled = ta_scaled_amount_words(text))
        return scaled;
    if (auto split = split_first(text, ".")) {
        const std::size_t f = code_point_count(split->after);
        if (f < 1 || f > 2)
            return std::nullopt;
        auto whole = ta_spell_grouped_number(split->before);
        auto digits = ta_spell_digits(split->after);
        if (!whole || !digits)
            return std::nullopt;
        return whole->words + " புள்ளி " + *digits;
    }
    auto whole = ta_spell_grouped_number(text);
    if (!whole)
        return std::nullopt;
    return whole->words;
}

CurrencyCandidates ta_currency_candidates(std::string_view text)
{
    CurrencyCandidates out;
    // An empty text has no first or last character to look up, so both lists stay empty.
    if (text.empty())
        return out;
    const CurrencyCharIndex& index = ta_currency_char_index();
    if (const auto* list = bucket(index.by_first, first_char(text)))
        out.by_first = *list;
    if (const auto* list = bucket(index.by_last, last_code_point(text)))
        out.by_last = *list;
    return out;
}

std::vector<std::uint32_t> ta_currency_union(std::string_view text)
{
    CurrencyCandidates lists = ta_currency_candidates(text);
    std::vector<std::uint32_t> out;
    out.reserve(lists.by_first.size() + lists.by_last.size());
    // set_union needs both lists in ascending order, which the index has to keep. An entry found
    // by both ends appears once: {2, 5} and {5, 9} give {2, 5, 9}.
    std::set_union(lists.by_first.begin(), lists.by_first.end(), lists.by_last.begin(), lists.by_last.end(),
                   std::back_inserter(out));
    return out;
}

std::string_view ta_drop_repeated_currency(std::string_view major, std::string_view right)
{
    for (const CurrencyEntry& row : ta_currency_entries()) {
        // The search ends at the first singular row, so plural rows must come before the singular
        // ones in the table to be found. With "₹200" on the right of a range in the same currency,
        // "200" is left.
        if (row.singular)
            break;
        if (row.spoken == major && right.starts_with(row.written))
            return strip_prefix(right.substr(row.written.size()), " ");
    }
    return right;
}

// The order of the fields follows the written order of currency and number. Pieces are joined
// without separators, so negative must end with a space, and extra and rate must begin with one
// unless empty.
std::string ta_money_fields(bool currency_first, std::string_view major, std::string_view integer_words,
                            std::string_view negative, std::string_view extra, std::string_view rate)
{
    std::string out(negative);
    if (currency_first) {
        ta_push_field(out, "currency_maj", major);
        out += ' ';
        ta_push_field(out, "integer_part", integer_words);
        out += extra;
    } else {
        ta_push_field(out, "integer_part", integer_words);
        out += extra;
        out += ' ';
        ta_push_field(out, "currency_maj", major);
    }
    out += rate;
    return out;
}

bool ta_is_money_text(std::string_view text)
{
    const bool negative = text.starts_with('-');
    const std::string_view unsigned_text = negative ? text.substr(1) : text;
    const std::string_view body = ta_split_rate_suffix(unsigned_text).head;
    const CurrencyKeyChars& keys = ta_currency_key_chars();
    // A cheap rejection before any entry is compared. The emptiness test must stay first, because
    // the two character lookups need a character.
    if (body.empty() || (!keys.first.contains(first_char(body)) && !keys.last.contains(last_code_point(body))))
        return false;
    bool result = false;
    for (const std::uint32_t i : ta_currency_union(body)) {
        const CurrencyEntry& entry = ta_currency_entries()[i];
        std::string_view amount;
        const bool currency_first = body.starts_with(entry.written);
        if (currency_first)
            amount = strip_prefix(body.substr(entry.written.size()), " ");
        else if (body.ends_with(entry.written))
            amount = strip_suffix(body.substr(0, body.size() - entry.written.size()), " ");
        else
            continue;
        // Scaled amounts and ranges are tried with plural entries only, and ranges only without a
        // leading minus.
        if (!entry.singular) {
            if (ta_is_scaled_amount(amount))
                result = true;
            if (!negative) {
                if (auto range = split_range(amount)) {
                    std::string_view right = range->after;
                    if (currency_first)
                        right = ta_drop_repeated_currency(entry.spoken, right);
                    if (ta_is_money_amount(range->before) && ta_is_money_amount(right))
                        result = true;
                }
            }
        }
        const std::size_t dot = amount.find('.');
        const std::string_view whole = amount.substr(0, dot);
        if (ta_classify_number(whole) == NumberClass::not_number)
            continue;
        // A singular entry goes only with the amount one, in ASCII or Tamil digits; "1.50" also
        // passes, as only the whole part is compared.
        if (entry.singular && whole != "1" && whole != "௧")
            continue;
        if (dot == std::string_view::npos) {
            result = true;
        } else {
            const std::string_view fraction = amount.substr(dot + 1);
            // A dot needs at least one digit after it, so "5." does not count, but the number of
            // fraction digits is not limited here.
            if (!fraction.empty() && all_digits(fraction))
                result = true;
        }
    }
    return result;
}

} // namespace tavro::normaliser::ta
