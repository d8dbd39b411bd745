#pragma once
// Field shapes: the ordered keys of a class item's children, which each
// Vietnamese class verbaliser compares with the shapes it accepts.

#include "tag/token_text.h"
#include "text/word_table.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace tavro::normaliser::vi {

inline bool vi_is_quoted(const TokenField& field)
{
    return field.kind == TokenField::Kind::text || field.kind == TokenField::Kind::empty;
}

// Whether the fields are exactly these keys, in this order, each a quoted
// value.
inline bool vi_has_shape(std::span<const TokenField> fields, std::initializer_list<std::string_view> keys)
{
    if (fields.size() != keys.size())
        return false;
    std::size_t i = 0;
    for (const std::string_view key : keys) {
        if (fields[i].key != key || !vi_is_quoted(fields[i]))
            return false;
        ++i;
    }
    return true;
}

// A leading negative field: none, a valid one ("true"), or one that makes
// the token unspeakable.
enum class ViSign { none, negative, invalid };

inline ViSign vi_leading_sign(std::span<const TokenField> fields)
{
    if (fields.empty() || fields[0].key != "negative")
        return ViSign::none;
    return vi_is_quoted(fields[0]) && fields[0].value == "true" ? ViSign::negative : ViSign::invalid;
}

inline constexpr std::string_view vi_negative_word = "âm ";

// Whether a row of a word list (written, spoken) has this spoken form.
inline bool vi_has_spoken_form(const std::vector<TsvRow>& rows, std::string_view spoken)
{
    for (const TsvRow& row : rows)
        if (row.size() >= 2 && row[1] == spoken)
            return true;
    return false;
}

} // namespace tavro::normaliser::vi
