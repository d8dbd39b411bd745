#include "tag/token_text.h"

#include <zezuz_utf8/utf8.h>

#include <stdexcept>

namespace tavro::normaliser {
namespace {

constexpr std::string_view preserve_order_key = "preserve_order";

// Reading position over the bytes of token text. Only ASCII has meaning, so
// advancing moves past one whole UTF-8 character.
class TokenCursor {
public:
    explicit TokenCursor(std::string_view text) : text_(text) {}

    bool has() const { return pos_ < text_.size(); }
    char current() const { return text_[pos_]; }
    std::size_t position() const { return pos_; }
    std::string_view slice(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }
    std::string_view text() const { return text_; }

    void advance()
    {
        // Token text is mostly ASCII, which needs no decoding.
        pos_ += static_cast<unsigned char>(text_[pos_]) < 0x80 ? 1 : zezuz::utf8::read_at(text_, pos_).length;
    }
    void move_to(std::size_t pos) { pos_ = pos; }
    void skip_spaces()
    {
        while (has() && current() == ' ')
            advance();
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

enum class Parsed { field, nothing, error };

bool is_key_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_field_space(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// After the opening quote: the value runs to the first '"' followed by a space.
bool read_quoted_value(TokenCursor& cursor, std::string& value)
{
    const std::string_view text = cursor.text();
    std::size_t search = cursor.position();
    for (;;) {
        const std::size_t quote = text.find('"', search);
        if (quote == std::string_view::npos || quote + 1 >= text.size())
            return false;
        if (text[quote + 1] == ' ') {
            value = std::string(cursor.slice(cursor.position(), quote));
            cursor.move_to(quote);
            return true;
        }
        search = quote + 1;
    }
}

Parsed parse_field(TokenCursor& cursor, TokenField& field)
{
    if (!cursor.has() || is_field_space(cursor.current()))
        return Parsed::error;
    const std::size_t key_start = cursor.position();
    while (cursor.has() && is_key_char(cursor.current()))
        cursor.advance();
    if (cursor.position() == key_start)
        return Parsed::nothing;
    if (!cursor.has())
        return Parsed::error;
    field = TokenField{};
    field.key = std::string(cursor.slice(key_start, cursor.position()));
    cursor.skip_spaces();
    if (!cursor.has())
        return Parsed::error;

    if (field.key == preserve_order_key) {
        if (cursor.current() != ':')
            return Parsed::error;
        cursor.advance();
        cursor.skip_spaces();
        for (char expected : std::string_view("true")) {
            if (!cursor.has() || cursor.current() != expected)
                return Parsed::error;
            cursor.advance();
        }
        field.kind = TokenField::Kind::preserve_order;
        return Parsed::field;
    }
    if (cursor.current() == '{') {
        cursor.advance();
        if (!cursor.has())
            return Parsed::error;
        field.kind = TokenField::Kind::nested;
        for (;;) {
            cursor.skip_spaces();
            TokenField child;
            const Parsed parsed = parse_field(cursor, child);
            if (parsed == Parsed::error)
                return Parsed::error;
            if (parsed == Parsed::nothing)
                break;
            bool replaced = false;
            for (TokenField& existing : field.children) {
                if (existing.key == child.key) {
                    child.key = std::move(existing.key);
                    existing = std::move(child);
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                field.children.push_back(std::move(child));
            if (!cursor.has())
                break;
        }
        if (!cursor.has() || cursor.current() != '}')
            return Parsed::error;
        cursor.advance();
        return Parsed::field;
    }
    if (cursor.current() == ':') {
        cursor.advance();
        cursor.skip_spaces();
        if (!cursor.has() || cursor.current() != '"')
            return Parsed::error;
        cursor.advance();
        if (!read_quoted_value(cursor, field.value))
            return Parsed::error;
        cursor.advance(); // the closing quote
        field.kind = field.value.empty() ? TokenField::Kind::empty : TokenField::Kind::text;
        return Parsed::field;
    }
    return Parsed::error;
}

} // namespace

std::optional<TokenItems> parse_token_text(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    TokenCursor cursor(text);
    TokenItems items;
    for (;;) {
        cursor.skip_spaces();
        if (!cursor.has())
            return items;
        TokenField field;
        const Parsed parsed = parse_field(cursor, field);
        if (parsed == Parsed::error)
            return std::nullopt;
        if (parsed == Parsed::nothing)
            return items;
        // Not FieldList{std::move(field)}: a list initialiser copies every
        // string and child of the field.
        items.emplace_back().push_back(std::move(field));
        if (!cursor.has())
            return items;
    }
}

void write_token_fields(const FieldList& fields, std::string& out)
{
    for (const TokenField& field : fields) {
        switch (field.kind) {
        case TokenField::Kind::text:
            out += field.key;
            out += ": \"";
            out += field.value;
            out += "\" ";
            break;
        case TokenField::Kind::nested:
            out += ' ';
            out += field.key;
            out += " { ";
            write_token_fields(field.children, out);
            out += " } ";
            break;
        case TokenField::Kind::preserve_order:
            out += field.key;
            out += ": true ";
            break;
        case TokenField::Kind::empty:
            throw std::logic_error("empty token field reached the writer");
        }
    }
}

void push_quoted_field(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += ": \"";
    out += value;
    out += '"';
}

std::string escape_brackets(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '[' || c == '\\' || c == ']')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::optional<std::string_view> field_string_value(const TokenField& field)
{
    if (field.kind != TokenField::Kind::text || field.value.find('"') != std::string::npos)
        return std::nullopt;
    return std::string_view(field.value);
}

std::optional<std::string_view> next_string_field(FieldCursor& cursor, std::string_view key)
{
    if (cursor.index >= cursor.fields->size())
        return std::nullopt;
    const TokenField& field = (*cursor.fields)[cursor.index];
    if (field.key != key)
        return std::nullopt;
    auto value = field_string_value(field);
    if (value)
        ++cursor.index;
    return value;
}

OptionalFieldValue next_optional_string_field(FieldCursor& cursor, std::string_view key)
{
    if (cursor.index >= cursor.fields->size() || (*cursor.fields)[cursor.index].key != key)
        return {OptionalField::absent, {}};
    auto value = field_string_value((*cursor.fields)[cursor.index]);
    if (!value)
        return {OptionalField::error, {}};
    ++cursor.index;
    return {OptionalField::present, *value};
}

OptionalText next_optional_text(FieldCursor& cursor, std::string_view key)
{
    const OptionalFieldValue read = next_optional_string_field(cursor, key);
    if (read.outcome == OptionalField::error)
        return {true, std::nullopt};
    if (read.outcome == OptionalField::absent)
        return {};
    return {false, read.value};
}

std::optional<std::string_view> next_optional_field(FieldCursor& cursor, std::string_view key, bool& failed)
{
    const OptionalText field = next_optional_text(cursor, key);
    failed |= field.failed;
    return field.value;
}

const FieldList* next_nested_field(FieldCursor& cursor, std::string_view key)
{
    if (cursor.index >= cursor.fields->size())
        return nullptr;
    const TokenField& field = (*cursor.fields)[cursor.index];
    if (field.kind != TokenField::Kind::nested || field.key != key)
        return nullptr;
    ++cursor.index;
    return &field.children;
}

bool skip_preserve_order(FieldCursor& cursor)
{
    if (cursor.index >= cursor.fields->size())
        return false;
    const TokenField& field = (*cursor.fields)[cursor.index];
    if (field.kind != TokenField::Kind::preserve_order || field.key != preserve_order_key)
        return false;
    ++cursor.index;
    return true;
}

} // namespace tavro::normaliser
