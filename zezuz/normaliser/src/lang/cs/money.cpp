/*
 * Reads a money token as Czech words and lists other ways to say it. cs_money_reading gives one
 * reading of a plain amount; base_reading adds minus signs, brackets and ranges; cs_money_readings
 * starts from that base and derives variants by editing its text. The quick tests and the walk
 * over written forms share one index built once from cs_currencies(). The order of that table
 * matters, since rows 0, 1 and 2 are addressed by position as koruna, euro and dollar.
 */
#include "lang/cs/money.h"

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/cs/graph_utils.h"
#include "lang/cs/measure.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::cs {
namespace {

struct CurrencyForm {
    const CsCurrency* row;
    // Running number of the form over the whole table. It identifies the form across both bucket
    // arrays and records table order.
    std::size_t alias;
    std::string_view form;
};

struct CurrencyIndex {
    std::array<std::vector<CurrencyForm>, 256> by_first, by_last;
};

const CurrencyIndex& build_currency_index()
{
    static const BuiltOnce<CurrencyIndex> index(+[] {
        CurrencyIndex out;
        std::size_t alias = 0;
        for (const CsCurrency& row : cs_currencies())
            for (const std::string& form : row.written) {
                const CurrencyForm entry{&row, alias++, form};
                // Each form goes into both arrays under the same alias, which lets index_walk
                // recognise it as one form. front() and back() need non-empty forms.
                out.by_first[static_cast<unsigned char>(form.front())].push_back(entry);
                out.by_last[static_cast<unsigned char>(form.back())].push_back(entry);
            }
        return out;
    });
    return index.get();
}

// The index is looked up for every character of a token: held in a plain
// static reference, so that only the first call goes through the one-time
// initialisation.
const CurrencyIndex& currency_index()
{
    static const CurrencyIndex& index = build_currency_index();
    return index;
}

// The koruna must stay the first row of the table; other functions compare row addresses with this
// one to choose haléř over cent.
const CsCurrency& koruna()
{
    return cs_currencies()[0];
}

// A visited form of the index walk and the number beside it.
struct WalkStep {
    const CsCurrency* row;
    std::string_view number;
    bool form_first;
};

// The forms of the buckets of the text's first and last bytes, merged by
// alias number, each with the number on its other side.
std::vector<WalkStep> index_walk(std::string_view text)
{
    std::vector<WalkStep> steps;
    if (text.empty())
        return steps;
    const auto& first = currency_index().by_first[static_cast<unsigned char>(text.front())];
    const auto& last = currency_index().by_last[static_cast<unsigned char>(text.back())];
    std::vector<CurrencyForm> merged(first.begin(), first.end());
    // A form can sit in both buckets, for example when the text is the form itself, so entries
    // already taken from the first bucket are skipped.
    for (const CurrencyForm& entry : last)
        if (std::none_of(first.begin(), first.end(), [&](const CurrencyForm& f) { return f.alias == entry.alias; }))
            merged.push_back(entry);
    // Sorting by alias restores table order, so an earlier row is tried first whichever end of the
    // text it matched.
    std::sort(merged.begin(), merged.end(), [](const CurrencyForm& a, const CurrencyForm& b) { return a.alias < b.alias; });
    for (const CurrencyForm& entry : merged) {
        if (entry.form.size() > text.size())
            continue;
        // A form that fits both ends gives one step only, as a leading form.
        if (text.starts_with(entry.form)) {
            std::string_view number = text.substr(entry.form.size());
            steps.push_back({entry.row, drop_one_leading_space(number), true});
        } else if (text.ends_with(entry.form)) {
            steps.push_back({entry.row, drop_one_trailing_space(text.substr(0, text.size() - entry.form.size())), false});
        }
    }
    return steps;
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> forms)
{
    return std::any_of(forms.begin(), forms.end(), [&](std::string_view form) { return text.find(form) != std::string_view::npos; });
}

std::optional<std::string> shorthand(std::string_view text)
{
    // Turns away other tokens before the table is walked.
    if (!text.starts_with('$') && !text.starts_with("€"))
        return std::nullopt;
    for (const MoneyShorthand& row : cs_money_shorthands()) {
        // The length check stops prefix and suffix from overlapping in a short text, which would
        // make the length of the middle wrap around.
        if (!text.starts_with(row.prefix) || !text.ends_with(row.suffix) ||
            text.size() < row.prefix.size() + row.suffix.size())
            continue;
        const std::string_view middle =
            text.substr(row.prefix.size(), text.size() - row.prefix.size() - row.suffix.size());
        auto words = cs_signed_cardinal(middle);
        // Decimals are allowed only before "m" or "M", and only when no whole number reads:
        // "$1,5m" takes this path. cs_money_readings repeats the same condition when it adds up
        // the base score.
        if (!words && (row.suffix == "m" || row.suffix == "M"))
            if (const auto reading = cs_decimal_reading(middle))
                words = reading->text;
        if (words)
            return *words + " " + row.spoken;
    }
    return std::nullopt;
}

std::optional<std::string> price_per_unit(std::string_view text)
{
    for (const PerUnitPrice& row : cs_per_unit_prices()) {
        if (!text.ends_with(row.suffix))
            continue;
        const std::string_view before = text.substr(0, text.size() - row.suffix.size());
        const CsCurrency& currency = cs_currencies()[row.currency_row];
        // A form in front must belong to the currency named by the price row. The koruna forms
        // further down are accepted behind the amount for any row, and are always worded as
        // koruny.
        for (const std::string& form : currency.written)
            if (before.starts_with(form))
                if (const auto amount = cs_currency_amount(drop_one_leading_space(before.substr(form.size())), currency))
                    return *amount + " " + row.phrase;
        // All three forms take three bytes, "Kč" included because "č" is two bytes in UTF-8, so a
        // shorter rest cannot hold one.
        if (before.size() > 2)
            for (const std::string_view form : {"Kč", "CZK", "czk"})
                if (before.ends_with(form))
                    if (const auto amount = cs_currency_amount(
                            drop_one_trailing_space(before.substr(0, before.size() - form.size())), koruna()))
                        return *amount + " " + row.phrase;
    }
    return std::nullopt;
}

// None of these is the tail of another, so at most one can match a given text.
constexpr std::string_view minor_endings[] = {"hal.", "hal", "h.", "h"};

std::optional<std::string> haler_amount(std::string_view text)
{
    for (const std::string_view ending : minor_endings)
        if (text.size() >= ending.size() && text.ends_with(ending))
            if (auto words = cs_minor_amount(drop_one_trailing_space(text.substr(0, text.size() - ending.size())), true))
                return words;
    return std::nullopt;
}

std::optional<std::string> amount_with_minor(const WalkStep& step, bool form_at_start)
{
    // A number that cs_grouped_cardinal accepts is read whole before any separator in it is taken
    // as a decimal mark.
    if (auto words = cs_currency_amount(step.number, *step.row))
        return words;
    // Koruna amounts are split into major and minor parts only when the form stands behind the
    // number; other currencies with a minor unit are split either way.
    if (!step.row->has_minor_unit || (form_at_start && step.row == &koruna()))
        return std::nullopt;
    const std::size_t separator = find_either(step.number, ',', '.');
    if (separator == std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = step.number.substr(0, separator);
    const std::string_view fraction = step.number.substr(separator + 1);
    // This must come before the call to cs_minor_amount, which returns none for "00". "12,00 €"
    // thus reads as twelve euros with no minor part.
    if (fraction == "00")
        return cs_currency_amount(whole, *step.row);
    const auto minor = cs_minor_amount(fraction, step.row == &koruna());
    if (!minor)
        return std::nullopt;
    // A zero whole part is left unsaid, so "0,50 €" gives only "padesát centů". cs_money_readings
    // adds the variant that says the zero.
    if (whole == "0")
        return minor;
    const auto major = cs_currency_amount(whole, *step.row);
    if (!major)
        return std::nullopt;
    return *major + " " + *minor;
}

// Handles both units written out. "5 Kč 50 h" is cut at "Kč" into "5" and "50 h", and the ending
// is then taken off to leave "50".
std::optional<std::string> koruna_and_haler(std::string_view text)
{
    if (!text.ends_with("h") && !text.ends_with("h.") && !text.ends_with("hal") && !text.ends_with("hal."))
        return std::nullopt;
    for (const std::string_view form : {"Kč", "CZK", "czk"}) {
        const std::size_t at = text.find(form);
        if (at == std::string_view::npos)
            continue;
        const std::string_view major = drop_one_trailing_space(text.substr(0, at));
        const std::string_view rest = drop_one_leading_space(text.substr(at + form.size()));
        for (const std::string_view ending : minor_endings) {
            if (!rest.ends_with(ending))
                continue;
            const std::string_view minor = drop_one_trailing_space(rest.substr(0, rest.size() - ending.size()));
            const auto major_words = cs_currency_amount(major, koruna());
            // The minor part is worded only if the major one was, so a failed half never gives
            // half a reading.
            const auto minor_words = major_words ? cs_minor_amount(minor, true) : std::nullopt;
            if (minor_words)
                return *major_words + " " + *minor_words;
        }
    }
    return std::nullopt;
}

// The digits of a minor part: the final run before a haléř ending, else the
// run after the first ',' or '.'.
struct MinorDigits {
    std::string_view digits;
    bool from_ending = false;
};

// "5 Kč 50 h" gives "50" from the ending, and "12,50 €" gives "50" from the separator. An ending
// with no digits before it falls through to the separator search. The digits are a view into the
// token and may be empty.
MinorDigits minor_digits(std::string_view token)
{
    for (const std::string_view ending : minor_endings) {
        if (!token.ends_with(ending))
            continue;
        const std::string_view before = drop_one_trailing_space(token.substr(0, token.size() - ending.size()));
        std::size_t start = before.size();
        while (start > 0 && is_ascii_digit(before[start - 1]))
            --start;
        if (start < before.size())
            return {before.substr(start), true};
        break;
    }
    const std::size_t separator = find_either(token, ',', '.');
    if (separator == std::string_view::npos)
        return {};
    std::size_t end = separator + 1;
    while (end < token.size() && is_ascii_digit(token[end]))
        ++end;
    return {token.substr(separator + 1, end - separator - 1), false};
}

// The runs between a '$' and an 'm' or 'M'.
std::vector<std::string_view> magnitude_runs(std::string_view token)
{
    std::vector<std::string_view> runs;
    for (std::size_t dollar = token.find('$'); dollar != std::string_view::npos; dollar = token.find('$', dollar + 1)) {
        std::size_t i = dollar + 1;
        while (i < token.size()) {
            if (is_ascii_digit(token[i]) || token[i] == ' ' || token[i] == ',' || token[i] == '-' || token[i] == '.')
                ++i;
            else if (const std::size_t length = group_separator_length_at(token, i); length > 1)
                i += length;
            else if (token.substr(i).starts_with("\u2212"))
                i += 3;
            else
                break;
        }
        if (i > dollar + 1 && i < token.size() && (token[i] == 'm' || token[i] == 'M'))
            runs.push_back(token.substr(dollar + 1, i - dollar - 1));
    }
    return runs;
}

// Bytes from 0x80 up count as letters, because accented Czech letters are made of them in UTF-8.
// This keeps "dva" from matching inside "dvacet".
bool letter_at(std::string_view text, std::size_t at)
{
    return at < text.size() && (is_ascii_letter(text[at]) || static_cast<unsigned char>(text[at]) >= 0x80);
}

bool letter_before(std::string_view text, std::size_t at)
{
    return at > 0 && (is_ascii_letter(text[at - 1]) || static_cast<unsigned char>(text[at - 1]) >= 0x80);
}

std::optional<std::string> base_reading(std::string_view token, bool& empty_list)
{
    if (auto words = cs_money_reading(token))
        return words;
    // The minus is tried only after the token as it stands, and it applies to a single amount, not
    // to a range.
    if (const auto rest = after_minus(token))
        if (const auto words = cs_money_reading(*rest))
            return "mínus " + *words;
    // A bracketed token is decided here. If its content has no reading, the result is none and no
    // range is looked for.
    if (token.size() >= 2 && token.starts_with('(') && token.ends_with(')')) {
        auto words = cs_money_reading(token.substr(1, token.size() - 2));
        if (!words)
            empty_list = true;
        return words;
    }
    static constexpr std::pair<std::string_view, std::size_t> range_forms[] = {
        {"Kč", 0}, {"CZK", 0}, {"czk", 0}, {"€", 1}, {"EUR", 1}, {"eur", 1}, {"$", 2}, {"USD", 2}, {"usd", 2}};
    // Two full amounts are preferred. Otherwise the left side may be a bare number that shares the
    // currency behind the right one, as in "5–10 €".
    for (const auto& [left, right] : cs_dash_splits(token)) {
        const auto left_money = cs_money_reading(left);
        const auto right_money = left_money ? cs_money_reading(right) : std::nullopt;
        if (right_money)
            return *left_money + " až " + *right_money;
        const auto left_words = cs_signed_cardinal(left);
        if (!left_words)
            continue;
        for (const auto& [form, row] : range_forms) {
            if (!right.ends_with(form))
                continue;
            const auto amount = cs_currency_amount(drop_one_trailing_space(right.substr(0, right.size() - form.size())),
                                                   cs_currencies()[row]);
            if (amount)
                return *left_words + " až " + *amount;
            // No form in the list is the tail of another, so once one has matched, the rest
            // cannot, and the next split is tried.
            break;
        }
    }
    return std::nullopt;
}

} // namespace

bool cs_starts_with_currency(std::string_view text)
{
    // One leading minus is ignored, so "-€5" counts as starting with a currency.
    if (const auto rest = after_minus(text))
        text = *rest;
    if (text.empty())
        return false;
    const auto& bucket = currency_index().by_first[static_cast<unsigned char>(text.front())];
    return std::any_of(bucket.begin(), bucket.end(), [&](const CurrencyForm& entry) { return text.starts_with(entry.form); });
}

std::string cs_currency_count_words(std::uint32_t count, char gender)
{
    switch (count) {
    case 1: return gender == 'f' ? "jedna" : gender == 'n' ? "jedno" : "jeden";
    case 2: return gender == 'm' ? "dva" : "dvě";
    case 3: return "tři";
    case 4: return "čtyři";
    // Agreement stops at 4: 22 gets the same words for each gender, whereas cs_unit_count_words
    // gives "dvacet dvě" for feminine units.
    default: return cs_cardinal_words(count).value_or("");
    }
}

std::optional<std::string> cs_currency_amount(std::string_view number, const CsCurrency& currency)
{
    // Only a single digit from 1 to 4 agrees in gender and takes the one or few form. Everything
    // else, 21 and 22 included, takes many.
    if (number.size() == 1 && number[0] >= '1' && number[0] <= '4') {
        const auto count = static_cast<std::uint32_t>(number[0] - '0');
        return cs_currency_count_words(count, currency.gender) + " " + (count == 1 ? currency.one : currency.few);
    }
    const auto words = cs_grouped_cardinal(number);
    if (!words)
        return std::nullopt;
    return *words + " " + currency.many;
}

std::optional<std::string> cs_minor_amount(std::string_view minor, bool haler)
{
    const std::string_view one = haler ? "haléř" : "cent";
    const std::string_view few = haler ? "haléře" : "centy";
    const std::string_view many = haler ? "haléřů" : "centů";
    // "05" is treated as "5" and gives "pět centů"; "00" becomes "0" and is refused below.
    if (minor.size() == 2 && minor[0] == '0')
        minor.remove_prefix(1);
    if (minor.size() == 1) {
        switch (minor[0]) {
        case '0': return std::nullopt;
        case '1': return "jeden " + std::string(one);
        case '2': return "dva " + std::string(few);
        case '3': return "tři " + std::string(few);
        case '4': return "čtyři " + std::string(few);
        default: break;
        }
    } else if (minor.size() != 2 && (minor.size() != 3 || minor[0] == '0')) {
        return std::nullopt;
    }
    const auto words = cs_grouped_cardinal(minor);
    if (!words)
        return std::nullopt;
    return *words + " " + std::string(many);
}

// The first success wins, so the order of the calls is the order of priority. Within the walk,
// currencies are tried in table order.
std::optional<std::string> cs_money_reading(std::string_view text)
{
    if (auto words = shorthand(text))
        return words;
    if (auto words = price_per_unit(text))
        return words;
    if (auto words = haler_amount(text))
        return words;
    for (const WalkStep& step : index_walk(text))
        if (auto words = amount_with_minor(step, step.form_first))
            return words;
    return koruna_and_haler(text);
}

// Accepts only what counted_number accepts, so grouped, signed or decimal amounts give none. The
// row pointer refers to the cs_currencies() table.
std::optional<CountedCurrency> cs_counted_currency(std::string_view token)
{
    for (const WalkStep& step : index_walk(token))
        if (const auto count = counted_number(step.number))
            return CountedCurrency{step.row, *count};
    return std::nullopt;
}

bool cs_may_begin_money_mark(unsigned char lead_byte)
{
    // The haléř endings start with 'h' and are matched apart from the currency index, so that byte
    // is accepted by name.
    return lead_byte == 'h' || !currency_index().by_first[lead_byte].empty();
}

// A broad test for a digit next to a money mark, with at most one space between them; it does not
// check that the amount reads. "5 hodin" passes through its 'h'.
bool cs_money_token_test(std::string_view token)
{
    const auto digit_before = [&](std::size_t at) {
        if (at > 0 && is_ascii_digit(token[at - 1]))
            return true;
        return at > 1 && token[at - 1] == ' ' && is_ascii_digit(token[at - 2]);
    };
    for (std::size_t at = 1; at < token.size(); ++at)
        if (token[at] == 'h' && digit_before(at))
            return true;
    for (std::size_t at = 0; at < token.size(); ++at) {
        // Written forms begin at the start of a character, so the later bytes of a character are
        // passed over.
        if (is_continuation_byte(token[at]))
            continue;
        for (const CurrencyForm& entry : currency_index().by_first[static_cast<unsigned char>(token[at])]) {
            // The second byte refuses most forms before the whole comparison.
            if (entry.form.size() > 1 && (at + 1 >= token.size() || token[at + 1] != entry.form[1]))
                continue;
            // substr stops at the end of the token, so a form cut short there simply compares
            // unequal.
            if (token.substr(at, entry.form.size()) != entry.form)
                continue;
            if (digit_before(at))
                return true;
            // After the mark, one space and then a minus may precede the digit, as in "$ -5".
            std::string_view after = drop_one_leading_space(token.substr(at + entry.form.size()));
            if (const auto rest = after_minus(after))
                after = *rest;
            if (!after.empty() && is_ascii_digit(after[0]))
                return true;
        }
    }
    return false;
}

std::vector<ScoredReading> cs_money_readings(std::string_view token)
{
    bool empty_list = false;
    const auto base = base_reading(token, empty_list);
    if (!base || empty_list)
        return {};
    const std::vector<std::string_view> runs = magnitude_runs(token);
    double score = 0.0;
    // Mirrors shorthand: a run that reads as a whole number adds nothing, and one that needed a
    // decimal reading passes that reading's score to the base.
    for (const std::string_view run : runs)
        if (!cs_signed_cardinal(run))
            if (const auto reading = cs_decimal_reading(run))
                score += reading->score;
    std::vector<ScoredReading> out{{*base, score}};

    const bool koruna_written = contains_any(token, {"Kč", "CZK", "czk"});
    const MinorDigits minor = minor_digits(token);
    // Variants exist for a minor part of exactly one digit from 1 to 4; "04" has two digits and is
    // left alone.
    if (minor.digits.size() == 1 && minor.digits[0] >= '1' && minor.digits[0] <= '4') {
        const bool haler = koruna_written || minor.from_ending;
        const std::size_t count = static_cast<std::size_t>(minor.digits[0] - '1');
        const auto& variants = cs_minor_unit_variants();
        std::size_t seen = 0;
        for (const MinorUnitVariant& variant : variants) {
            // seen moves on only for rows of the wanted kind, because the first test cuts the
            // second short. The digit 3 therefore picks the third haléř or the third cent row, and
            // the order of the table matters.
            if (variant.haler != haler || seen++ != count)
                continue;
            // The length is fixed beforehand, so readings added in this loop are not varied again.
            for (std::size_t i = 0, listed = out.size(); i < listed; ++i) {
                std::string text = out[i].text;
                bool replaced = false;
                // The search resumes after the inserted text, so the loop ends even if the new
                // form contains the old one.
                for (std::size_t at = text.find(variant.from); at != std::string::npos;
                     at = text.find(variant.from, at + variant.to.size())) {
                    text.replace(at, variant.from.size(), variant.to);
                    replaced = true;
                }
                if (replaced)
                    add_reading(out, {std::move(text), out[i].score});
            }
        }
    }

    if (const std::size_t separator = find_either(token, ',', '.'); separator != std::string_view::npos && !minor.from_ending) {
        std::string_view whole = token.substr(0, separator);
        // Anything before the first digit, such as a sign or a currency, is cut off, so "€0,50"
        // also has the whole part "0".
        const std::size_t first_digit = whole.find_first_of("0123456789");
        whole = first_digit == std::string_view::npos ? std::string_view() : whole.substr(first_digit);
        const std::string_view after = token.substr(separator + 1);
        std::size_t digits = 0;
        while (digits < after.size() && is_ascii_digit(after[digits]))
            ++digits;
        // Adds the spoken zero that amount_with_minor leaves out: "padesát centů" also becomes
        // "nula eur padesát centů". "00" is excluded because it has no minor words.
        if (whole == "0" && digits > 0 && after.substr(0, digits) != "00") {
            const std::string_view zero = koruna_written ? "nula korun"
                                          : contains_any(token, {"€", "EUR", "eur"}) ? "nula eur"
                                                                                     : "nula dolarů";
            for (std::size_t i = 0, listed = out.size(); i < listed; ++i) {
                const std::string& text = out[i].text;
                // "haléř" and "cent" are the common stems of all the minor forms, so a text with
                // neither has no minor part to put the zero before.
                if (text.find("haléř") == std::string::npos && text.find("cent") == std::string::npos)
                    continue;
                constexpr std::string_view minus = "mínus ";
                // The zero goes after a leading "mínus ", so the sign stays first. The new string
                // is complete before add_reading can grow the vector that text refers to.
                std::string variant = text.starts_with(minus)
                                          ? std::string(minus) + std::string(zero) + " " + text.substr(minus.size())
                                          : std::string(zero) + " " + text;
                add_reading(out, {std::move(variant), out[i].score});
            }
        }
    }

    for (const std::string_view run : runs) {
        const auto cardinal = cs_signed_cardinal(run);
        // Only runs with both readings matter here. If the cardinal failed, the base already holds
        // the decimal.
        const auto decimal = cardinal ? cs_decimal_reading(run) : std::nullopt;
        if (!decimal)
            continue;
        // The size is read afresh on each turn, so readings added here are visited too. A range
        // with the same number on both sides can then have its second number replaced as well.
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::string& text = out[i].text;
            for (std::size_t at = text.find(*cardinal); at != std::string::npos; at = text.find(*cardinal, at + 1)) {
                // The cardinal must stand as whole words; "tři" inside "třicet" is passed over and
                // the search moves on.
                if (letter_before(text, at) || letter_at(text, at + cardinal->size()))
                    continue;
                add_reading(out, {text.substr(0, at) + decimal->text + text.substr(at + cardinal->size()),
                                  out[i].score + decimal->score});
                // One replacement per visit. Leaving here also matters because text refers into
                // out, which add_reading may have just grown.
                break;
            }
        }
    }

    // For a range of two full amounts, every reading of the left is paired with every reading of
    // the right, and the scores are added. The calls recurse on the shorter sides, so variants of
    // each side appear in the combined text.
    for (const auto& [left, right] : cs_dash_splits(token)) {
        if (!cs_money_reading(left) || !cs_money_reading(right))
            continue;
        for (const ScoredReading& l : cs_money_readings(left))
            for (const ScoredReading& r : cs_money_readings(right))
                add_reading(out, {l.text + " až " + r.text, l.score + r.score});
    }
    return out;
}

} // namespace tavro::normaliser::cs
