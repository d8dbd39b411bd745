// A Vietnamese sentence: its tokens spoken one after another, the most
// frequent shapes written straight from their fields, and the spacing
// around brackets and punctuation mended afterwards.

#include "lang/vi/verbalizers/shape.h"
#include "lang/common/token_items_sentence.h"
#include "lang/vi/verbalizers/verbalizers.h"

#include "permute.h"
#include "tag/fields.h"

namespace tavro::normaliser::vi {
namespace {

bool non_empty(const TokenField& field) { return vi_is_quoted(field) && !field.value.empty(); }

// The class item of a single-child tokens field with exactly these keys,
// each a non-empty quoted value.
const FieldList* class_with(const TokenField& child, std::string_view name,
                            std::initializer_list<std::string_view> keys)
{
    if (child.kind != TokenField::Kind::nested || child.key != name || !vi_has_shape(child.children, keys))
        return nullptr;
    for (const TokenField& f : child.children)
        if (!non_empty(f))
            return nullptr;
    return &child.children;
}

// Writes the text of a single child that has one of the common shapes; the
// text equals what the token verbaliser would give.
bool fast_path(const TokenField& child, std::string& out)
{
    if (child.key == "name" && child.kind == TokenField::Kind::text) {
        // Plain words that the token verbaliser would refuse fall through.
        const std::string& value = child.value;
        if (value.find('"') != std::string::npos)
            return false;
        split_on_nbsp(out, value);
        return true;
    }
    if (const FieldList* f = class_with(child, "time", {"hours", "minutes"})) {
        split_on_nbsp(out, (*f)[0].value);
        out += " giờ";
        if ((*f)[1].value != "không") {
            out += ' ';
            split_on_nbsp(out, (*f)[1].value);
            out += " phút";
        }
        return true;
    }
    if (const FieldList* f = class_with(child, "money", {"integer_part", "currency_maj"})) {
        split_on_nbsp(out, (*f)[0].value);
        out += ' ';
        split_on_nbsp(out, (*f)[1].value);
        return true;
    }
    if (child.kind == TokenField::Kind::nested && child.key == "measure" && child.children.size() == 2) {
        const TokenField& number = child.children[0];
        const TokenField& units = child.children[1];
        if (number.kind == TokenField::Kind::nested && number.key == "cardinal" && units.key == "units" &&
            non_empty(units)) {
            if (const FieldList* n = class_with(number, "cardinal", {"integer"})) {
                split_on_nbsp(out, (*n)[0].value);
                out += ' ';
                split_on_nbsp(out, units.value);
                return true;
            }
        }
        return false;
    }
    if (const FieldList* f = class_with(child, "cardinal", {"integer"})) {
        split_on_nbsp(out, (*f)[0].value);
        return true;
    }
    return false;
}

bool closes(char c)
{
    return c == '!' || c == ')' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?' || c == ']' || c == '}';
}

bool opens(char c) { return c == '(' || c == '[' || c == '{'; }

} // namespace

std::optional<std::string> vi_verbalize_sentence(const Language&, const TokenItems& items)
{
    const auto single_field = [](const FieldList& children, std::string& out) {
        if (children.size() != 1)
            return TokenShortcut::not_spoken;
        if (children[0].key == "name" && vi_is_quoted(children[0]) && children[0].value.empty())
            return TokenShortcut::no_reading;
        return fast_path(children[0], out) ? TokenShortcut::spoken : TokenShortcut::not_spoken;
    };
    return verbalize_token_items(items, " ", 16, single_field, vi_verbalize_fields);
}

std::string vi_postprocess(std::string text)
{
    if (text.size() <= 1)
        return text;
    bool needed = false;
    for (std::size_t i = 0; i + 1 < text.size() && !needed; ++i)
        needed = (text[i] == ' ' && closes(text[i + 1])) || (opens(text[i]) && text[i + 1] == ' ');
    if (!needed)
        return text;
    std::string out;
    out.reserve(text.capacity());
    char previous = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            if (i + 1 < text.size() && closes(text[i + 1]))
                continue;
            if (opens(previous)) {
                // Only the first of several spaces after a bracket goes.
                previous = ' ';
                continue;
            }
        }
        out.push_back(c);
        previous = c;
    }
    return out;
}

} // namespace tavro::normaliser::vi
