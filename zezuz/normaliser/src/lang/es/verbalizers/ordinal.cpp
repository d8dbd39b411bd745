#include "lang/es/text_edits.h"
#include "lang/es/verbalizers/classes.h"
#include "lang/es/verbalizers/verbalizers.h"
#include "text/replace.h"

namespace tavro::normaliser::es {
namespace {

// Every "o" that ends a word becomes "a", then a final "un" "una".
std::string feminine_ordinal(std::string_view words)
{
    std::string out(words);
    for (std::size_t at = 0; at < out.size(); ++at)
        if (out[at] == 'o' && (at + 1 == out.size() || out[at + 1] == ' '))
            out[at] = 'a';
    return es_feminine_words(out);
}

} // namespace

std::optional<std::string> es_verbalize_ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto integer = next_string_field(cursor, "integer");
    const auto feature = next_string_field(cursor, "morphosyntactic_features");
    if (!integer || !feature || cursor.index != fields.size())
        return std::nullopt;
    if (*feature == "gender_masc")
        return std::string(*integer);
    if (*feature == "gender_fem")
        return feminine_ordinal(*integer);
    if (*feature != "apocope")
        return std::nullopt;
    std::string out(*integer);
    replace_all(out, "tercero", "tercer");
    replace_all(out, "primero", "primer");
    replace_all(out, "undécimo", "decimoprimer");
    return out;
}

} // namespace tavro::normaliser::es
