/*
 * Turns the fields of an electronic token into spoken Kannada. The key of the first field picks
 * the shape, values_of then demands exactly the keys of that shape, and the texts are spelled
 * character by character. Two spellers share the work: kn_spell_text leaves a run of Latin letters
 * whole, while spell_fragment names each letter and hands other characters to kn_spell_text. One
 * character or field without a reading makes the whole result nullopt, so a caller gets a full
 * reading or none.
 */
#include "lang/kn/graph_utils.h"
#include "lang/kn/tables.h"
#include "lang/kn/verbalize.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <vector>

namespace tavro::normaliser::kn {
namespace {

// The values of exactly the given keys, in order, each a non-empty quoted text.
std::optional<std::vector<std::string_view>> values_of(const FieldList& fields, std::initializer_list<std::string_view> keys)
{
    // The loop reads only the wanted keys, so without this count a surplus field would pass
    // unnoticed.
    if (fields.size() != keys.size())
        return std::nullopt;
    std::vector<std::string_view> values;
    FieldCursor cursor{&fields};
    for (const std::string_view key : keys) {
        const auto value = next_string_field(cursor, key);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<std::string> spell_fragment(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = decode_at(text, i, length);
        std::optional<std::string> part;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            // The table is asked in lower case only: 'B' becomes 66 - 65 + 97 = 98, which is 'b'.
            // Testing c >= 'a' is enough, since the branch admits Latin letters alone.
            const char lower = static_cast<char>(c >= 'a' ? c : c - 'A' + 'a');
            if (const auto name = kn_tsv_lookup(KnTable::letter_words, std::string_view(&lower, 1)))
                part = std::string(*name);
        } else {
            part = kn_spell_text(text.substr(i, length));
        }
        if (!part)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += *part;
    }
    return out;
}

} // namespace

std::optional<std::string> kn_spell_text(std::string_view text)
{
    std::vector<std::string> parts;
    std::string run;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = decode_at(text, i, length);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            run += static_cast<char>(c);
            continue;
        }
        if (!run.empty())
            parts.push_back(std::move(run));
        // A moved-from string has no guaranteed content, so it is emptied before the next run
        // starts.
        run.clear();
        if (const auto digit = kn_digit(c)) {
            parts.emplace_back(kn_digit_word(*digit));
            continue;
        }
        const std::string_view sign = text.substr(i, length);
        // A sign found in both tables takes its symbol word. It is cut by length, since one
        // character may be several bytes.
        auto word = kn_tsv_lookup(KnTable::symbol_words, sign);
        if (!word)
            word = kn_tsv_lookup(KnTable::subscript_digits, sign);
        if (!word)
            return std::nullopt;
        parts.emplace_back(*word);
    }
    // No later character flushes a run that ends the text; without this "a.com" would lose its
    // "com".
    if (!run.empty())
        parts.push_back(std::move(run));
    return join_with_spaces(parts);
}

std::optional<std::string> kn_verbalize_electronic(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    const std::string_view first = fields.front().key;
    if (first == "path" || first == "domain") {
        if (fields.size() == 1) {
            const auto values = values_of(fields, {first});
            return values ? kn_spell_text(values->front()) : std::nullopt;
        }
        return std::nullopt;
    }
    if (first == "username") {
        const auto values = values_of(fields, {"username", "domain"});
        if (!values)
            return std::nullopt;
        const auto user = kn_spell_text((*values)[0]);
        const auto domain = kn_spell_text((*values)[1]);
        if (!user || !domain)
            return std::nullopt;
        return *user + " ಅಟ್ " + *domain;
    }
    if (first == "protocol") {
        const auto values = values_of(fields, {"protocol", "domain"});
        if (!values)
            return std::nullopt;
        // The protocol is looked up whole and never spelled, so one that has no row fails the
        // reading even when its domain could be spoken.
        const auto protocol = kn_tsv_lookup(KnTable::protocol_words, (*values)[0]);
        const auto domain = kn_spell_text((*values)[1]);
        if (!protocol || !domain)
            return std::nullopt;
        return std::string(*protocol) + " " + *domain;
    }
    if (first == "fragment_id") {
        const auto values = values_of(fields, {"fragment_id"});
        return values ? spell_fragment(values->front()) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::kn
