#include "lang/vi/taggers/cardinal.h"

#include "lang/vi/taggers/readings.h"

namespace tavro::normaliser::vi {

namespace {

// Where the digits of a number at pos begin, after an optional "-".
std::optional<std::size_t> cardinal_digits_start(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size())
        return std::nullopt;
    const std::size_t d = chars[pos] == U'-' ? pos + 1 : pos;
    if (d >= chars.size() || !vi_is_digit(chars[d]))
        return std::nullopt;
    return d;
}

// The "." groups of a number led by 1 to 9.
template <class AtGroup>
void cardinal_walk_groups(std::span<const char32_t> chars, std::size_t d, AtGroup&& at_group)
{
    if (chars[d] != U'0')
        vi_walk_groups(chars, d, at_group);
}

ViReading cardinal_push_token(std::string_view digits, bool negative, std::string& out,
                              ViReading (*read)(std::string_view, std::string&))
{
    out += "cardinal { ";
    if (negative)
        out += "negative: \"true\" ";
    out += "integer: \"";
    const ViReading reading = read(digits, out);
    out += "\" }";
    return reading;
}

} // namespace

ViReading vi_cardinal_token(std::string_view digits, bool negative, std::string& out)
{
    return cardinal_push_token(digits, negative, out, vi_read_cardinal);
}

ViReading vi_cardinal_token_alt(std::string_view digits, bool negative, std::string& out)
{
    return cardinal_push_token(digits, negative, out, vi_read_grouped);
}

void ViCardinalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const auto d = cardinal_digits_start(chars, pos);
    if (!d)
        return;
    cardinal_walk_groups(chars, *d, [&](std::size_t end, std::string_view digits) {
        const ViReading reading = vi_large_cardinal_weight(digits);
        if (reading.valid)
            out.push_back({std::string(), static_cast<std::uint32_t>(end), vi_tagger_base + reading.weight, 0});
        return true;
    });
    ViDigits digits;
    for (std::size_t i = *d; i < chars.size() && vi_is_digit(chars[i]) && digits.push(chars[i]); ++i) {
        const ViReading reading = vi_cardinal_weight(digits.view());
        if (reading.valid)
            out.push_back({std::string(), static_cast<std::uint32_t>(i + 1), vi_tagger_base + reading.weight, 0});
    }
}

void ViCardinalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const auto d = cardinal_digits_start(chars, start);
    if (!d || candidate.end > chars.size() || candidate.end <= *d)
        return;
    const bool negative = *d != start;
    bool grouped = false;
    ViDigits digits;
    for (std::size_t i = *d; i < candidate.end; ++i) {
        if (chars[i] == U'.')
            grouped = true;
        else if (vi_is_digit(chars[i]) && !digits.push(chars[i]))
            return;
    }
    std::string text;
    if (!grouped) {
        if (vi_cardinal_token(digits.view(), negative, text).valid)
            candidate.text = std::move(text);
        return;
    }
    cardinal_walk_groups(chars, *d, [&](std::size_t end, std::string_view group_digits) {
        if (end != candidate.end)
            return end < candidate.end;
        if (vi_cardinal_token_alt(group_digits, negative, text).valid)
            candidate.text = std::move(text);
        return false;
    });
}

const ViCardinalTagger& vi_cardinal_tagger()
{
    static const ViCardinalTagger tagger;
    return tagger;
}

} // namespace tavro::normaliser::vi
