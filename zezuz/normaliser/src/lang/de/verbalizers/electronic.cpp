/*
 * Speaks an electronic token from its fields, read in order through one cursor. The first field
 * found picks the shape: a domain alone, a username with or without a domain, or a protocol that
 * must have a domain. Domains are cut into table words where that is cheaper, while usernames and
 * protocols are spelled one character at a time. A shape that cannot be spoken leaves the text
 * unset, and the token is then refused at the end.
 */
#include "lang/common/cheapest_spelling.h"
#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/verbalizers/verbalizers.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t spelled_cost = 100;

// Appends without a separator, so callers place the spaces. A character that the symbol table
// lacks is kept as written, and of several entries only the first is used.
void de_spell_char(char32_t c, std::string& out)
{
    if (is_ascii_digit(c)) {
        const char32_t digit[] = {c};
        out += de_digit_words(digit);
        return;
    }
    std::string key;
    append_utf8(key, c);
    WordLookup lookup = word_table_get(de_symbol_table(), key);
    if (const WordTableEntry* entry = lookup.next())
        out += entry->spoken;
    else
        out += key;
}

std::string de_spell_text(std::string_view text)
{
    std::string out;
    for (char32_t c : to_code_points(text)) {
        if (!out.empty())
            out += ' ';
        de_spell_char(c, out);
    }
    return out;
}

// The domain cut into table words, endings and spelled characters at the
// lowest cost: every spelled character costs 100.
std::optional<std::string> de_speak_domain(std::string_view domain)
{
    const CodePoints chars = to_code_points(domain);
    if (chars.empty())
        return std::nullopt;
    return spell_cheapest_cut(chars, {&de_domain_word_table(), &de_domain_suffix_table()}, spelled_cost, de_spell_char);
}

} // namespace

std::optional<DeSpoken> de_verbalize_electronic(const FieldList& children)
{
    FieldCursor cursor{&children};
    std::optional<std::string> text;
    if (const auto domain = next_string_field(cursor, "domain")) {
        text = de_speak_domain(*domain);
    } else if (const auto user = next_string_field(cursor, "username")) {
        const std::string spelled = de_spell_text(*user);
        // A domain that is present but cannot be spoken refuses the token; it does not fall back
        // to the form for a lone username.
        if (const auto user_domain = next_string_field(cursor, "domain")) {
            const auto spoken = de_speak_domain(*user_domain);
            if (spoken)
                text = spelled + " at " + *spoken;
        } else {
            text = "at " + spelled;
        }
    } else if (const auto protocol = next_string_field(cursor, "protocol")) {
        const auto protocol_domain = next_string_field(cursor, "domain");
        if (!protocol_domain)
            return std::nullopt;
        if (const auto spoken = de_speak_domain(*protocol_domain))
            text = de_spell_text(*protocol) + " " + *spoken;
    }
    if (!text || !de_only_flags_left(cursor))
        return std::nullopt;
    // The six bytes include the space, so "a punkt" becomes "a." with no gap before the full stop.
    if (text->ends_with(" punkt"))
        text->replace(text->size() - 6, 6, ".");
    return DeSpoken{nbsp_to_space(*text), 0};
}

} // namespace tavro::normaliser::de
