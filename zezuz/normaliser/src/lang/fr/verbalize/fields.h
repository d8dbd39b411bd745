#pragma once
// Reading the French token fields, whose string values may be empty.

#include "lang/common/empty_field.h"
#include "tag/token_text.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser::fr {

// An optional string field: absent when the next key differs, an error when
// the key matches but holds no quoted value.
inline OptionalFieldValue fr_optional_string_field(FieldCursor& cursor, std::string_view key)
{
    if (cursor.index >= cursor.fields->size() || (*cursor.fields)[cursor.index].key != key)
        return {OptionalField::absent, {}};
    const auto value = next_string_or_empty_field(cursor, key);
    return value ? OptionalFieldValue{OptionalField::present, *value} : OptionalFieldValue{OptionalField::error, {}};
}

// The words of an optional "negative" field, which must say "true": "moins "
// or nothing; none for any other value.
inline std::optional<std::string_view> fr_sign_words(FieldCursor& cursor)
{
    const OptionalFieldValue negative = fr_optional_string_field(cursor, "negative");
    if (negative.outcome == OptionalField::error || (negative.outcome == OptionalField::present && negative.value != "true"))
        return std::nullopt;
    return negative.outcome == OptionalField::present ? "moins " : "";
}

inline bool fr_fields_done(const FieldCursor& cursor)
{
    return cursor.index == cursor.fields->size();
}

} // namespace tavro::normaliser::fr
