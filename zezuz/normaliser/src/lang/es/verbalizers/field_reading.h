#pragma once
// Field look-ups that the Spanish verbalisers share.

#include "tag/token_text.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser::es {

// Whether every field from index on only keeps the order.
inline bool es_only_preserve_order_from(const FieldList& fields, std::size_t index)
{
    for (std::size_t i = index; i < fields.size(); ++i)
        if (fields[i].kind != TokenField::Kind::preserve_order)
            return false;
    return true;
}

// The text of the field at index if it has the key; none for another key or
// an empty text.
inline std::optional<std::string_view> es_nonempty_string_at(const FieldList& fields, std::size_t index,
                                                             std::string_view key)
{
    if (index >= fields.size() || fields[index].key != key)
        return std::nullopt;
    const auto value = field_string_value(fields[index]);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

} // namespace tavro::normaliser::es
