#pragma once
// The sentence verbaliser of languages that speak their commonest
// single-field items straight from the field and every other item through
// its field orders.

#include "permute.h"
#include "tag/fields.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser {

// The items in order, apart by spaces: an item of one field that direct
// speaks goes as it says (no-break spaces as spaces), any other in the first
// arrangement of its fields that verbalize_token accepts. None when an item
// is no tokens group or has no reading.
template <typename Direct>
std::optional<std::string> verbalize_sentence_direct_first(const TokenItems& items, Direct direct,
                                                           const VerbalizeCheck& verbalize_token)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        if (item.size() != 1 || item[0].key != field_key::tokens || item[0].kind != TokenField::Kind::nested)
            return std::nullopt;
        if (i > 0)
            out += ' ';
        const FieldList& fields = item[0].children;
        if (fields.size() == 1) {
            if (const auto spoken = direct(fields[0])) {
                split_on_nbsp(out, *spoken);
                continue;
            }
        }
        const auto spoken = permute_verbalize(fields, verbalize_token);
        if (!spoken)
            return std::nullopt;
        out += *spoken;
    }
    return out;
}

} // namespace tavro::normaliser
