// Decimal numbers and numbers with a quantity word.

#include "lang/hu/taggers/decimal.h"

#include "built_once.h"
#include "lang/hu/graph_utils.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/replace.h"

#include <array>

namespace tavro::normaliser::hu {
namespace {

constexpr unsigned most_places = 23;

WordTable build_quantity_words()
{
    FormPairs pairs;
    for (const TsvRow& row : quantity_word_rows()) {
        const std::string& written = row.at(0);
        const std::string& spoken = row.at(1);
        const bool one_word = written == spoken;
        pairs.emplace_back(written, spoken);
        const FormPairs forms = inflect(one_word ? "." : written, spoken, true);
        for (const auto& [w, s] : forms)
            pairs.emplace_back(one_word ? s : w, s);
        if (!one_word || written.find("lli") == std::string::npos)
            continue;
        // "milió" and the like: one "l" fewer, read as the word.
        std::string short_form = written;
        replace_all(short_form, "lli", "li");
        pairs.emplace_back(short_form, written);
        for (const auto& [w, s] : forms) {
            std::string form = s;
            replace_all(form, "lli", "li");
            pairs.emplace_back(form, s);
        }
    }
    // A later row of the same written form replaces an earlier one.
    std::vector<std::pair<std::string, std::string>> last_wins(pairs.rbegin(), pairs.rend());
    return first_wins_table(last_wins);
}

const WordTable& quantity_table()
{
    return built_once<WordTable, build_quantity_words>();
}

std::array<std::string, most_places + 1> build_precision_words()
{
    std::array<std::string, most_places + 1> words;
    for (const TsvRow& row : precision_word_rows())
        words.at(static_cast<std::size_t>(std::stoul(row.at(0)))) = row.at(1);
    return words;
}

} // namespace

std::string_view precision_word(unsigned places)
{
    static const BuiltOnce<std::array<std::string, most_places + 1>> words(build_precision_words);
    return places <= most_places ? std::string_view(words.get()[places]) : std::string_view();
}

void quantity_words(std::span<const char32_t> chars, std::size_t start,
                    const std::function<void(std::size_t end, std::string_view spoken)>& visit)
{
    if (start >= chars.size() || !is_hu_letter(chars[start]))
        return;
    PrefixWalk walk = word_table_prefix_walk(quantity_table(), chars, start);
    while (auto match = word_table_prefix_next(walk))
        visit(start + match->consumed, match->entry->spoken);
}

void decimal_readings(std::span<const char32_t> chars, std::size_t start,
                      const std::function<void(const DecimalReading&)>& visit)
{
    if (start >= chars.size())
        return;
    const bool negative = is_minus(chars[start]);
    const std::size_t s = negative ? start + 1 : start;
    for (const NumberReading& r : read_number(chars, s)) {
        const std::size_t e = r.end;
        if (e - s <= 3 && r.value != 0 && all_digits(chars, s, e) && e < chars.size() && chars[e] == ' ')
            quantity_words(chars, e + 1, [&](std::size_t q, std::string_view word) {
                visit({r.value, false, 0, 0, word, q, 0, 0, negative});
            });
        if (e >= chars.size() || (chars[e] != ',' && chars[e] != '.'))
            continue;
        const char32_t separator = chars[e];
        if (separator == '.' && !all_digits(chars, s, e))
            continue;
        Value all = 0, significant = 0;
        unsigned last_nonzero = 0;
        for (std::size_t t = e + 1; t < chars.size() && is_ascii_digit(chars[t]); ++t) {
            const unsigned k = static_cast<unsigned>(t - e);
            if (k <= most_places)
                all = all * 10 + (chars[t] - '0');
            if (chars[t] != '0' && k <= most_places) {
                last_nonzero = k;
                significant = all;
            } else if (chars[t] != '0') {
                last_nonzero = k;
            }
            if (separator == '.' && k == 3)
                continue;
            if (separator == '.' && r.value <= 24 && k == 2 && chars[e + 1] <= '5')
                continue;
            unsigned precision = 2;
            if (last_nonzero == 0) {
                if (k < 2)
                    continue;
            } else {
                if (last_nonzero > most_places)
                    continue;
                if (last_nonzero > 2 && chars[e + 1] == '0' && chars[e + 2] == '0')
                    continue;
                precision = last_nonzero;
            }
            DecimalReading d{r.value, true, last_nonzero == 0 ? 0 : significant, precision, std::nullopt, t + 1,
                             number_adjustment(r.value) + number_adjustment(significant), separator, negative};
            visit(d);
            if (separator == ',' && t + 1 < chars.size() && chars[t + 1] == ' ')
                quantity_words(chars, t + 2, [&](std::size_t q, std::string_view word) {
                    DecimalReading with = d;
                    with.quantity = word;
                    with.end = q;
                    visit(with);
                });
        }
    }
    if (s < chars.size() && chars[s] == '0') {
        Value u = 0;
        for (std::size_t j = s; j < chars.size() && j < s + 3 && is_ascii_digit(chars[j]); ++j) {
            u = u * 10 + (chars[j] - '0');
            if (j > s && u != 0 && j + 1 < chars.size() && chars[j + 1] == ' ')
                quantity_words(chars, j + 2, [&](std::size_t q, std::string_view word) {
                    visit({u, false, 0, 0, word, q, 0, 0, negative});
                });
        }
    }
}

std::string decimal_fields(const DecimalReading& d)
{
    std::string out = d.negative ? "negative: \"true\" " : "";
    out += "integer_part: \"" + number_words(d.integer) + "\"";
    if (d.has_fraction)
        out += " fractional_part: \"" + number_words(d.fraction) + " " + std::string(precision_word(d.precision)) + "\"";
    if (d.quantity)
        out += " quantity: \"" + std::string(*d.quantity) + "\"";
    return out;
}

void decimal_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    decimal_readings(chars, pos, [&](const DecimalReading& d) {
        sink.emit(d.end, number_weight + d.adjustment, 0,
                  [&] { return "decimal { " + decimal_fields(d) + " preserve_order: true }"; });
    });
}

} // namespace tavro::normaliser::hu
