#include "support/toy_language.h"

#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::testing {
namespace {

bool is_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7);
}

template <class Pred>
std::size_t run_end(std::span<const char32_t> chars, std::size_t pos, Pred pred)
{
    std::size_t end = pos;
    while (end < chars.size() && pred(chars[end]))
        ++end;
    return end;
}

} // namespace

void DigitTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t end = run_end(chars, pos, [](char32_t c) { return c >= '0' && c <= '9'; });
    if (end == pos)
        return;
    std::string text = "cardinal { integer: \"" + to_utf8(chars.subspan(pos, end - pos)) + "\" }";
    out.push_back({std::move(text), static_cast<std::uint32_t>(end), weight_, 0});
}

void WordTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t end = run_end(chars, pos, is_letter);
    if (end == pos)
        return;
    out.push_back({"name: \"" + to_utf8(chars.subspan(pos, end - pos)) + "\"", static_cast<std::uint32_t>(end), 0, 0});
}

ToyLanguage::ToyLanguage(std::string code, std::uint8_t profile, std::int64_t whitespace_weight)
    : Language(std::make_unique<SpanMatcher>(span_matcher_new(1100000))), code_(std::move(code)), profile_(profile),
      whitespace_weight_(whitespace_weight), taggers_{&digits_, &words_}
{
}

std::string spell_digits(std::string_view digits)
{
    static constexpr std::array<std::string_view, 10> names{"zero", "one", "two", "three", "four",
                                                            "five", "six", "seven", "eight", "nine"};
    std::string out;
    for (char d : digits) {
        if (!out.empty())
            out.push_back(' ');
        out += names[d - '0'];
    }
    return out;
}

std::optional<std::string> ToyLanguage::verbalize_token(const FieldList& fields) const
{
    FieldCursor cursor{&fields};
    if (const FieldList* cardinal = next_nested_field(cursor, "cardinal")) {
        FieldCursor inner{cardinal};
        const auto integer = next_string_field(inner, "integer");
        if (!integer || inner.index != cardinal->size() || cursor.index != fields.size())
            return std::nullopt;
        return spell_digits(*integer);
    }
    return verbalize_plain_word(fields);
}

} // namespace tavro::normaliser::testing
