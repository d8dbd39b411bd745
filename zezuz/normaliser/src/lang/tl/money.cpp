/*
 * Reads amounts of money and writes each possible reading as a money token. tl_money_candidates
 * strips what surrounds the amount (minus, brackets, price per unit), then tries the currency rows
 * at both ends of the text and hands the remainder to tl_money_body, which works out integer,
 * cents, quantity or range. Separate steps read cents written alone. tl_money_range_texts builds
 * on this by splitting at a dash and pairing the readings of both sides.
 */
#include "lang/tl/money.h"

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/tables.h"
#include "tag/fields.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"

#include <array>
#include <utility>

namespace tavro::normaliser::tl {
namespace {

constexpr std::string_view cent_sign = "\u00A2";
constexpr std::string_view minor_currency = "sentimo";

// Suffixes of a price per unit ("₱50/kg"), tried in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 28> per_unit_suffixes{
    {{"/oras", "bawat oras"},
     {"/h", "bawat oras"},
     {"/hr", "bawat oras"},
     {"/minuto", "bawat minuto"},
     {"/min", "bawat minuto"},
     {"/segundo", "bawat segundo"},
     {"/s", "bawat segundo"},
     {"/araw", "bawat araw"},
     {"/d", "bawat araw"},
     {"/linggo", "bawat linggo"},
     {"/wk", "bawat linggo"},
     {"/buwan", "bawat buwan"},
     {"/mo", "bawat buwan"},
     {"/taon", "bawat taon"},
     {"/yr", "bawat taon"},
     {"/kilo", "bawat kilo"},
     {"/kg", "bawat kilo"},
     {"/gramo", "bawat gramo"},
     {"/g", "bawat gramo"},
     {"/litro", "bawat litro"},
     {"/l", "bawat litro"},
     {"/L", "bawat litro"},
     {"/metro", "bawat metro"},
     {"/m", "bawat metro"},
     {"/kilometro", "bawat kilometro"},
     {"/km", "bawat kilometro"},
     {"/tao", "bawat tao"},
     {"/unit", "bawat yunit"}}};

// Single letters that multiply an amount, after the quantity words.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> quantity_letters{{{"k", "libo"},
                                                                                         {"K", "libo"},
                                                                                         {"m", "milyon"},
                                                                                         {"M", "milyon"},
                                                                                         {"b", "bilyon"},
                                                                                         {"B", "bilyon"},
                                                                                         {"t", "trilyon"},
                                                                                         {"T", "trilyon"}}};

// Signs with which cents are written alone ("₱0.50", "0.75 USD").
constexpr std::array<std::string_view, 5> cents_signs_before{"\u20B1", "$", "US$", "\u20AC", "\u00A3"};
constexpr std::array<std::string_view, 5> cents_signs_after{"\u20AC", "$", "USD", "EUR", "PHP"};

// The bytes an amount may hold once its quantity is taken off: digits,
// separators, "-" and those of the en dash.
constexpr std::string_view amount_chars = "0123456789.,-\xE2\x80\x93";

// Two digits after "0." or "0,", not both zero, read as a number of cents.
std::optional<std::string> cents_words(std::string_view amount)
{
    // The size test comes first and guards the indexing after it.
    if (amount.size() != 4 || amount[0] != '0' || (amount[1] != '.' && amount[1] != ',') || !is_ascii_digit(amount[2]) ||
        !is_ascii_digit(amount[3]) || amount.substr(2) == "00")
        return std::nullopt;
    // A leading zero is cut because tl_say_digit_string refuses it: "0.05" is read from "5" as
    // "lima", "0.50" from "50" as "limampu".
    return tl_say_digit_string(amount[2] == '0' ? amount.substr(3) : amount.substr(2));
}

// Fields of a money token, one space apart; a value that cannot be
// quoted spoils the whole.
struct MoneyFields {
    std::string text;
    // Once false it stays false, so one bad value is enough to make done() return nothing.
    bool quotable = true;

    void add(std::string_view key, std::string_view value)
    {
        const auto field = quoted_field(key, value);
        quotable = quotable && field.has_value();
        if (!field)
            return;
        if (!text.empty())
            text += ' ';
        text += *field;
    }
    // Moves the text out, so it is meant to be called once, after the last add().
    std::optional<std::string> done() { return quotable ? std::optional(std::move(text)) : std::nullopt; }
};

// What wraps every reading of one text: the sign and the price per unit.
struct MoneyFrame {
    bool negative = false;
    // Views an entry of per_unit_suffixes, which outlives the frame; empty when there is no price
    // per unit. As the words come from that table, wrap() writes them without quoted_field.
    std::string_view per_unit;

    std::string wrap(std::string_view body) const
    {
        std::string token = "money { ";
        if (negative)
            token += "negative: \"minus\" ";
        token += body;
        if (!per_unit.empty()) {
            token += " morphosyntactic_features: \"";
            token += per_unit;
            token += '"';
        }
        token += " }";
        return token;
    }
    // The token has no major currency: the words are a count of cents and nothing else. None is
    // returned if the words cannot be quoted.
    std::optional<std::string> cents(std::string_view words) const
    {
        MoneyFields body;
        body.add("fractional_part", words);
        body.add("currency_min", minor_currency);
        const auto fields = body.done();
        return fields ? std::optional(wrap(*fields)) : std::nullopt;
    }
};

// The currency rows by the first and by the last byte of their key, each
// list in row order: a text is compared only with keys that may begin or
// end it.
struct CurrencyIndex {
    // Row numbers are ascending in each list, since the table is walked once in order; the merge
    // in tl_money_candidates depends on that.
    std::array<std::vector<std::size_t>, 256> by_first;
    std::array<std::vector<std::size_t>, 256> by_last;
};

const CurrencyIndex &currency_index()
{
    static const BuiltOnce<CurrencyIndex> index([] {
        CurrencyIndex built;
        const WordPairs &rows = tl_currencies();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // The cast matters: a plain char may be signed, and the first byte of a sign such as
            // "₱" would then give a negative index. Keys must not be empty, as front() and back()
            // are taken from each.
            built.by_first[static_cast<unsigned char>(rows[row].first.front())].push_back(row);
            built.by_last[static_cast<unsigned char>(rows[row].first.back())].push_back(row);
        }
        return built;
    });
    return index.get();
}

const std::vector<std::size_t> &rows_by_first_byte(std::string_view text)
{
    static const std::vector<std::size_t> none;
    // Empty text gets the shared empty list, because front() needs at least one byte.
    return text.empty() ? none : currency_index().by_first[static_cast<unsigned char>(text.front())];
}

const std::vector<std::size_t> &rows_by_last_byte(std::string_view text)
{
    static const std::vector<std::size_t> none;
    return text.empty() ? none : currency_index().by_last[static_cast<unsigned char>(text.back())];
}

} // namespace

bool tl_starts_with_currency(std::string_view text)
{
    for (const std::size_t row : rows_by_first_byte(text))
        if (text.starts_with(tl_currencies()[row].first))
            return true;
    return false;
}

// A key equal to the text also shares its first byte, so this one list is enough.
bool tl_is_currency_key(std::string_view text)
{
    for (const std::size_t row : rows_by_first_byte(text))
        if (text == tl_currencies()[row].first)
            return true;
    return false;
}

// Reads an amount whose currency sign is already removed. The quantity comes off first, then the
// rest is tried as a whole or grouped number, then as a decimal at each separator, and last as a
// range. sign_before changes only the order and form of the fields, not how the amount is read.
// Without a usable integer part the result is none.
std::optional<std::string> tl_money_body(std::string_view amount, std::string_view currency, bool sign_before)
{
    std::string_view quantity;
    // The first key that matches wins, since a quantity already taken blocks the later ones; that
    // puts quantity words ahead of single letters. "2.5M" leaves "2.5" with the quantity "milyon".
    const auto take_quantity = [&](std::string_view key, std::string_view word) {
        if (!quantity.empty() || !amount.ends_with(key))
            return;
        amount.remove_suffix(key.size());
        amount = drop_one_trailing_space(amount);
        quantity = word;
    };
    for (const auto &[key, word] : tl_quantity_words())
        take_quantity(key, word);
    for (const auto &[key, word] : quantity_letters)
        take_quantity(key, word);

    // Every reading below is of digits, separators and dashes only.
    if (amount.find_first_not_of(amount_chars) != std::string_view::npos)
        return std::nullopt;
    // Tried before any separator is taken as a decimal mark, so "1,500" and "1.500" both mean
    // 1500. Without a quantity, the loop below then changes nothing.
    std::optional<std::string> integer = tl_say_grouped_number(amount);
    std::optional<std::string> fraction;
    bool cents = false;
    for (std::size_t at = 0; at < amount.size(); ++at) {
        if (amount[at] != '.' && amount[at] != ',')
            continue;
        const std::string_view before = amount.substr(0, at);
        const std::string_view after = amount.substr(at + 1);
        if (!integer && quantity.empty()) {
            if (after.empty())
                continue;
            // A fraction of zeros or a lone "-" adds no cents: "50.00" and "50.-" are both read as
            // "limampu".
            if (after == "-" || after.find_first_not_of('0') == std::string_view::npos)
                integer = tl_say_grouped_number(before);
        }
        // Two digits after the last separator are cents. "1,234.05" is not a grouped number; at
        // the "." the part before reads as 1234 and "05" is cut to "5", giving "lima".
        if (after.size() == 2 && !integer && is_ascii_digit(after[0]) && is_ascii_digit(after[1])) {
            if (auto whole = tl_say_grouped_number(before)) {
                integer = std::move(whole);
                if (after != "00") {
                    fraction = tl_say_digit_string(after[0] == '0' ? after.substr(1) : after);
                    cents = true;
                }
            }
        }
        // With a quantity the digits after the separator are a decimal fraction and are read one
        // by one: "2.5M" gives "dalawa" and "lima". This step comes last so that it overrides a
        // cents or grouped reading, as for "2.50M", where the fraction becomes "lima wala" and
        // cents is cleared.
        if (!quantity.empty()) {
            auto whole = tl_say_grouped_number(before);
            auto digits = tl_say_digits(after);
            if (whole && digits) {
                integer = std::move(whole);
                fraction = std::move(digits);
                cents = false;
            }
        }
    }
    // What is still unread may be a range: "50-100" becomes "limampu hanggang isang daan". A
    // hyphen is looked for before an en dash, and both ends have to be whole or grouped numbers,
    // so a missing end gives none.
    if (!integer) {
        std::size_t dash = amount.find('-');
        std::size_t dash_length = 1;
        if (dash == std::string_view::npos) {
            dash = amount.find(tl_en_dash);
            dash_length = tl_en_dash.size();
        }
        if (dash == std::string_view::npos)
            return std::nullopt;
        const auto low = tl_say_grouped_number(amount.substr(0, dash));
        const auto high = tl_say_grouped_number(amount.substr(dash + dash_length));
        if (!low || !high)
            return std::nullopt;
        integer = *low + " hanggang " + *high;
    }

    MoneyFields body;
    body.add("integer_part", *integer);
    // The fields follow the order in which they are written out. With the sign in front, a decimal
    // fraction and its quantity precede the currency, while cents come after it with their own
    // currency.
    if (sign_before) {
        if (!quantity.empty()) {
            if (fraction)
                body.add("fractional_part", *fraction);
            body.add("quantity", quantity);
        }
        body.add("currency_maj", currency);
        // Cents are never set together with a quantity, so the fraction is not added twice.
        if (cents) {
            body.add("fractional_part", *fraction);
            body.add("currency_min", minor_currency);
        }
    } else {
        // With the sign behind, the fraction comes straight after the integer whether it is cents
        // or a decimal; only cents bring the minor currency with them.
        if (fraction) {
            body.add("fractional_part", *fraction);
            if (cents)
                body.add("currency_min", minor_currency);
        }
        if (!quantity.empty())
            body.add("quantity", quantity);
        body.add("currency_maj", no_break_spaces(currency));
    }
    return body.done();
}

// Collects all readings rather than the first, so one text can give several tokens; an empty list
// means it is not money. The wrappings come off from the outside in: minus, then brackets, then
// the price per unit.
std::vector<std::string> tl_money_candidates(std::string_view text)
{
    std::vector<std::string> texts;
    MoneyFrame frame;
    if (text.starts_with('-') || text.starts_with(tl_minus_sign)) {
        text.remove_prefix(text.starts_with('-') ? 1 : tl_minus_sign.size());
        frame.negative = true;
    }
    if (text.size() >= 2 && text.starts_with('(') && text.ends_with(')'))
        text = text.substr(1, text.size() - 2);
    // The whole tail from the last "/" must equal a suffix, so "/kg" is not taken for "/g".
    // "₱50/kg" becomes "₱50" with "bawat kilo" kept in the frame; a tail not in the list stays in
    // the text.
    const std::size_t slash = text.rfind('/');
    if (slash != std::string_view::npos)
        for (const auto &[suffix, spoken] : per_unit_suffixes)
            if (text.size() - slash == suffix.size() && text.ends_with(suffix)) {
                text = drop_one_trailing_space(text.substr(0, text.size() - suffix.size()));
                frame.per_unit = spoken;
                break;
            }
    // Rows in order; for one row the key before the amount, then after it.
    const std::vector<std::size_t> &leading = rows_by_first_byte(text);
    const std::vector<std::size_t> &trailing = rows_by_last_byte(text);
    // Merges two ascending lists of rows. With leading rows 2 and 5 and trailing rows 5 and 7, the
    // order is 2, 5 in front, 5 behind, 7; the "<=" puts the front reading first for a row found
    // in both.
    for (std::size_t i = 0, j = 0; i < leading.size() || j < trailing.size();) {
        const bool lead = j == trailing.size() || (i < leading.size() && leading[i] <= trailing[j]);
        const auto &[written, spoken] = tl_currencies()[lead ? leading[i++] : trailing[j++]];
        if (lead && text.starts_with(written))
            if (auto body = tl_money_body(drop_one_leading_space(text.substr(written.size())), spoken, true))
                texts.push_back(frame.wrap(*body));
        if (!lead && text.ends_with(written))
            if (auto body =
                    tl_money_body(drop_one_trailing_space(text.substr(0, text.size() - written.size())), spoken, false))
                texts.push_back(frame.wrap(*body));
    }
    const auto add_cents = [&](std::string_view words) {
        if (auto token = frame.cents(words))
            texts.push_back(std::move(*token));
    };
    // These readings are added to those from the currency rows, so "₱0.50" can be read as a full
    // amount and also simply as "limampu" cents.
    for (const std::string_view sign : cents_signs_before)
        if (text.starts_with(sign))
            if (auto words = cents_words(drop_one_leading_space(text.substr(sign.size()))))
                add_cents(*words);
    for (const std::string_view sign : cents_signs_after)
        if (text.ends_with(sign))
            if (auto words = cents_words(drop_one_trailing_space(text.substr(0, text.size() - sign.size()))))
                add_cents(*words);
    // The cent sign takes a plain count without separators: "25¢" gives "dalawampu't lima". No
    // space is dropped before the sign.
    if (text.ends_with(cent_sign))
        if (auto words = tl_say_digit_string(text.substr(0, text.size() - cent_sign.size())))
            add_cents(*words);
    return texts;
}

std::vector<std::string> tl_money_range_texts(std::string_view text)
{
    std::vector<std::string> texts;
    // Goes on past the first dash, since one may be a minus: in "-₱50-₱100" the dash at byte 0 has
    // nothing to its left and is skipped, and the second one splits the range. Going by bytes is
    // fine, as neither dash can match in the middle of a UTF-8 character.
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::size_t dash_length = 0;
        if (text[at] == '-')
            dash_length = 1;
        else if (text.substr(at).starts_with(tl_en_dash))
            dash_length = tl_en_dash.size();
        else
            continue;
        const auto lefts = tl_money_candidates(drop_one_trailing_space(text.substr(0, at)));
        if (lefts.empty())
            continue;
        // Both sides need a currency or cent sign of their own, as in "₱50-₱100". For "₱50-100"
        // the right side gives no reading, and the range is left to tl_money_body.
        const auto rights = tl_money_candidates(drop_one_leading_space(text.substr(at + dash_length)));
        // Pairs every left reading with every right one, so two readings on one side and three on
        // the other give six texts.
        for (const std::string &left : lefts)
            for (const std::string &right : rights)
                texts.push_back(join_tokens(std::array<std::string, 3>{left, "name: \"hanggang\"", right}));
    }
    return texts;
}

} // namespace tavro::normaliser::tl
