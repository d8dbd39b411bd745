/*
 * Wraps the shared field writers for Dutch and turns a field they refuse into an empty string, so
 * callers always get text back and have no failure to test for.
 */
#include "lang/nl/fields.h"

#include "lang/nl/reading.h"
#include "tag/fields.h"
#include "text/split.h"

namespace tavro::normaliser::nl {

std::string nl_name_field(std::string_view words)
{
    return name_field(words).value_or(std::string());
}

std::string nl_prefixed_tokens(std::optional<std::string_view> prefix, std::string token_text)
{
    if (!prefix)
        return token_text;
    // The first token is left without its opening and the last without its closing, so this text
    // fits only inside a `tokens { ... }` pair.
    return nl_name_field(*prefix) + " } tokens { " + token_text;
}

std::string nl_date_field(std::string_view day, std::string_view month, std::string_view year)
{
    return "date { " + quoted_field(field_key::year, year).value_or(std::string()) + " " +
           quoted_field(field_key::month, month).value_or(std::string()) + " " +
           quoted_field(field_key::day, day).value_or(std::string()) + " }";
}

std::vector<std::string_view> nl_split_word_parts(std::string_view text)
{
    return split_at_any(text, " -./");
}

} // namespace tavro::normaliser::nl
