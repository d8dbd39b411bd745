/*
 * Sends a token's fields to the verbaliser of its class. A plain word is tried first, then the
 * class table. Measures are spoken here too, because their number is itself a nested class field
 * looked up in the same table. Callers who need the cost use de_verbalize_fields;
 * de_verbalize_token drops it and returns only the text.
 */
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/de/verbalizers/verbalizers.h"

#include <array>
#include <utility>

namespace tavro::normaliser::de {
namespace {

const std::array<TokenClass<DeVerbalizer>, 10> classes{{
    {"cardinal", de_verbalize_cardinal},
    {"ordinal", de_verbalize_ordinal},
    {"decimal", de_verbalize_decimal},
    {"fraction", de_verbalize_fraction},
    {"measure", de_verbalize_measure},
    {"date", de_verbalize_date},
    {"time", de_verbalize_time},
    {"money", de_verbalize_money},
    {"telephone", de_verbalize_telephone},
    {"electronic", de_verbalize_electronic},
}};

// Tries the allowed number classes in table order. The first one present decides, so if its
// verbaliser fails no other class is tried.
std::optional<DeSpoken> measure_number(FieldCursor& cursor, bool fraction_allowed)
{
    for (const auto& [key, verbalizer] : classes) {
        if (key != "cardinal" && key != "decimal" && !(fraction_allowed && key == "fraction"))
            continue;
        if (const FieldList* number = next_nested_field(cursor, key))
            return verbalizer(*number);
    }
    return std::nullopt;
}

} // namespace

std::optional<DeSpoken> de_verbalize_measure(const FieldList& children)
{
    FieldCursor cursor{&children};
    std::optional<DeSpoken> spoken;
    if (const auto units = next_string_field(cursor, "units")) {
        // Units before the number rule out a fraction; it is accepted only when the units follow.
        const auto number = measure_number(cursor, false);
        if (number)
            spoken = DeSpoken{std::string(*units) + " " + number->text, number->cost};
    } else if (const auto number = measure_number(cursor, true)) {
        // The number's cost is carried over, so a fraction keeps its reduction for "ein" inside a
        // measure.
        if (const auto after = next_string_field(cursor, "units"))
            spoken = DeSpoken{number->text + " " + std::string(*after), number->cost};
    }
    if (!spoken || !de_only_flags_left(cursor))
        return std::nullopt;
    // Done here as well because de_verbalize_fields returns this text without replacing no-break
    // spaces.
    spoken->text = nbsp_to_space(spoken->text);
    return spoken;
}

std::optional<DeSpoken> de_verbalize_fields(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return DeSpoken{std::move(*word), 0};
    return verbalize_token_class(fields, classes);
}

std::optional<std::string> de_verbalize_token(const FieldList& fields)
{
    auto spoken = de_verbalize_fields(fields);
    if (!spoken)
        return std::nullopt;
    return nbsp_to_space(spoken->text);
}

} // namespace tavro::normaliser::de
