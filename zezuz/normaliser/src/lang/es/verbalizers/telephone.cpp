#include "lang/es/verbalizers/classes.h"

namespace tavro::normaliser::es {

std::optional<std::string> es_verbalize_telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    std::string out;
    const OptionalFieldValue country = next_optional_string_field(cursor, "country_code");
    if (country.outcome == OptionalField::error)
        return std::nullopt;
    if (country.outcome == OptionalField::present)
        out = std::string(country.value) + " ";
    const auto number = next_string_field(cursor, "number_part");
    if (!number)
        return std::nullopt;
    std::string_view n = *number;
    if (n.size() > 1 && n.back() == ' ')
        n.remove_suffix(1);
    out += n;
    if (cursor.index < fields.size()) {
        const auto extension = next_string_field(cursor, "extension");
        if (!extension)
            return std::nullopt;
        out += " " + std::string(*extension);
    }
    if (cursor.index != fields.size())
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::es
