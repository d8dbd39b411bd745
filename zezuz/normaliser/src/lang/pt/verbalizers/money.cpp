/*
 * Says the fields of a money token and puts "de" between a magnitude word and a currency plural
 * where they meet. spoken chooses the shape from the first key and from which other keys are
 * present, then joins the values in order. with_de works on the finished text, so the rule holds
 * for whichever shape produced it. A missing or leftover field gives no reading.
 */
#include "built_once.h"
#include "lang/pt/tables.h"
#include "lang/pt/verbalizers/verbalizers.h"
#include "text/whitespace.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

// A currency name right after a magnitude word takes "de": "dois milhões
// de reais".
struct PtMoneyDeRule {
    std::vector<std::string> magnitude_words; // each with its trailing space
    // Compared as prefixes of the remaining text, so a plural also matches at the start of a
    // longer word.
    std::vector<std::string> currency_plurals;
};

PtMoneyDeRule build_de_rule()
{
    PtMoneyDeRule rule;
    for (const TsvRow& row : pt_number_magnitude_rows()) {
        if (row.size() < 2)
            continue;
        const std::string_view first = trim_whitespace(row[0]), second = trim_whitespace(row[1]);
        if (first.empty() || second.empty())
            continue;
        const auto space = first.find_last_of(' ');
        // Of the first column only the last word is kept, so "um milhão" gives "milhão "; the
        // second column is taken whole.
        rule.magnitude_words.push_back(std::string(space == std::string_view::npos ? first : first.substr(space + 1)) + " ");
        rule.magnitude_words.push_back(std::string(second) + " ");
    }
    for (const TsvRow& row : pt_currency_plural_rows())
        if (row.size() >= 2 && !trim_whitespace(row[1]).empty())
            rule.currency_plurals.emplace_back(trim_whitespace(row[1]));
    return rule;
}

const PtMoneyDeRule& de_rule()
{
    return built_once<PtMoneyDeRule, build_de_rule>();
}

std::string with_de(const std::string& text)
{
    const PtMoneyDeRule& rule = de_rule();
    std::string out;
    const std::string_view view(text);
    // Tries each byte position as the border between the two words. In "dois milhões reais" the
    // text before "reais" ends with "milhões ", so "de " goes in there. A text that already has
    // "de" is left alone, since what follows the magnitude is then not a plural. An insertion
    // cannot split a UTF-8 character, because the text before it must end in a space.
    for (std::size_t p = 0; p < text.size(); ++p) {
        const std::string_view before = view.substr(0, p), after = view.substr(p);
        const bool magnitude = std::any_of(rule.magnitude_words.begin(), rule.magnitude_words.end(),
                                           [&](const std::string& w) { return before.ends_with(w); });
        if (magnitude && std::any_of(rule.currency_plurals.begin(), rule.currency_plurals.end(),
                                     [&](const std::string& c) { return after.starts_with(c); }))
            out += "de ";
        out += text[p];
    }
    return out;
}

bool has_key(const FieldList& fields, std::string_view key)
{
    // Looks at presence anywhere in the list; the order is checked later by the cursor.
    return std::any_of(fields.begin(), fields.end(), [&](const TokenField& f) { return f.key == key; });
}

std::optional<std::string> spoken(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // Needs a non-empty list, which pt_verbalize_money ensures.
    const std::string& first = fields.front().key;
    const bool decimal_part = has_key(fields, "quantity") || has_key(fields, "fractional_part");
    if (first == "integer_part" && decimal_part && has_key(fields, "currency_min")) {
        const auto whole = pt_next_field(cursor, "integer_part");
        // Each read depends on the one before, so testing the last value covers the whole chain.
        // This shape gives "dez reais e cinquenta centavos".
        const auto major = whole ? pt_next_field(cursor, "currency_maj") : std::nullopt;
        const auto cents = major ? pt_next_field(cursor, "fractional_part") : std::nullopt;
        const auto minor = cents ? pt_next_field(cursor, "currency_min") : std::nullopt;
        // The result of skip_preserve_order counts here, unlike in the time and electronic
        // readers, which ignore it.
        if (!minor || !skip_preserve_order(cursor) || !pt_at_end(cursor))
            return std::nullopt;
        return std::string(*whole) + " " + std::string(*major) + " e " + std::string(*cents) + " " + std::string(*minor);
    }
    if (first == "integer_part" && !decimal_part) {
        const auto whole = pt_next_field(cursor, "integer_part");
        const auto major = whole ? pt_next_field(cursor, "currency_maj") : std::nullopt;
        if (!major || !pt_at_end(cursor))
            return std::nullopt;
        return std::string(*whole) + " " + std::string(*major);
    }
    if (first == "fractional_part") {
        const auto cents = pt_next_field(cursor, "fractional_part");
        const auto minor = cents ? pt_next_field(cursor, "currency_min") : std::nullopt;
        if (!minor || !skip_preserve_order(cursor) || !pt_at_end(cursor))
            return std::nullopt;
        return std::string(*cents) + " " + std::string(*minor);
    }
    // What remains is a decimal amount, perhaps with a sign or a quantity. pt_verbalize_decimal
    // moves the shared cursor past its own fields, which leaves currency_maj as the next one to
    // read.
    const auto amount = pt_verbalize_decimal(cursor);
    const auto major = amount ? pt_next_field(cursor, "currency_maj") : std::nullopt;
    if (!major || !pt_at_end(cursor))
        return std::nullopt;
    return *amount + " " + std::string(*major);
}

} // namespace

std::optional<std::string> pt_verbalize_money(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    const auto text = spoken(fields);
    return text ? std::optional(with_de(*text)) : std::nullopt;
}

} // namespace tavro::normaliser::pt
