#pragma once
// A string field whose value may be empty: `integer: ""` is the empty text,
// which next_string_field refuses.

#include "tag/token_text.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser {

// The quoted value of the next field, the empty one included, when its key
// is key, and steps over it; none otherwise.
inline std::optional<std::string_view> next_string_or_empty_field(FieldCursor& cursor, std::string_view key)
{
    if (cursor.index >= cursor.fields->size())
        return std::nullopt;
    const TokenField& field = (*cursor.fields)[cursor.index];
    if (field.key != key)
        return std::nullopt;
    if (field.kind == TokenField::Kind::empty) {
        ++cursor.index;
        return std::string_view();
    }
    return next_string_field(cursor, key);
}

} // namespace tavro::normaliser
