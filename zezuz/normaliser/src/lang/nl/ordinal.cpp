/*
 * Builds Dutch ordinal words and matches written ordinals to them. nl_ordinal_words covers the
 * last three digits, and the larger forms put thousands or millions in front of its result.
 * nl_ordinal_step cuts off a suffix, lets nl_spell_ordinal decide whether the rest is acceptable,
 * and only then collects the variants from nl_ordinal_number_readings, so those two must cover the
 * same values.
 */
#include "lang/nl/ordinal.h"

#include "lang/nl/cardinal.h"
#include "lang/nl/lexical.h"
#include "lang/nl/tables.h"
#include "text/ascii_chars.h"

#include <array>
#include <utility>

namespace tavro::normaliser::nl {
namespace {

// Written suffixes with their penalties, tried in this order.
constexpr std::array<std::pair<std::string_view, double>, 4> ordinal_suffixes{{
    {"ste", 1.0}, {"de", 1.0}, {"e", 1.0}, {".", 1.05},
}};

std::string cardinal_of(std::uint64_t value)
{
    return *nl_spell_cardinal(std::to_string(value));
}

// "duizendste" or "duizend <ordinal>" after the words of the thousands.
std::string thousands_ordinal(std::string lead, std::uint64_t rest)
{
    // Zero has no ordinal, so it must be handled before the dereference below. An empty lead gives
    // "duizendste" for 1000 and "duizend eerste" for 1001.
    if (rest == 0)
        return lead + "duizendste";
    return lead + "duizend " + *nl_ordinal_words(static_cast<std::uint32_t>(rest));
}

} // namespace

std::optional<std::string> nl_ordinal_words(std::uint32_t value)
{
    if (value == 0)
        return std::nullopt;
    if (value <= 19)
        return std::string(nl_small_ordinal_word(value));
    if (value <= 99)
        return cardinal_of(value) + "ste";
    // From 100 to 199 no "een" is spoken: 101 is "honderd" plus "eerste", while 321 is
    // "driehonderd" plus "eenentwintigste".
    std::string prefix = value <= 199 ? std::string("honderd") : cardinal_of(value / 100) + "honderd";
    if (value % 100 == 0)
        return prefix + "ste";
    return prefix + *nl_ordinal_words(value % 100);
}

std::optional<std::string> nl_spell_ordinal(std::string_view digits)
{
    if (digits.empty() || digits.size() > 9 || !is_ascii_digits(digits) || digits[0] == '0')
        return std::nullopt;
    const std::uint64_t value = *digits_value(digits);
    if (value <= 999)
        return nl_ordinal_words(static_cast<std::uint32_t>(value));
    if (value <= 999999) {
        const std::uint64_t thousands = value / 1000;
        return thousands_ordinal(thousands == 1 ? std::string() : cardinal_of(thousands), value % 1000);
    }
    // 2000000 passes as "twee miljoenste"; 1500000 has no ordinal here.
    if (value % 1000000 != 0)
        return std::nullopt;
    if (value == 1000000)
        return std::string("miljoenste");
    return cardinal_of(value / 1000000) + " miljoenste";
}

Readings nl_ordinal_number_readings(std::uint64_t value)
{
    Readings out;
    if (value < 1000) {
        if (auto words = nl_ordinal_words(static_cast<std::uint32_t>(value)))
            out.push_back({std::move(*words), 0.0});
        return out;
    }
    if (value <= 999999) {
        const std::uint64_t thousands = value / 1000;
        const std::uint64_t rest = value % 1000;
        // The form without a number in front comes first for 1000 to 1999; the loop then adds the
        // variants that do speak the one.
        if (thousands == 1)
            out.push_back({thousands_ordinal(std::string(), rest), 0.0});
        for (const Reading& c : nl_cardinal_readings(std::to_string(thousands)))
            out.push_back({thousands_ordinal(c.text, rest), c.penalty});
        return out;
    }
    if (value == 1000000)
        out.push_back({"miljoenste", 0.0});
    // The division drops any remainder, so the value must be an exact number of millions, as
    // nl_spell_ordinal ensures.
    for (const Reading& c : nl_cardinal_readings(std::to_string(value / 1000000)))
        out.push_back({c.text + " miljoenste", c.penalty});
    return out;
}

Readings nl_ordinal_step(std::string_view text)
{
    Readings out = nl_lexical_readings(text, true);
    for (const auto& [suffix, suffix_penalty] : ordinal_suffixes) {
        if (!text.ends_with(suffix))
            continue;
        const std::string_view number = text.substr(0, text.size() - suffix.size());
        // "21ste" ends in both "ste" and "e", but cutting only "e" leaves "21st", which is refused
        // here, so a text is read under one suffix at most.
        if (!nl_spell_ordinal(number))
            continue;
        for (Reading& r : nl_ordinal_number_readings(*digits_value(number)))
            out.push_back({std::move(r.text), r.penalty + suffix_penalty});
    }
    return out;
}

} // namespace tavro::normaliser::nl
