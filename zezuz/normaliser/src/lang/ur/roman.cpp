/*
 * Reads a Roman numeral that has a context word beside it or an ordinal ending behind it, and
 * later speaks the token made from it. A cheap test on the characters at a position tells whether
 * a reading may start there. The tagger then needs the whole text to fit one of three shapes:
 * context word then numeral, numeral then context word, or numeral with ending and perhaps a
 * context word. Each shape is written as fields in spoken order, and the verbalizer walks the
 * fields in that same order, so a change to one side needs the same change on the other.
 */
#include "lang/ur/roman.h"

#include "built_once.h"
#include "lang/ur/kinds.h"
#include "lang/ur/ordinal.h"
#include "tables/roman_numeral_tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <unordered_map>
#include <vector>

namespace tavro::normaliser::ur {
namespace {

constexpr std::int64_t roman_weight = 1'100'000;
// Lower wins, so an ordinal form listed in the map beats one put together from the numeral's word
// by 100,000.
constexpr std::int64_t ordinal_form_weight = 1'000'000;

// Both members are views into the numbered context map, which therefore has to outlive the index.
struct ContextWord {
    std::string_view written;
    std::string_view spoken;
};
using ContextIndex = std::unordered_map<char32_t, std::vector<ContextWord>>;

// Gives U+0000 for an empty text, which has nothing to decode, so callers can look up the result
// without a test of their own.
char32_t first_char(std::string_view text)
{
    std::size_t length = 0;
    return text.empty() ? U'\0' : decode_at(text, 0, length);
}

ContextIndex build_context_index()
{
    ContextIndex index;
    for (const auto& [written, spoken] : ur_numbered_context_map())
        index[first_char(written)].push_back({written, spoken});
    return index;
}

const ContextIndex& context_index()
{
    return built_once<ContextIndex, build_context_index>();
}

// The view points into the map's own text, and a missing key gives nullopt, not an empty word.
std::optional<std::string_view> lookup(const TextMap& map, std::string_view key)
{
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

// Spaces inside the context word become no-break spaces, so the field's value holds no plain
// space. ur_verbalize_roman turns them back at its end.
std::string key_field(std::string_view spoken)
{
    std::string text = "key_cardinal: \"";
    for (const char c : spoken) {
        if (c == ' ')
            text += "\u00A0";
        else
            text.push_back(c);
    }
    return text + "\"";
}

std::string integer_field_of(std::string_view numeral)
{
    return "integer: \"" + std::string(numeral) + "\"";
}

bool is_separator(char c)
{
    return c == ' ' || c == '-';
}

// Reads "باب IV": a known context word, one space or "-", and then a numeral that fills the rest
// of the text.
void context_first(std::string_view text, std::size_t end, ReadingSink& sink)
{
    const auto rows = context_index().find(first_char(text));
    if (rows == context_index().end())
        return;
    for (const ContextWord& row : rows->second) {
        // The length test comes first and is strict, which keeps the separator lookup one place
        // past the word within the text.
        if (text.size() <= row.written.size() || !text.starts_with(row.written) ||
            !is_separator(text[row.written.size()]))
            continue;
        // The remainder must be a numeral as a whole. In "World War II" a row "World War" leaves
        // "II" and fits, while a row "World" would leave "War II" and be passed over.
        const std::string_view numeral = text.substr(row.written.size() + 1);
        if (!lookup(ur_roman_numeral_words(), numeral))
            continue;
        sink.emit(end, roman_weight, rank_of(UrKind::roman), [&] {
            return "preserve_order: true " + key_field(row.spoken) + " " + integer_field_of(numeral);
        });
    }
}

// Reads "IIویں" and "IIویں صدی". The numeral must already be known to the numeral map, because its
// lookup is dereferenced below without a test.
void ordinal_after(std::string_view numeral, std::string_view rest, std::size_t end, ReadingSink& sink)
{
    for (const std::u32string_view ending : ur_ordinal_suffixes) {
        std::string suffix;
        for (const char32_t c : ending)
            append_utf8(suffix, c);
        if (!rest.starts_with(suffix))
            continue;
        std::optional<std::string_view> key;
        // Nothing may follow the ending except one space and a context word that fills the rest. A
        // "-" is not accepted here, unlike beside a plain numeral.
        if (rest.size() > suffix.size()) {
            const std::string_view after = rest.substr(suffix.size());
            if (after[0] != ' ' || !ur_numbered_context_words().contains(after.substr(1)))
                continue;
            // The key is kept as written and is not replaced by the context map's spoken form.
            key = after.substr(1);
        }
        // The map of listed ordinals is keyed by numeral and ending together, for example "IIویں".
        const std::string written = std::string(numeral) + std::string(suffix);
        const auto& forms = ur_roman_ordinal_map();
        const auto form = forms.find(written);
        const bool listed = form != forms.end();
        sink.emit(end, listed ? ordinal_form_weight : roman_weight, rank_of(UrKind::roman), [&] {
            std::string text = "preserve_order: true ";
            // A listed form brings its own ordinal word. Otherwise the numeral's cardinal word
            // gets the ending joined to it without a space.
            if (listed)
                text += integer_field_of(form->second.numeral) + " default_ordinal: \"" +
                        std::string(form->second.ordinal_word) + "\"";
            else
                text += integer_field_of(numeral) + " default_ordinal: \"" +
                        std::string(*lookup(ur_roman_numeral_words(), numeral)) + std::string(suffix) + "\"";
            if (key)
                text += " " + key_field(*key);
            return text;
        });
    }
}

} // namespace

// pos must be inside chars. A true result is just a hint, since for a numeral's letter nothing
// after it is looked at.
bool ur_roman_may_start_at(std::span<const char32_t> chars, std::size_t pos)
{
    const char32_t c = chars[pos];
    if (c == U'C' || c == U'I' || c == U'L' || c == U'V' || c == U'X')
        return true;
    const auto rows = context_index().find(c);
    if (rows == context_index().end())
        return false;
    std::string ahead;
    std::size_t next = pos;
    // The text ahead is encoded bit by bit and shared by all rows of the list. It grows until it
    // is at least one byte longer than the current row, so that the separator can be seen, and it
    // never needs to shrink for a shorter row.
    for (const ContextWord& row : rows->second) {
        while (next < chars.size() && ahead.size() <= row.written.size())
            append_utf8(ahead, chars[next++]);
        if (ahead.size() > row.written.size() && ahead.starts_with(row.written) &&
            is_separator(ahead[row.written.size()]))
            return true;
    }
    return false;
}

void ur_roman_tagger(std::string_view text, std::size_t end, ReadingSink& sink)
{
    context_first(text, end, sink);
    std::size_t capitals = 0;
    // The numeral is the full run of capitals. In "World" the run is "W", and the lookup then
    // decides whether that is a numeral.
    while (capitals < text.size() && text[capitals] >= 'A' && text[capitals] <= 'Z')
        ++capitals;
    const std::string_view numeral = text.substr(0, capitals);
    if (numeral.empty() || !lookup(ur_roman_numeral_words(), numeral))
        return;
    const std::string_view rest = text.substr(capitals);
    // For "IV-Chapter" the rest is "-Chapter", and "Chapter" must be a key of the context map as a
    // whole.
    if (!rest.empty() && is_separator(rest[0])) {
        if (const auto spoken = lookup(ur_numbered_context_map(), rest.substr(1)))
            sink.emit(end, roman_weight, rank_of(UrKind::roman), [&] {
                return "preserve_order: true " + integer_field_of(numeral) + " " + key_field(*spoken);
            });
    }
    // A numeral with nothing after it gets no reading, since an empty rest starts with neither
    // ending.
    ordinal_after(numeral, rest, end, sink);
}

// Gives nullopt for a missing field, an unknown numeral or a field left over.
std::optional<std::string> ur_verbalize_roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // The preserve_order flag may stand before or after the other fields, so it is skipped at both
    // places.
    const auto skip_flag = [&] {
        if (cursor.index < fields.size() && fields[cursor.index].kind == TokenField::Kind::preserve_order)
            ++cursor.index;
    };
    const auto numeral_words = [](std::string_view numeral) { return lookup(ur_roman_numeral_words(), numeral); };
    skip_flag();
    std::string out;
    if (cursor.index < fields.size() && fields[cursor.index].key == "key_cardinal") {
        const auto key = next_string_field(cursor, "key_cardinal");
        const auto numeral = next_string_field(cursor, field_key::integer);
        // The integer field still holds the Roman letters, and their words are looked up now.
        const auto words = numeral ? numeral_words(*numeral) : std::nullopt;
        if (!key || !words)
            return std::nullopt;
        out = std::string(*key) + " " + std::string(*words);
    } else {
        const auto numeral = next_string_field(cursor, field_key::integer);
        if (!numeral)
            return std::nullopt;
        if (cursor.index < fields.size() && fields[cursor.index].key == "default_ordinal") {
            const auto ordinal = next_string_field(cursor, "default_ordinal");
            if (!ordinal)
                return std::nullopt;
            // The ordinal field already holds spoken words, so the numeral that was read before it
            // is not looked up in this branch.
            out = *ordinal;
            const OptionalFieldValue key = next_optional_string_field(cursor, "key_cardinal");
            // A missing context word is fine here, but a malformed one rejects the token.
            if (key.outcome == OptionalField::error)
                return std::nullopt;
            if (key.outcome == OptionalField::present)
                out += " " + std::string(key.value);
        } else {
            const auto key = next_string_field(cursor, "key_cardinal");
            const auto words = numeral_words(*numeral);
            if (!key || !words)
                return std::nullopt;
            out = std::string(*words) + " " + std::string(*key);
        }
    }
    skip_flag();
    // Any field not consumed means a shape this function does not know, so nothing is spoken
    // instead of a part.
    if (cursor.index != fields.size())
        return std::nullopt;
    return nbsp_to_space(out);
}

} // namespace tavro::normaliser::ur
