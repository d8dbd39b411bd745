#include "lang/en/taggers/ordinal.h"

#include "lang/en/number_words.h"
#include "lang/en/taggers/taggers.h"
#include "lang/en/tagging_state.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t ordinal_weight = 1100000;

struct Suffix {
    std::u32string_view text;
    char last_digit; // '0': any digit but 1, 2 and 3, or a teen
};

// The mixed-case forms (St, Nd, tH) are not ordinal suffixes.
constexpr std::array<Suffix, 12> suffixes{{
    {U"st", '1'}, {U"ST", '1'}, {U"\u02E2\u1D57", '1'},
    {U"nd", '2'}, {U"ND", '2'}, {U"\u207F\u1D48", '2'},
    {U"rd", '3'}, {U"RD", '3'}, {U"\u02B3\u1D48", '3'},
    {U"th", '0'}, {U"TH", '0'}, {U"\u1D57\u02B0", '0'},
}};

bool may_start_suffix(char32_t c)
{
    switch (c) {
    case 'N': case 'R': case 'S': case 'T': case 'n': case 'r': case 's': case 't':
    case 0x02B3: case 0x02E2: case 0x1D57: case 0x207F:
        return true;
    default:
        return false;
    }
}

bool stands_at(Chars chars, std::size_t i, std::u32string_view s)
{
    return i <= chars.size() && chars.size() - i >= s.size() && std::equal(s.begin(), s.end(), chars.begin() + i);
}

bool suffix_agrees(char last_digit, char32_t last, std::optional<char32_t> prev)
{
    const bool teen = prev && *prev == '1';
    if (last_digit != '0')
        return last == static_cast<char32_t>(last_digit) && (!prev || (is_ascii_digit(*prev) && !teen));
    return teen || ((!prev || is_ascii_digit(*prev)) && last != '1' && last != '2' && last != '3');
}

std::string ordinal_token_text(const std::string& words)
{
    std::string text = "ordinal { ";
    push_quoted_field(text, "integer", words);
    text += " }";
    return text;
}

} // namespace

void en_match_ordinal(Chars chars, std::size_t s,
                      const std::function<void(std::size_t, std::size_t, const std::string&)>& report)
{
    const std::size_t n = chars.size();
    const std::size_t i = number_run_end(chars, s);
    if (i == s || i == n || !is_ascii_digit(chars[i - 1]) || !may_start_suffix(chars[i]))
        return;
    for (const Suffix& suffix : suffixes) {
        if (!stands_at(chars, i, suffix.text))
            continue;
        const std::optional<char32_t> prev = i - s >= 2 ? std::optional<char32_t>(chars[i - 2]) : std::nullopt;
        if (!suffix_agrees(suffix.last_digit, chars[i - 1], prev))
            continue;
        if (const auto words = en_cardinal_words(ascii_text(chars, s, i)))
            report(i + suffix.text.size(), i, *words);
    }
}

void OrdinalTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_digit(peek(chars, pos)))
        return;
    en_match_ordinal(chars, pos, [&](std::size_t end, std::size_t digits_end, const std::string& words) {
        if (!wanted_end_allows(static_cast<std::uint32_t>(end)) || !en_is_boundary(chars, end))
            return;
        TagPayload payload{ordinal_payload_tag, {}};
        payload.values[0] = static_cast<std::uint32_t>(digits_end);
        propose_logged(out, ordinal_kind, pos, end, ordinal_weight, 0, payload, [&] { return ordinal_token_text(words); });
    });
}

void OrdinalTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    render_from_log(*this, ordinal_kind, ordinal_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        const auto words = en_cardinal_words(ascii_text(chars, start, p.values[0]));
                        if (!words)
                            return std::nullopt;
                        return ordinal_token_text(*words);
                    });
}

} // namespace tavro::normaliser::en
