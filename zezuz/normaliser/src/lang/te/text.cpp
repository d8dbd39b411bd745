// Code points of Telugu spans: digits of both scripts, whitespace and the
// small UTF-8 walks every reader makes.

#include "lang/te/telugu.h"

#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

namespace tavro::normaliser::te {

// Supplies the character tests, small string trims and token-text builders that the Telugu readers
// share. Digits of both scripts count alike, so a string mixing ASCII and Telugu digits still
// passes as all digits. Token text is assembled by te_token, which calls te_push_field once per
// field, in the order given.
bool proposing()
{
    return reading_mode().propose_only;
}

std::optional<unsigned> te_digit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<unsigned>(c - U'0');
    if (c >= 0x0C66 && c <= 0x0C6F)
        return static_cast<unsigned>(c - 0x0C66);
    return std::nullopt;
}

bool te_is_letter_or_digit(char32_t c)
{
    if (c < 0x80)
        return is_ascii_letter(c) || (c >= U'0' && c <= U'9');
    return is_alphabetic(c) || is_numeric(c);
}

// Byte offsets advance by the decoded length, since a Telugu digit takes three bytes in UTF-8;
// ASCII bytes skip the decoding.
bool te_all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < '0' || byte > '9')
                return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (!te_is_digit(decode_at(text, i, length)))
            return false;
        i += length;
    }
    return true;
}

bool te_is_one(std::string_view text)
{
    return text == "1" || text == "\u0C67";
}

// Removes one character at most: "--5" becomes "-5". The result is a view into the caller's text.
std::string_view te_drop_leading(std::string_view text, char c)
{
    if (!text.empty() && text.front() == c)
        text.remove_prefix(1);
    return text;
}

std::string_view te_drop_trailing(std::string_view text, char c)
{
    if (!text.empty() && text.back() == c)
        text.remove_suffix(1);
    return text;
}

void te_push_field(std::string& out, std::string_view key, std::string_view value)
{
    out += ' ';
    out += key;
    out += ": \"";
    out += value;
    out += '"';
}

// With negative set and one field integer "x" the result is `cardinal { negative: "true" integer:
// "x" }`, so negative precedes the given fields.
std::string te_token(std::string_view name, bool negative,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    std::string out(name);
    out += " {";
    if (negative)
        te_push_field(out, "negative", "true");
    for (const auto& [key, value] : fields)
        te_push_field(out, key, value);
    out += " }";
    return out;
}

} // namespace tavro::normaliser::te
