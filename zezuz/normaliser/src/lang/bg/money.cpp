/*
 * Reads amounts of money in Bulgarian words: plain sums, decimals with cents, minus sums, prices
 * per hour or kilogram, thousands and millions, and ranges. bg_money_readers first tries
 * bg_quick_money, whose matches become one candidate without text that bg_money_render words
 * later. Other spans pass the cheap module_applies test and then go through bg_money_reader, which
 * collects readings from all the shapes. The composite shapes mostly build on
 * plain_money_readings, whose costs are relative to 1.05, and add a base of their own. The
 * currency table is loaded into a shared list and matched by edge characters before any text is
 * compared.
 */
#include "lang/bg/money.h"

#include "built_once.h"
#include "lang/bg/embedded_tables.h"
#include "lang/common/last_code_point.h"
#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/common/spaces.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::bg {
namespace {

// Words for a currency with a code. When grouped is false the amount goes through bg_number_words
// instead of bg_grouped_number_words. The cost also decides where a currency may appear: those
// above 1.05 are dropped by plain_money_readings, and so stay out of the shapes built on it.
struct CodeWords {
    BgCurrency code;
    std::string_view name;
    bool grouped;
    BgGender gender;
    std::string_view one;
    std::string_view many;
    double cost;
    std::string_view colloquial; // the count form after "един"/"една"; empty: none
};

constexpr std::array<CodeWords, 7> code_words{{
    {BgCurrency::lev, "lev", true, BgGender::masculine, "лев", "лева", 1.05, "един лева"},
    {BgCurrency::stot, "stot", true, BgGender::feminine, "стотинка", "стотинки", 1.05, "една стотинки"},
    {BgCurrency::eur, "eur", false, BgGender::neuter, "евро", "евро", 1.05, ""},
    {BgCurrency::usd, "usd", true, BgGender::masculine, "долар", "долара", 1.05, "един долара"},
    {BgCurrency::gbp, "gbp", true, BgGender::masculine, "паунд", "паунда", 1.08, "един паунда"},
    {BgCurrency::rub, "rub", true, BgGender::feminine, "рубла", "рубли", 1.08, "една рубли"},
    {BgCurrency::jpy, "jpy", true, BgGender::feminine, "йени", "йени", 1.08, ""},
}};

const CodeWords* words_of(BgCurrency code)
{
    // Returns null for BgCurrency::none, which has no entry in the table.
    for (const CodeWords& words : code_words)
        if (words.code == code)
            return &words;
    return nullptr;
}

// A row either has a code, and takes its words from code_words, or has none, and carries its own
// in spoken. The before and after flags tell on which side of the amount the sign may stand.
struct CurrencyRow {
    std::string written;
    BgCurrency code = BgCurrency::none;
    std::string spoken; // rows without a code
    bool before = false;
    bool after = false;
    BgGender gender = BgGender::masculine;
    char32_t first = 0; // the rows are found by their edge characters
    char32_t last = 0;
};

std::vector<CurrencyRow> load_currencies()
{
    std::vector<CurrencyRow> rows;
    for (const TsvRow& row : read_tsv_rows(tables::currencies_tsv())) {
        if (row.size() < 4)
            continue;
        CurrencyRow currency;
        currency.written = row[0];
        for (const CodeWords& words : code_words)
            if (row[1] == words.name)
                currency.code = words.code;
        // A name not found in code_words is not an error: it is itself the spoken form.
        if (currency.code == BgCurrency::none)
            currency.spoken = row[1];
        // Any other value in this column leaves both flags false, and money_readings then never
        // uses the row.
        currency.before = row[2] == "before" || row[2] == "both";
        currency.after = row[2] == "after" || row[2] == "both";
        currency.gender = row[3] == "feminine" ? BgGender::feminine
                          : row[3] == "neuter" ? BgGender::neuter
                                               : BgGender::masculine;
        currency.first = first_code_point(currency.written);
        currency.last = last_code_point(currency.written);
        rows.push_back(std::move(currency));
    }
    return rows;
}

const std::vector<CurrencyRow>& currencies()
{
    return built_once<std::vector<CurrencyRow>, load_currencies>();
}

std::vector<char32_t> build_end_chars()
{
    std::vector<char32_t> chars{U'.'};
    const auto& rows = currencies();
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].after)
            chars.push_back(last_code_point(rows[i].written));
    for (std::string_view suffix : {"k", "K", "M", "млн", "млн.", "/h", "/ч", "/час", "/kg"})
        chars.push_back(last_code_point(suffix));
    // is_money_end_char uses a binary search, which needs sorted data, and unique only removes
    // neighbouring duplicates, so the sort has to come first.
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

bool is_money_end_char(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> chars(build_end_chars);
    return std::binary_search(chars.get().begin(), chars.get().end(), c);
}

// The small margin keeps rounding from deciding the comparison. With the bound 1.05 used here,
// costs of 1.04 and 1.05 pass, while 1.08 and 1.1 do not.
bool near(double cost, double bound)
{
    return cost <= bound + 1e-9;
}

// Reads an amount with exactly two characters after a point or comma. In "1.234,50" the point
// leaves six characters and is passed over, and the comma then splits it into "1.234" and "50".
void add_cents_readings(std::string_view amount, const CodeWords& code, double cost, BgReadings& readings)
{
    for (std::size_t at = 0; at < amount.size(); ++at) {
        if (amount[at] != '.' && amount[at] != ',')
            continue;
        const std::string_view whole = amount.substr(0, at);
        const std::string_view rest = amount.substr(at + 1);
        if (rest.size() != 2)
            continue;
        // Only "1" of lev or dollars gets the extra form with the count noun, such as "един лева",
        // next to the regular "един лев".
        const bool colloquial = whole == "1" && (code.code == BgCurrency::lev || code.code == BgCurrency::usd);
        // Zero cents are left unsaid, so "5.00" is read like "5". This must come before
        // bg_cents_words, which gives nothing for "00".
        if (rest == "00") {
            if (auto words = bg_money_words(whole, code.code))
                readings.push_back({std::move(*words), cost});
            if (colloquial)
                readings.push_back({std::string(code.colloquial), cost});
            continue;
        }
        const auto cents = bg_cents_words(rest, code.code == BgCurrency::lev);
        if (!cents)
            continue;
        // For "0.50" the cents alone cost 0.01 less than the form that also speaks the zero, so
        // the shorter reading is the cheaper one.
        if (whole == "0")
            readings.push_back({*cents, cost - 0.01});
        if (auto words = bg_money_words(whole, code.code))
            readings.push_back({*words + " и " + *cents, cost});
        if (colloquial)
            readings.push_back({std::string(code.colloquial) + " и " + *cents, cost});
    }
}

void add_amount_readings(std::string_view amount, const CurrencyRow& row, BgReadings& readings)
{
    if (row.code == BgCurrency::none) {
        auto words = row.gender == BgGender::neuter ? bg_number_words(amount, BgGender::neuter)
                                                     : bg_grouped_number_words(amount, row.gender);
        // The cost of 1.1 lies above the 1.05 bound of plain_money_readings, so currencies without
        // a code are read as simple amounts but not inside ranges, minus sums or prices per unit.
        if (words)
            readings.push_back({*words + " " + row.spoken, 1.1});
        return;
    }
    // The dereference relies on load_currencies, which takes codes only from code_words, so any
    // code other than none is found.
    const CodeWords& code = *words_of(row.code);
    if (auto words = bg_money_words(amount, row.code))
        readings.push_back({std::move(*words), code.cost});
    if (amount == "1" && !code.colloquial.empty())
        readings.push_back({std::string(code.colloquial), code.cost});
    // Cents are read for these three only, since bg_cents_words knows just stotinki and cents.
    if (row.code == BgCurrency::lev || row.code == BgCurrency::eur || row.code == BgCurrency::usd)
        add_cents_readings(amount, code, code.cost, readings);
}

// Bare amounts with two decimals read in euros and in dollars.
void add_decimal_amounts(std::string_view text, BgReadings& readings)
{
    // The empty string stands for a missing sign, so the pairs of prefix and suffix cover "12.00",
    // "€12.00", "12.00 €" and a sign on both sides. A bare "12.00" is read once in euros and once
    // in dollars.
    static constexpr std::array<std::pair<BgCurrency, std::array<std::string_view, 4>>, 2> forms{{
        {BgCurrency::eur, {"", "€", "EUR", "евро"}},
        {BgCurrency::usd, {"", "$", "USD", "щ.д."}},
    }};
    for (const auto& [code, written] : forms) {
        for (std::string_view prefix : written) {
            if (!text.starts_with(prefix))
                continue;
            const std::string_view after_prefix = drop_one_leading_space(text.substr(prefix.size()));
            for (std::string_view suffix : written) {
                if (!after_prefix.ends_with(suffix))
                    continue;
                const std::string_view amount =
                    drop_one_trailing_space(after_prefix.substr(0, after_prefix.size() - suffix.size()));
                for (std::size_t at = 0; at < amount.size(); ++at) {
                    if ((amount[at] != '.' && amount[at] != ',') || amount.size() - at - 1 != 2)
                        continue;
                    const std::string_view whole = amount.substr(0, at);
                    const std::string_view rest = amount.substr(at + 1);
                    // Only two cases add a reading: a zero whole part gives the cents alone at
                    // 1.04, and zero cents give the whole amount at 1.05. "12.50" gets nothing
                    // from this function.
                    if (whole == "0")
                        if (auto cents = bg_cents_words(rest, false))
                            readings.push_back({std::move(*cents), 1.04});
                    if (rest == "00")
                        if (auto words = bg_money_words(whole, code))
                            readings.push_back({std::move(*words), 1.05});
                }
            }
        }
    }
}

BgReadings money_readings(std::string_view text)
{
    BgReadings readings;
    const char32_t first = first_code_point(text);
    const char32_t last = last_code_point(text);
    for (const CurrencyRow& row : currencies()) {
        // A cheap test on the edge characters that drops most rows without a string comparison. It
        // passes when either side fits, so the full written form is still checked for each side
        // below.
        if ((!row.before || row.first != first) && (!row.after || row.last != last))
            continue;
        // The text must be longer than the sign, so that something is left to read as the amount.
        if (row.before && text.size() > row.written.size() && text.starts_with(row.written))
            add_amount_readings(drop_one_leading_space(text.substr(row.written.size())), row, readings);
        if (row.after && text.ends_with(row.written))
            add_amount_readings(drop_one_trailing_space(text.substr(0, text.size() - row.written.size())), row, readings);
    }
    // The decimal forms need a point or comma, so other texts skip the nested loops.
    if (std::any_of(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; }))
        add_decimal_amounts(text, readings);
    return readings;
}

// Sets rest only when it returns true; otherwise the caller's view is left as it was.
bool starts_with_minus(std::string_view text, std::string_view& rest)
{
    for (std::string_view sign : {"-", "\u2212"}) {
        if (text.starts_with(sign)) {
            rest = text.substr(sign.size());
            return true;
        }
    }
    return false;
}

// The readings as cheap as a plain amount, relative to it.
BgReadings plain_money_readings(std::string_view text)
{
    BgReadings plain;
    // Subtracting 1.05 makes an ordinary amount cost 0 and "0.50 лв", read as cents alone, about
    // -0.01. Callers add their own base cost, so the small preferences between readings carry over
    // into the longer phrase.
    for (BgReading& reading : money_readings(text))
        if (near(reading.cost, 1.05))
            plain.push_back({std::move(reading.text), reading.cost - 1.05});
    std::string_view rest;
    // A minus is accepted here only before lev and stotinki amounts. bg_money_reader handles the
    // sign for the other currencies itself.
    if (bg_ends_with_lev_unit(text) && starts_with_minus(text, rest))
        for (const BgReading& reading : money_readings(rest))
            if (near(reading.cost, 1.05))
                plain.push_back({"минус " + reading.text, reading.cost - 1.05});
    return plain;
}

void add_per_unit(std::string_view span, BgReadings& readings)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> units{{
        {"/h", "на час"}, {"/ч", "на час"}, {"/час", "на час"}, {"/kg", "на килограм"}, {"/кг", "на килограм"}}};
    for (const auto& [suffix, words] : units) {
        if (!span.ends_with(suffix))
            continue;
        // For "5 лв/час" the amount is "5 лв" with relative cost 0, so the reading with "на час"
        // costs 0.96.
        const std::string_view amount = drop_one_trailing_space(span.substr(0, span.size() - suffix.size()));
        for (const BgReading& reading : plain_money_readings(amount))
            readings.push_back({reading.text + " " + std::string(words), reading.cost + 0.96});
    }
}

// Needs the currency sign in front: "$5k" becomes the words for 5, then "хиляди" and "долара". The
// scale's gender, not the currency's, picks the number form, as the number counts thousands or
// millions.
void add_scaled(std::string_view span, BgReadings& readings)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> signs{{{"$", "долара"}, {"€", "евро"}}};
    struct Scale {
        std::string_view suffix;
        std::string_view word;
        BgGender gender;
    };
    static constexpr std::array<Scale, 5> scales{{{"k", "хиляди", BgGender::feminine},
                                                  {"K", "хиляди", BgGender::feminine},
                                                  {"M", "милиона", BgGender::masculine},
                                                  {"млн.", "милиона", BgGender::masculine},
                                                  {"млн", "милиона", BgGender::masculine}}};
    for (const auto& [sign, currency] : signs) {
        if (!span.starts_with(sign))
            continue;
        const std::string_view rest = drop_one_leading_space(span.substr(sign.size()));
        for (const Scale& scale : scales) {
            if (!rest.ends_with(scale.suffix))
                continue;
            const std::string_view amount = rest.substr(0, rest.size() - scale.suffix.size());
            if (auto words = bg_grouped_number_words(amount, scale.gender))
                readings.push_back({*words + " " + std::string(scale.word) + " " + std::string(currency), 0.95});
            // Only millions go on to the decimal form.
            if (scale.word != "милиона")
                continue;
            const std::string_view spaced = drop_one_trailing_space(amount);
            const std::size_t point = spaced.find_first_of(".,");
            // Exactly one digit may follow the point or comma. "$2.5M" splits into "2" and "5" and
            // is read as the words for 2, "цяло и", the words for 5, "милиона долара".
            if (point == std::string_view::npos || spaced.size() - point - 1 != 1)
                continue;
            auto whole = bg_grouped_number_words(spaced.substr(0, point), BgGender::masculine);
            auto tenth = whole ? bg_number_words(spaced.substr(point + 1), BgGender::masculine) : std::nullopt;
            if (tenth)
                readings.push_back({*whole + " цяло и " + *tenth + " милиона " + std::string(currency), 0.95});
        }
    }
}

bool only_amount_chars(std::string_view text)
{
    // Works on bytes, so any character outside ASCII makes it false. An empty text gives true.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '.'; });
}

bool euro_sided(std::string_view right)
{
    const auto sided = [right](std::string_view form) { return right.starts_with(form) || right.ends_with(form); };
    // The sizes count UTF-8 bytes: "€" and "EUR" take three and "евро" eight, so each bound just
    // asks for room for the written form.
    return (right.size() > 2 && (sided("€") || sided("EUR"))) || (right.size() > 7 && sided("евро"));
}

void add_money_ranges(std::string_view span, BgReadings& readings)
{
    bg_for_each_dash(span, [&readings](std::string_view before, std::string_view after) {
        const std::string_view left = drop_one_trailing_space(before);
        const std::string_view right = drop_one_leading_space(after);
        // With a dollar sign on both sides the currency is said once, at the end: "$5-$10" becomes
        // the words for 5, "до", the words for 10 and "долара". This needs no reading of the right
        // side, so it stands before the early return.
        if (left.starts_with("$") && right.starts_with("$") && !right.empty()) {
            auto from = bg_grouped_number_words(left.substr(1), BgGender::masculine);
            auto to = from ? bg_grouped_number_words(right.substr(1), BgGender::masculine) : std::nullopt;
            if (to)
                readings.push_back({*from + " до " + *to + " долара", 0.98});
        }
        // Every range below ends in a reading of the right side.
        const BgReadings right_readings = plain_money_readings(right);
        if (right_readings.empty())
            return;
        // Both sides carry a currency or are decimals that can be read alone. The relative costs
        // add up, so two ordinary amounts give 0 + 0.98 + 0.
        for (const BgReading& l : plain_money_readings(left))
            for (const BgReading& r : right_readings)
                readings.push_back({l.text + " до " + r.text, l.cost + 0.98 + r.cost});
        // In "5-10 лв" the left number has no unit of its own. It is read as masculine to agree
        // with "лев", and the unit is heard only after the right side.
        if (bg_ends_with_lev_unit(right))
            if (auto from = bg_grouped_number_words(left, BgGender::masculine))
                for (const BgReading& r : right_readings)
                    readings.push_back({*from + " до " + r.text, r.cost + 0.98});
        // The same idea for euros and bare amounts, but with the left number in the neuter, the
        // gender of "евро".
        if (right.empty() || euro_sided(right) || only_amount_chars(right))
            if (auto from = bg_number_words(left, BgGender::neuter))
                for (const BgReading& r : right_readings)
                    readings.push_back({*from + " до " + r.text, r.cost + 0.98});
    });
}

// A cheap filter ahead of the costly readers. True only means that a money reading is possible,
// while false makes bg_money_readers skip the span, so a new shape in the readers may need a new
// test here.
bool module_applies(std::string_view span)
{
    for (std::string_view mark : {"-", "/", "\u2013", "\u2014", "\u2212"})
        if (span.find(mark) != std::string_view::npos)
            return true;
    if (span.starts_with("$") || span.starts_with("€"))
        for (std::string_view scale : {"K", "M", "k", "млн", "млн."})
            if (span.ends_with(scale))
                return true;
    std::string without_nbsp(span);
    for (std::size_t at; (at = without_nbsp.find("\u00A0")) != std::string::npos;)
        without_nbsp.erase(at, 2);
    if (only_amount_chars(without_nbsp))
        return true;
    const char32_t first = first_code_point(span);
    const char32_t last = last_code_point(span);
    return std::any_of(currencies().begin(), currencies().end(), [first, last](const CurrencyRow& row) {
        return (row.before && row.first == first) || (row.after && row.last == last);
    });
}

} // namespace

std::optional<std::pair<std::string, BgCurrency>> bg_quick_money(std::string_view span)
{
    std::size_t digits = 0;
    while (digits < span.size() && span[digits] >= '0' && span[digits] <= '9')
        ++digits;
    // Takes at most 12 digits and no leading zero, apart from "0" alone. "05 лв" therefore goes to
    // the full readers.
    if (digits == 0 || digits > 12 || (digits > 1 && span[0] == '0'))
        return std::nullopt;
    const std::string_view unit = drop_one_leading_space(span.substr(digits));
    BgCurrency code = BgCurrency::none;
    // The unit must be the whole remainder, so "5 лв" qualifies but "5 лв/час" does not.
    for (std::string_view lev : {"лв", "лв.", "лев", "лева", "BGN"})
        if (unit == lev)
            code = BgCurrency::lev;
    for (std::string_view stot : {"ст", "ст.", "стотинка", "стотинки"})
        if (unit == stot)
            code = BgCurrency::stot;
    const std::string amount(span.substr(0, digits));
    // Making sure now that the number has words keeps a candidate without text from being offered
    // for an amount that cannot be read.
    if (code == BgCurrency::none || !bg_number_words(amount, BgGender::neuter))
        return std::nullopt;
    return std::make_pair(amount, code);
}

std::optional<std::string> bg_money_words(std::string_view amount, BgCurrency currency)
{
    const CodeWords* code = words_of(currency);
    if (code == nullptr)
        return std::nullopt;
    auto words = code->grouped ? bg_grouped_number_words(amount, code->gender) : bg_number_words(amount, code->gender);
    if (!words)
        return std::nullopt;
    // The comparison is with the text "1", so "1" takes the singular and an amount written
    // otherwise, such as "01", the count form.
    return *words + " " + std::string(amount == "1" ? code->one : code->many);
}

std::optional<std::string> bg_cents_words(std::string_view two_digits, bool lev)
{
    if (two_digits.size() != 2 || !is_ascii_digits(two_digits))
        return std::nullopt;
    // Going through an integer drops the leading zero, so "05" is worded as "5". With "00" already
    // refused, the value lies between 1 and 99.
    const int value = (two_digits[0] - '0') * 10 + (two_digits[1] - '0');
    if (value == 0)
        return std::nullopt;
    auto words = bg_grouped_number_words(std::to_string(value), lev ? BgGender::feminine : BgGender::masculine);
    std::string_view unit = lev ? (value == 1 ? "стотинка" : "стотинки") : (value == 1 ? "цент" : "цента");
    return *words + " " + std::string(unit);
}

bool bg_ends_with_lev_unit(std::string_view text)
{
    // Tests the ending only, with no look at what precedes it, so callers combine it with an
    // actual reading of the amount.
    for (std::string_view unit : {"лв.", "лв", "лева", "лев", "BGN", "ст.", "ст", "стотинки", "стотинка"})
        if (text.ends_with(unit))
            return true;
    return false;
}

BgReadings bg_money_reader(std::string_view span)
{
    BgReadings readings = money_readings(span);
    std::string_view rest;
    // The plain readings are relative to 1.05, so an ordinary amount after a minus ends up at a
    // cost of 1.0.
    if (starts_with_minus(span, rest))
        for (const BgReading& reading : plain_money_readings(rest))
            readings.push_back({"минус " + reading.text, reading.cost + 1});
    add_per_unit(span, readings);
    add_scaled(span, readings);
    add_money_ranges(span, readings);
    return readings;
}

bool bg_money_gate(char32_t first, char32_t last, bool money_mark)
{
    // Looks only at the edge characters and the caller's mark, so a span can be refused before any
    // of its text is read.
    return bg_is_money_start(first) && money_mark && (is_ascii_digit(last) || last == U' ' || is_money_end_char(last));
}

void bg_money_readers(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    if (bg_quick_money(span)) {
        // The weight is (1.05 + 1.07) times 1,000,000: the cost of a lev amount plus the offset
        // given to bg_add_readings below. The return means that a quick span gets this one
        // candidate and no others.
        out.push_back({std::string(), end, 2120000, bg_kind::money});
        return;
    }
    if (!module_applies(span))
        return;
    bg_for_each_dash(span, [end, &out](std::string_view before, std::string_view after) {
        const std::string_view left = trim_trailing_spaces(before);
        const std::string_view right = trim_leading_spaces(after);
        if (left.empty() || right.empty())
            return;
        // No range without a reading of its left side: the right one is read only then.
        const BgReadings left_readings = bg_money_reader(left);
        if (left_readings.empty())
            return;
        const BgReadings right_readings = bg_money_reader(right);
        for (const BgReading& l : left_readings)
            for (const BgReading& r : right_readings) {
                // The inserted text closes one token and opens the next, twice, so the two amounts
                // and "до" become separate tokens, unlike the single phrase from add_money_ranges.
                // For "5 лв - 10 лв" the cost is 1.05 + 1.05 + 1.04 = 3.14.
                std::string text = bg_words_token(l.text) + " } tokens { name: \"до\" } tokens { " + bg_words_token(r.text);
                out.push_back({std::move(text), end, weight_from_cost(l.cost + r.cost + 1.04), bg_kind::money_range});
            }
    });
    bg_add_readings(bg_money_reader(span), 1.07, bg_kind::money, end, out);
}

std::optional<std::string> bg_money_render(std::string_view span)
{
    // Parses the span again with the same function that admitted it, so the quick candidates and
    // their words cannot drift apart. Spans outside the quick form give nothing.
    const auto quick = bg_quick_money(span);
    if (!quick)
        return std::nullopt;
    return bg_money_words(quick->first, quick->second);
}

} // namespace tavro::normaliser::bg
