#pragma once
// The Telugu verbaliser: the token dispatch, the sentence loop with its
// shortcuts, and the class verbalisers. The taggers already wrote spoken
// Telugu into the fields; the verbalisers order and join them.

#include "language.h"
#include "tag/token_text.h"

#include <array>
#include <optional>
#include <string>

namespace tavro::normaliser::te {

std::optional<std::string> te_verbalize_token(const FieldList& fields);
std::optional<std::string> te_verbalize_sentence(const Language& language, const TokenItems& items);

std::optional<std::string> te_verbalize_cardinal(const FieldList& fields);
std::optional<std::string> te_verbalize_decimal(const FieldList& fields);
std::optional<std::string> te_verbalize_fraction(const FieldList& fields);
std::optional<std::string> te_verbalize_measure(const FieldList& fields);
std::optional<std::string> te_verbalize_money(const FieldList& fields);
std::optional<std::string> te_verbalize_date(const FieldList& fields);
std::optional<std::string> te_verbalize_time(const FieldList& fields);
std::optional<std::string> te_verbalize_telephone(const FieldList& fields);
std::optional<std::string> te_verbalize_electronic(const FieldList& fields);
std::optional<std::string> te_verbalize_roman(const FieldList& fields);

// The words of a clock's hours followed by minutes ("పది గంటల ముప్పై
// నిమిషాలు"), shared by the time verbaliser and the sentence shortcut.
std::string te_hours_and_minutes(std::string_view hours, std::string_view minutes);
std::string te_denominator_locative(std::string_view word);


// The optional string fields of the keys, in their order, as the last fields;
// none when one fails or another field follows.
template <std::size_t N>
std::optional<std::array<std::optional<std::string_view>, N>>
te_optional_fields_to_end(FieldCursor& cursor, const std::array<std::string_view, N>& keys)
{
    std::array<std::optional<std::string_view>, N> values;
    for (std::size_t i = 0; i < N; ++i) {
        const OptionalText read = next_optional_text(cursor, keys[i]);
        if (read.failed)
            return std::nullopt;
        values[i] = read.value;
    }
    if (!at_end(cursor))
        return std::nullopt;
    return values;
}

} // namespace tavro::normaliser::te
