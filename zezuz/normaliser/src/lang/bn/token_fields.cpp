/*
 * Builds token text by appending; each field brings its own trailing space, so fields join without
 * a separator and the closing brace still stands apart from the last one.
 */
#include "lang/bn/token_fields.h"

namespace tavro::normaliser::bn {

void bn_add_field(std::string& fields, std::string_view key, std::string_view value)
{
    fields += key;
    fields += ": \"";
    fields += value;
    fields += "\" ";
}

std::string bn_sign_fields(std::optional<std::string_view> sign)
{
    std::string fields;
    if (sign)
        bn_add_field(fields, "negative", *sign);
    return fields;
}

std::string bn_token(std::string_view kind, std::string_view fields)
{
    std::string text(kind);
    text += " { ";
    text += fields;
    text += '}';
    return text;
}

} // namespace tavro::normaliser::bn
