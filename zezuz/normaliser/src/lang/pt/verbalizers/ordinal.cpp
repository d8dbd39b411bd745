/*
 * Says an ordinal from its "integer" and "morphosyntactic_features" fields: a masculine one passes
 * unchanged, and a feminine one has its words replaced from a table. Another feature value, a
 * missing field or a leftover one gives no reading.
 */
#include "lang/pt/graph_utils.h"
#include "lang/pt/tables.h"
#include "lang/pt/verbalizers/verbalizers.h"

namespace tavro::normaliser::pt {

std::optional<std::string> pt_verbalize_ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto integer = pt_next_field(cursor, "integer");
    const auto features = integer ? pt_next_field(cursor, "morphosyntactic_features") : std::nullopt;
    if (!features || !pt_at_end(cursor))
        return std::nullopt;
    if (*features == "gender_masc")
        return std::string(*integer);
    if (*features == "gender_fem")
        // The "ésimo" row serves every ordinal ending in it.
        return pt_replace_table_words(*integer, pt_feminine_ordinals(), true);
    return std::nullopt;
}

} // namespace tavro::normaliser::pt
