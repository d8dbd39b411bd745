#pragma once
// The Russian number speller every Russian reader uses: written numbers
// read with the agreement form the noun after them needs, cardinals in the
// nominative or genitive, masculine or feminine, ordinals in twelve forms,
// ordinals written as digits with an ending, and a number put together with
// a unit's noun.

#include "lang/ru/units.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser::ru {

// The form a number hands to the noun after it.
enum AgreementForm : std::uint8_t { form_one = 0, form_few = 1, form_many = 2, form_genitive_one = 3, form_none = 4 };

struct ParsedNumber {
    std::uint64_t value = 0;
    std::int64_t weight = 0;
    std::uint8_t form = form_none;
    bool ok() const { return form != form_none; }
};

std::uint8_t ru_agreement_form(std::uint64_t value, bool genitive);
// Plain digits (at most twelve, or any run of zeros), or groups of three
// after a head of one to three, split by full stops, no-break spaces or
// spaces (whichever the text holds first in that order).
ParsedNumber ru_read_number(std::string_view text, bool genitive);

std::string ru_cardinal_words(std::uint64_t value, bool feminine, bool genitive);
// The stem of an ordinal and its ending class (0 stressed, 1 hard, 2 soft).
std::pair<std::string, int> ru_ordinal_stem(std::uint64_t value);
// Forms 0 to 11: masculine, feminine, neuter, plural nominative; masculine
// genitive; feminine oblique; masculine dative, instrumental,
// prepositional; plural genitive, instrumental; feminine accusative.
std::string ru_ordinal_words(std::uint64_t value, int form);
// The first part of a compound ordinal: "двух" in "двухтысячный".
std::string ru_ordinal_compound_prefix(std::uint64_t value);
// Digits, a hyphen and a Russian ending ("21-го"): the ordinal in the form
// the ending asks for.
std::optional<std::string> ru_suffixed_ordinal_words(std::string_view text);
// The number words with their last word in the unit's gender, a space and
// the unit's noun for the form.
std::string ru_agree_with_unit(std::string words, int form, const UnitEntry& unit);

} // namespace tavro::normaliser::ru
