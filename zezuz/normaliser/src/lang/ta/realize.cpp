// Writes the token text of a reading the tagger proposed without text: the
// span is read again, every reading of its class is offered under its
// weight, and the one with the weight proposed is written.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/numbers.h"
#include "lang/common/reading_sink.h"
#include "lang/ta/context_words.h"
#include "lang/ta/date_time.h"
#include "lang/ta/number.h"
#include "lang/ta/ordinal.h"
#include "lang/ta/quantity.h"
#include "lang/ta/tables.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"

#include <stdexcept>

namespace tavro::normaliser::ta {
namespace {

// Ends with a space so that it can be put straight before the next field; an empty view stands for
// no sign.
constexpr std::string_view negative_field = "negative: \"true\" ";

// The span was already accepted as this class, so a failed reading means that the tagger and this
// code disagree. That is raised as a logic error, not returned as an empty result.
[[noreturn]] void fault(std::string_view what)
{
    throw std::logic_error("recognized Tamil " + std::string(what));
}

std::string token(std::string_view name, std::string_view fields)
{
    return std::string(name) + " { " + std::string(fields) + " }";
}

// Offers each alternative under weight round((base + score) × 1,000,000) and
// writes the first whose weight is the target.
std::string select(std::string_view name, std::string_view what, double base, std::int64_t target,
                   const std::function<void(const Alternatives&)>& build)
{
    std::optional<std::string> chosen;
    build(Alternatives{[&](std::string_view fields, double score) {
        // Only the first match is kept, so the order in which a builder makes its offers decides
        // between readings of equal weight. With base 1.08 and score 0.001 the weight is
        // 1,081,000.
        if (!chosen && weight_from_cost(base + score) == target)
            chosen = token(name, fields);
    }});
    if (!chosen)
        fault(what);
    return std::move(*chosen);
}

std::string cardinal_token(std::string_view negative, std::string_view body)
{
    std::string words;
    if (!ta_append_number(words, body))
        fault("cardinal");
    return token("cardinal", std::string(negative) + field_text("integer", words));
}

// The whole part is read as a number and the fraction digit by digit. After a minus one space may
// stand before the digits, and it is dropped first.
std::string decimal_token(std::string_view negative, std::string_view body)
{
    if (!negative.empty())
        body = strip_prefix(body, " ");
    const auto split = split_first(body, ".");
    if (!split)
        fault("decimal");
    std::string whole, fraction;
    if (!ta_append_number(whole, split->before))
        fault("decimal integer");
    if (!ta_append_digits(fraction, split->after))
        fault("decimal fraction");
    return token("decimal", std::string(negative) + field_text("integer_part", whole) + " " +
                                field_text("fractional_part", fraction));
}

// An amount written with a fraction sign. The flag tells a bare ½, ¼ or ¾ from a whole number and
// a half, because the two need different unit forms in measure_alternatives.
struct SpecialAmount {
    std::string token;
    bool fraction_word = false;
};

std::optional<SpecialAmount> special_amount(std::string_view a)
{
    if (a == "½")
        return SpecialAmount{token("cardinal", field_text("integer", "அரை")), true};
    if (a == "¼")
        return SpecialAmount{token("cardinal", field_text("integer", "கால்")), true};
    if (a == "¾")
        return SpecialAmount{token("cardinal", field_text("integer", "முக்கால்")), true};
    std::string_view whole;
    if (a.size() >= 3 && a.ends_with("1/2"))
        whole = a.substr(0, a.size() - 3);
    else if (a.size() >= 7 && a.ends_with("௧/௨"))
        whole = a.substr(0, a.size() - 7);
    else if (a.ends_with("½"))
        whole = a.substr(0, a.size() - std::string_view("½").size());
    else
        return std::nullopt;
    whole = strip_suffix(whole, " ");
    // The whole part is a single digit or "10". "2 ½" leaves "2" once the space is stripped, while
    // "12½" is turned down.
    if (whole.empty() || !all_digits(whole) || (code_point_count(whole) != 1 && whole != "10"))
        return std::nullopt;
    const auto value = ta_digits_value(whole);
    // Zero passes the digit test but has no "and a half" form, so it is refused here; the bounds
    // also make the cast to unsigned lossless.
    if (value < 1 || value > 10)
        return std::nullopt;
    return SpecialAmount{token("cardinal", field_text("integer", ta_and_a_half(static_cast<unsigned>(value)))), false};
}

// Tries a decimal or whole number, then a range, then the special amount, and returns the first
// that can be read. The sign is split off only for the plain number; the range is read from the
// text as given.
std::optional<std::string> measure_quantity(std::string_view a, const std::optional<SpecialAmount>& special)
{
    const bool negative = a.starts_with('-');
    const std::string_view sign = negative ? negative_field : std::string_view();
    const std::string_view n = negative ? a.substr(1) : a;
    if (const auto split = split_first(n, ".")) {
        const auto whole = ta_spell_grouped_number(split->before);
        const auto digits = ta_spell_digits(split->after);
        // "5." would have no fraction digits, so no decimal token is made of it and the later
        // forms are tried.
        if (whole && digits && !digits->empty())
            return token("decimal", std::string(sign) + field_text("integer_part", whole->words) + " " +
                                        field_text("fractional_part", *digits));
    } else if (const auto whole = ta_spell_grouped_number(n)) {
        return token("cardinal", std::string(sign) + field_text("integer", ta_adjectival_form(whole->words)));
    }
    if (const auto range = split_range(a)) {
        const auto left = ta_spell_decimal(range->before, false);
        const auto right = ta_spell_decimal(range->after, true);
        if (left && right)
            return token("cardinal", field_text("integer", *left + " முதல் " + *right));
    }
    if (special)
        return special->token;
    return std::nullopt;
}

// Offers one reading for each unit entry that ends the text and whose amount can be read. The
// index is keyed by the last character of the unit, so only entries sharing it are compared.
void measure_alternatives(std::string_view body, const Alternatives& out)
{
    if (body.empty())
        return;
    const auto& index = ta_unit_index();
    const auto it = index.find(last_code_point(body));
    if (it == index.end())
        return;
    for (const UnitEntry& entry : it->second) {
        // The size is checked so that the subtraction below can't wrap around.
        if (entry.written.size() > body.size() || !body.ends_with(entry.written))
            continue;
        const std::string_view a = strip_suffix(body.substr(0, body.size() - entry.written.size()), " ");
        if (a.empty())
            continue;
        const auto special = special_amount(a);
        const bool singular = a == "1" || a == "-1" || a == "௧" || a == "-௧";
        // One and minus one need a singular entry, and so does a bare ½, ¼ or ¾. Everything else,
        // including "2½", needs an entry that is not singular.
        if (singular ? !entry.singular : (special ? entry.singular != special->fraction_word : entry.singular))
            continue;
        // "1990s" is a decade, which date_alternatives reads, so it is not offered as seconds.
        // Four characters that begin with 1 or 2 and end in 0 are held back; "1995s" and "3000s"
        // still count as seconds.
        if (entry.written == "s" && code_point_count(a) == 4) {
            const char32_t first = first_char(a), last = last_code_point(a);
            if (is_digit(last) && digit_of(last) == 0 && is_digit(first) &&
                (digit_of(first) == 1 || digit_of(first) == 2))
                continue;
        }
        const auto quantity = measure_quantity(a, special);
        if (!quantity)
            continue;
        std::string fields;
        if (entry.per_word)
            fields = field_text("morphosyntactic_features", *entry.per_word) + " ";
        fields += *quantity + " " + field_text("units", entry.spoken) + " preserve_order: true";
        // An entry with a per-word costs 0.01 less, so with no penalty its weight under the base
        // 1.08 is 1,070,000 instead of 1,080,000. Changing a score here without the tagger's
        // matching score would leave no reading with the proposed weight.
        out.add(fields, ta_leading_zero_penalty(a) - (entry.per_word ? 0.01 : 0.0));
    }
}

// Offers the readings of an amount with a currency at either end. The entry is tried as a prefix
// first and as a suffix only if that fails, the same way as in ta_is_money_text.
void money_alternatives(std::string_view negative, std::string_view u, const Alternatives& out)
{
    const RateSplit rate = ta_split_rate_suffix(u);
    // Begins with a space because ta_money_fields appends it directly after the last field.
    const std::string rf = rate.phrase ? " " + field_text("morphosyntactic_features", *rate.phrase) : "";
    const std::string_view h = rate.head;
    for (const std::uint32_t i : ta_currency_union(h)) {
        const CurrencyEntry& entry = ta_currency_entries()[i];
        if (entry.written.size() > h.size())
            continue;
        std::string_view a;
        const bool first = h.starts_with(entry.written);
        if (first)
            a = strip_prefix(h.substr(entry.written.size()), " ");
        else if (h.ends_with(entry.written))
            a = strip_suffix(h.substr(0, h.size() - entry.written.size()), " ");
        else
            continue;
        if (!entry.singular) {
            if (const auto scaled = ta_scaled_amount_words(a))
                out.add(ta_money_fields(first, entry.spoken, *scaled, negative, "", rf), -0.002);
            // A leading minus would belong to the first amount alone, so ranges are offered only
            // without one. If the currency leads, its repetition on the right is dropped before
            // the words are made.
            if (negative.empty())
                if (const auto range = split_range(a)) {
                    const std::string_view right =
                        first ? ta_drop_repeated_currency(entry.spoken, range->after) : range->after;
                    const auto l = ta_amount_words(range->before), m = ta_amount_words(right);
                    if (l && m)
                        out.add(ta_money_fields(first, entry.spoken, *l + " முதல் " + *m, negative, "", rf), -0.002);
                }
        }
        const std::size_t dot = a.find('.');
        const std::string_view whole = a.substr(0, dot);
        const auto integer = ta_spell_grouped_number(whole);
        if (!integer)
            continue;
        // A number that can only be read digit by digit costs half a unit more, and this is
        // carried into each of the scores below.
        const double d = integer->digit_by_digit ? 0.5 : 0.0;
        if (entry.singular && whole != "1" && whole != "௧")
            continue;
        const std::string words = ta_adjectival_form(integer->words);
        const std::optional<std::string_view> f =
            dot == std::string_view::npos ? std::nullopt : std::optional(a.substr(dot + 1));
        // A fraction of two zeros may be left unspoken, so "12.00" gets the same reading as "12",
        // at 1,080,000 for an entry that is not singular.
        if (!f || *f == "00" || *f == "௦௦")
            out.add(ta_money_fields(first, entry.spoken, words, negative, "", rf), d - (entry.singular ? 0.002 : 0.0));
        if (!f)
            continue;
        // The digit-by-digit fraction is offered too, even for "00", at 0.001 above the plain
        // score.
        if (const auto digits = ta_spell_digits(*f); digits && !digits->empty())
            out.add(ta_money_fields(first, entry.spoken, words, negative,
                                    " " + field_text("fractional_part", *digits), rf),
                    d + 0.001);
        // Exactly two digits can also be read as the minor currency. For "12.50" with a plural
        // entry this weighs 1,079,000, against 1,081,000 for the digits read singly.
        if (code_point_count(*f) == 2 && all_digits(*f)) {
            const std::string ascii = *ta_ascii_digits(*f);
            const auto cents = ta_spell_grouped_number(ascii);
            const auto minor = ta_minor_currency(entry.spoken);
            // "05" is not read as minor currency because of its leading zero, and neither is a
            // currency for which the table gives no minor one.
            if (cents && ascii[0] != '0' && minor)
                out.add(ta_money_fields(first, entry.spoken, words, negative,
                                        " " + field_text("fractional_part", cents->words), rf) +
                            " " + field_text("currency_min", *minor),
                        d - (entry.singular ? 0.002 : 0.001));
        }
    }
}

// Tries numeric dates, year ranges, decades and then dates written in words. The first three do
// not end the search, so one text can be offered under several forms.
void date_alternatives(std::string_view b, const Alternatives& out)
{
    for (const char c : {'/', '-', '.'}) {
        const std::size_t x = b.find(c);
        const std::size_t y = x == std::string_view::npos ? x : b.find(c, x + 1);
        // Exactly two separators of the same kind are needed, so "1/2-2024" and "1/2/3/4" are
        // skipped.
        if (y == std::string_view::npos || b.find(c, y + 1) != std::string_view::npos)
            continue;
        const std::string_view p1 = b.substr(0, x), p2 = b.substr(x + 1, y - x - 1), p3 = b.substr(y + 1);
        const auto day = ta_spell_day(p1);
        const auto month = ta_month_from_number(p2);
        const auto year = ta_spell_year(p3, true);
        if (day && month && year)
            out.add(field_text("day", *day) + " " + field_text("month", *month) + " " +
                        field_text("year", *year),
                    0.0);
        // The year may come first only with dashes, as in "2024-01-05"; the month is the middle
        // part in both orders and is read once.
        if (c == '-') {
            const auto year1 = ta_spell_year(p1, true);
            const auto day3 = ta_spell_day(p3);
            if (year1 && month && day3)
                out.add(field_text("year", *year1) + " " + field_text("month", *month) + " " +
                            field_text("day", *day3),
                        0.0);
        }
    }
    for (std::string_view sep : {" - ", " \u2013 ", "-", "\u2013"})
        if (const auto split = split_first(b, sep)) {
            const auto l = ta_spell_year(split->before, true), r = ta_spell_year(split->after, true);
            if (l && r)
                out.add(field_text("year", *l + " முதல் " + *r + " வரை"), -0.05);
        }
    for (std::string_view suffix : {"'s", "s", "-கள்", "கள்"}) {
        if (!b.ends_with(suffix))
            continue;
        const std::string_view stem = b.substr(0, b.size() - suffix.size());
        const auto words = ta_spell_year(stem, true);
        const auto ascii = ta_ascii_digits(stem);
        // Only a stem ending in zero is a decade: "1990s" passes and "1995s" does not. The stem is
        // turned into ASCII digits first, so that a Tamil zero counts as well.
        if (!words || !ascii || ascii->empty() || ascii->back() != '0')
            continue;
        // The decade phrase is joined to words that end in the vowel sign ு; other words are
        // written without it.
        out.add(field_text("year", words->ends_with("ு") ? *words + "களின் காலகட்டம்" : *words), -0.05);
    }
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = b.find(' ', start)) != std::string_view::npos; start = at + 1)
        parts.push_back(b.substr(start, at - start));
    parts.push_back(b.substr(start));
    if (parts.size() < 2 || parts.size() > 4)
        return;
    // Two spaces in a row, or one at either end, give an empty part, and then no date in words is
    // offered.
    for (std::string_view part : parts)
        if (part.empty())
            return;
    const auto field = [](std::string_view key, std::string_view value) { return field_text(key, value); };
    if (const auto month = ta_month_name(strip_suffix(parts[1], ","))) {
        if (const auto day = ta_spell_day(parts[0])) {
            if (parts.size() == 2) {
                // A comma after the month is accepted only if a year follows.
                if (!parts[1].ends_with(","))
                    out.add(field("day", *day) + " " + field("month", *month), 0.0);
            } else if (const auto year = ta_spell_year(parts[2], false)) {
                std::string fields = field("day", *day) + " " + field("month", *month) + " " + field("year", *year);
                if (parts.size() == 4) {
                    const auto era = ta_era_name(parts[3]);
                    // A fourth part must be an era. Returning here loses nothing, as the forms
                    // below take three parts at most.
                    if (!era)
                        return;
                    fields += " " + field("era", *era);
                }
                out.add(fields, 0.0);
            }
        }
    }
    if (parts.size() <= 3)
        if (const auto month = ta_month_name(strip_suffix(parts[0], ",")))
            if (const auto year = ta_spell_year(parts[1], false)) {
                std::string fields = field("month", *month) + " " + field("year", *year);
                if (parts.size() == 3) {
                    const auto era = ta_era_name(parts[2]);
                    // The same holds for the third part: the only form left needs exactly two.
                    if (!era)
                        return;
                    fields += " " + field("era", *era);
                }
                out.add(fields, 0.0);
            }
    if (parts.size() == 2)
        if (const auto era = ta_era_name(parts[1]))
            if (const auto year = ta_spell_year(parts[0], false))
                out.add(field("year", *year) + " " + field("era", *era), 0.0);
}

// Each reading of a group is offered under that group's score, so the order of the groups settles
// ties in select.
void context_alternatives(std::string_view b, const Alternatives& out)
{
    for (const ContextGroup& group : ta_context_groups())
        for (const std::string& value : ta_context_readings(b, group))
            out.add(field_text("number_part", value), group.score);
}

} // namespace

// Turns one tagged span into token text. The span must not be empty, since its first character is
// read at once. Fraction, measure, money, date and telephone are chosen by weight and time is
// checked against it, while cardinal, decimal and ordinal have one reading and ignore the weight.
std::string ta_realize(std::span<const char32_t> chars, std::size_t start, std::size_t end, std::int64_t weight,
                       std::int32_t cls)
{
    std::string_view mark_word;
    if (chars[start] == U'~' || chars[start] == U'±') {
        mark_word = chars[start] == U'~' ? "தோராயமாக" : "பிளஸ்\u00A0அல்லது\u00A0மைனஸ்";
        ++start;
        // One space between the mark and the amount belongs to neither and is skipped.
        if (start < end && chars[start] == U' ')
            ++start;
    }
    std::string body;
    for (std::size_t i = start; i < end; ++i)
        append_utf8(body, chars[i]);
    const bool signed_body = body.starts_with('-');
    const std::string_view negative = signed_body ? negative_field : std::string_view();
    // Readers that take the sign as a separate field get this view; the measure, date, telephone
    // and ordinal readers get the whole body, with any minus still in it. Both views point into
    // body, which must not change after this.
    const std::string_view u = signed_body ? std::string_view(body).substr(1) : std::string_view(body);
    // A marked span is proposed 2,000,000 below the weight of its unmarked reading, so that amount
    // is added back before comparing. A money reading of 1,078,000 with a mark arrives as
    // -922,000.
    const std::int64_t shifted = weight + (mark_word.empty() ? 0 : 2'000'000);
    std::string text;
    switch (cls) {
    case cardinal:
        text = cardinal_token(negative, u);
        break;
    case decimal:
        text = decimal_token(negative, u);
        break;
    case fraction:
        text = select("fraction", "fraction", 1.05, shifted,
                      [&](const Alternatives& out) { ta_fraction_alternatives(u, negative, out); });
        break;
    case measure:
        text = select("measure", "measure", 1.08, shifted,
                      [&](const Alternatives& out) { measure_alternatives(body, out); });
        break;
    case money:
        text = select("money", "currency", 1.08, shifted,
                      [&](const Alternatives& out) { money_alternatives(negative, u, out); });
        break;
    case date:
        text = select("date", "date", 1.08, weight, [&](const Alternatives& out) { date_alternatives(body, out); });
        break;
    case time: {
        const auto clock = ta_time_fields(u, true);
        // A clock text has a single reading, so its weight is compared directly instead of going
        // through select.
        if (!clock || weight_from_cost(1.1 + clock->adjustment) != weight)
            fault("clock");
        text = clock->text;
        break;
    }
    case telephone:
        text = select("telephone", "telephone context", 1.1, weight,
                      [&](const Alternatives& out) { context_alternatives(body, out); });
        break;
    case ordinal: {
        const auto n = ta_parse_ordinal_suffix(body);
        if (!n)
            fault("ordinal");
        text = token("ordinal", field_text("integer", ta_ordinal_words(*n)));
        break;
    }
    default:
        // A class without a reader gives an empty string, even if a mark was found.
        return std::string();
    }
    if (mark_word.empty())
        return text;
    // The mark becomes a token of its own: this closes it and opens a second one, leaving the
    // outer opening and closing braces to the caller.
    return ta_name_text(mark_word) + " } tokens { " + text;
}

} // namespace tavro::normaliser::ta
