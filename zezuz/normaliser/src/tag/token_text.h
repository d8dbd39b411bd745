#pragma once
// Token text: the small format in which taggers describe what they
// recognised, e.g. tokens { cardinal { integer: "12" } }, its parsed fields,
// the writer, and the cursors verbalisers read fields with.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

struct TokenField {
    enum class Kind { text, empty, nested, preserve_order };

    std::string key;
    Kind kind = Kind::text;
    std::string value;                // kind text
    std::vector<TokenField> children; // kind nested

    bool operator==(const TokenField&) const = default;
};

using FieldList = std::vector<TokenField>;
// Each item holds exactly one top-level field (normally `tokens`).
using TokenItems = std::vector<FieldList>;

std::optional<TokenItems> parse_token_text(std::string_view text);
// Appends the token text of fields; a field of kind empty is an internal
// fault (std::logic_error), which callers avoid by checking has_none first.
void write_token_fields(const FieldList& fields, std::string& out);
void push_quoted_field(std::string& out, std::string_view key, std::string_view value);
// A backslash before every '[', '\' and ']'.
std::string escape_brackets(std::string_view text);

std::optional<std::string_view> field_string_value(const TokenField& field);

struct FieldCursor {
    const FieldList* fields;
    std::size_t index = 0;
};

enum class OptionalField { present, absent, error };
struct OptionalFieldValue {
    OptionalField outcome;
    std::string_view value;
};

std::optional<std::string_view> next_string_field(FieldCursor& cursor, std::string_view key);
OptionalFieldValue next_optional_string_field(FieldCursor& cursor, std::string_view key);
const FieldList* next_nested_field(FieldCursor& cursor, std::string_view key);
bool skip_preserve_order(FieldCursor& cursor);
// Whether the cursor has read every field.
inline bool at_end(const FieldCursor& cursor) { return cursor.index == cursor.fields->size(); }
// The same after passing over a closing preserve-order flag.
inline bool at_end_past_preserve_order(FieldCursor& cursor)
{
    skip_preserve_order(cursor);
    return at_end(cursor);
}
// The next field's value when it has the key and a string value; a field of
// the key with any other value sets failed.
std::optional<std::string_view> next_optional_field(FieldCursor& cursor, std::string_view key, bool& failed);
// The same as one result: no value when the next field has another key,
// failed when it has the key and any other value.
struct OptionalText {
    bool failed = false;
    std::optional<std::string_view> value;
};
OptionalText next_optional_text(FieldCursor& cursor, std::string_view key);

} // namespace tavro::normaliser
