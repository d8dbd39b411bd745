#pragma once

// Fields of a token's text, as the taggers write them, built by hand.

#include "tag/token_text.h"

#include <string>
#include <utility>

namespace tavro::normaliser::testing {

inline TokenField text_field(std::string key, std::string value = "v")
{
    return {std::move(key), TokenField::Kind::text, std::move(value), {}};
}

inline TokenField nested_field(std::string key, FieldList children)
{
    return {std::move(key), TokenField::Kind::nested, {}, std::move(children)};
}

} // namespace tavro::normaliser::testing
