#include "lang/common/telephone_shapes.h"

#include "lang/common/digit_groups.h"
#include "tag/fields.h"

namespace tavro::normaliser {
namespace {

constexpr std::size_t longest_country_code = 3;

bool phone_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool group_gap(char32_t c)
{
    return c == U' ' || c == U'\u00A0' || c == U'-' || c == U'.';
}

// The end of a run of exactly count digits at pos, or none.
std::optional<std::size_t> digits_end(std::span<const char32_t> chars, std::size_t pos, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (pos + i >= chars.size() || !phone_digit(chars[pos + i]))
            return std::nullopt;
    if (pos + count < chars.size() && phone_digit(chars[pos + count]))
        return std::nullopt;
    return pos + count;
}

} // namespace

TelephoneShapeTagger::TelephoneShapeTagger(const TelephoneShapes& shapes) : words_(shapes)
{
    for (std::string_view written : shapes.shapes) {
        Shape shape;
        const std::size_t colon = written.find(':');
        for (char c : written.substr(0, colon))
            shape.first_digits.push_back(static_cast<char32_t>(c));
        std::size_t size = 0;
        for (char c : written.substr(colon + 1)) {
            if (c == ' ') {
                shape.groups.push_back(size);
                size = 0;
            } else {
                size = size * 10 + static_cast<std::size_t>(c - '0');
            }
        }
        shape.groups.push_back(size);
        shapes_.push_back(std::move(shape));
    }
}

void TelephoneShapeTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                   std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size() || (chars[pos] != U'+' && !phone_digit(chars[pos])))
        return;
    if (pos > 0 && (phone_digit(chars[pos - 1]) || letter_of_spaced_script(chars[pos - 1]) || chars[pos - 1] == U'+'))
        return;
    std::string lead;
    std::size_t national = pos;
    if (chars[pos] == U'+') {
        std::size_t code_end = pos + 1;
        while (code_end < chars.size() && phone_digit(chars[code_end]) && code_end - pos - 1 < longest_country_code)
            ++code_end;
        if (code_end == pos + 1 || code_end >= chars.size() || !group_gap(chars[code_end]))
            return;
        std::string code;
        for (std::size_t i = pos + 1; i < code_end; ++i)
            code.push_back(static_cast<char>(chars[i]));
        lead = std::string(words_.plus_word);
        if (const std::optional<std::string> words =
                words_.country_code_words ? words_.country_code_words(code) : std::nullopt)
            lead += std::string(words_.gap) + *words;
        else
            for (char digit : code)
                lead += std::string(words_.gap) + std::string(words_.digit_words[digit - '0']);
        national = code_end + 1;
    }
    if (national >= chars.size() || !phone_digit(chars[national]))
        return;
    for (const Shape& shape : shapes_) {
        if (shape.first_digits.find(chars[national]) == std::u32string::npos)
            continue;
        std::size_t at = national;
        bool fits = true;
        for (std::size_t g = 0; g < shape.groups.size() && fits; ++g) {
            if (g > 0) {
                if (at >= chars.size() || !group_gap(chars[at])) {
                    fits = false;
                    break;
                }
                ++at;
            }
            const std::optional<std::size_t> end = digits_end(chars, at, shape.groups[g]);
            fits = end.has_value();
            if (fits)
                at = *end;
        }
        // The whole number: no further group after the shape's last.
        if (!fits || (at + 1 < chars.size() && group_gap(chars[at]) && phone_digit(chars[at + 1])))
            continue;
        std::string words = lead;
        for (std::size_t i = national; i < at; ++i) {
            if (!phone_digit(chars[i]))
                continue;
            if (!words.empty())
                words += words_.gap;
            words += words_.digit_words[chars[i] - U'0'];
        }
        if (std::optional<std::string> text = name_field(words))
            out.push_back({std::move(*text), static_cast<std::uint32_t>(at), words_.weight, 0});
    }
}

} // namespace tavro::normaliser
