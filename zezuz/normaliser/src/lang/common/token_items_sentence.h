#pragma once
// The sentence verbaliser's walk over its items that most languages share:
// every item is one tokens group, a language's shortcut may speak a token
// itself, and any other token is spoken in the first arrangement of its
// fields that the token verbaliser accepts.

#include "permute.h"
#include "tag/fields.h"
#include "tag/token_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// What a language's shortcut did with one token's fields.
enum class TokenShortcut : std::uint8_t {
    spoken,     // it appended the token's words
    not_spoken, // it left the token, and the output, to the field orders
    no_reading, // the token has no reading, nor has the sentence
};

// The items in order with separator between each two, the output reserved
// at reserve_per_item bytes an item. None when an item is no tokens group,
// when the shortcut finds no reading, or when no arrangement of a token's
// fields is accepted.
template <class Shortcut>
std::optional<std::string> verbalize_token_items(const TokenItems& items, std::string_view separator,
                                                 std::size_t reserve_per_item, Shortcut&& shortcut,
                                                 const VerbalizeCheck& verbalize_token)
{
    std::string out;
    out.reserve(reserve_per_item * items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        if (item.size() != 1 || item[0].key != field_key::tokens || item[0].kind != TokenField::Kind::nested)
            return std::nullopt;
        if (i > 0)
            out += separator;
        const FieldList& fields = item[0].children;
        const TokenShortcut done = shortcut(fields, out);
        if (done == TokenShortcut::spoken)
            continue;
        if (done == TokenShortcut::no_reading)
            return std::nullopt;
        const auto spoken = permute_verbalize(fields, verbalize_token);
        if (!spoken)
            return std::nullopt;
        out += *spoken;
    }
    return out;
}

// The shortcut of languages whose commonest token is one name field: its
// value, no-break spaces as spaces; a name holding a plain space has no
// reading.
inline TokenShortcut speak_single_name(const FieldList& fields, std::string& out)
{
    if (fields.size() != 1 || fields[0].key != field_key::name || fields[0].kind != TokenField::Kind::text)
        return TokenShortcut::not_spoken;
    if (fields[0].value.find(' ') != std::string::npos)
        return TokenShortcut::no_reading;
    split_on_nbsp(out, fields[0].value);
    return TokenShortcut::spoken;
}

} // namespace tavro::normaliser
