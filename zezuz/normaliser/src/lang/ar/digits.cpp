#include "lang/ar/digits.h"

#include "built_once.h"
#include "lang/ar/module.h"
#include "lang/common/span_white.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::ar {
namespace {

char32_t ascii_of_native(char32_t c)
{
    if (c >= 0x0660 && c <= 0x0669)
        return U'0' + (c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9)
        return U'0' + (c - 0x06F0);
    return c;
}

} // namespace

bool is_ar_minus(char32_t c) { return c == U'-' || c == 0x2212; }

ArSign ar_read_sign(std::span<const char32_t> chars, std::size_t start)
{
    if (start >= chars.size() || !is_ar_minus(chars[start]))
        return {start, false};
    const std::size_t p = start + 1;
    return {p < chars.size() && chars[p] == U' ' ? p + 1 : p, true};
}

bool is_ar_digit(char32_t c)
{
    const char32_t ascii = ascii_of_native(c);
    return ascii >= U'0' && ascii <= U'9';
}

char32_t ar_digit_char(std::span<const char32_t> chars, std::size_t i)
{
    const char32_t c = chars[i];
    if (c == 0x066B || c == 0x066C) {
        const bool between_digits = i > 0 && i + 1 < chars.size() && is_ar_digit(chars[i - 1]) && is_ar_digit(chars[i + 1]);
        if (!between_digits)
            return c;
        return c == 0x066B ? U'.' : U',';
    }
    return ascii_of_native(c);
}

bool reads_as_digit(std::span<const char32_t> chars, std::size_t i)
{
    const char32_t c = ar_digit_char(chars, i);
    return c >= U'0' && c <= U'9';
}

std::uint32_t ar_digit_run_value(std::span<const char32_t> chars, std::size_t first, std::size_t end)
{
    std::uint32_t value = 0;
    for (std::size_t i = first; i < end; ++i)
        value = value * 10 + static_cast<std::uint32_t>(ar_digit_char(chars, i) - U'0');
    return value;
}

std::size_t ar_digit_run_length(std::span<const char32_t> chars, std::size_t p, std::size_t most)
{
    std::size_t length = 0;
    while (length < most && p + length < chars.size() && reads_as_digit(chars, p + length))
        ++length;
    return length;
}

bool is_word_edge(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t e)
{
    return e == chars.size() || is_span_white(chars[e]) || char_set_contains(punctuation, chars[e]);
}

bool has_clear_left(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t s)
{
    return s == 0 || is_span_white(chars[s - 1]) || char_set_contains(punctuation, chars[s - 1]);
}

bool only_order_fields_from(const FieldList& fields, std::size_t index)
{
    for (; index < fields.size(); ++index) {
        const TokenField& field = fields[index];
        const bool flag = field.kind == TokenField::Kind::preserve_order;
        const bool order = field.key == "field_order" && field.kind == TokenField::Kind::text &&
                           to_code_points(field.value).size() == 1;
        if (!flag && !order)
            return false;
    }
    return true;
}

const SpanMatcher& ar_span_matcher()
{
    static const BuiltOnce<SpanMatcher> matcher([] { return span_matcher_new(ar_path_weight); });
    return matcher.get();
}

} // namespace tavro::normaliser::ar
