/*
 * Runs a recognition routine twice over the same text: first to append weighted spans, later to
 * find the chosen reading again and write its text. Both passes must scan the same characters with
 * the same base, or the rerun looks for a weight that the reading does not have. The signed pair
 * skips a leading sign in both passes. The token builder and the key matcher are shared helpers
 * for the taggers.
 */
#include "lang/vi/taggers/readings.h"

#include "text/utf8.h"

namespace tavro::normaliser::vi {

void vi_propose_readings(std::vector<SpanCandidate>& out, std::int64_t base, const ViScan& scan)
{
    const std::size_t from = out.size();
    ReadingSink sink = ReadingSink::collect(out);
    scan(sink);
    // Starts at the old size, so candidates that were already in out keep their weights.
    for (std::size_t i = from; i < out.size(); ++i)
        out[i].weight += base;
}

std::string vi_render_reading(const SpanCandidate& candidate, std::int64_t base, const ViScan& scan)
{
    return render_by_rerun(candidate.end, candidate.weight - base, 0, scan);
}

void vi_propose_signed(std::span<const char32_t> chars, std::size_t pos, bool signed_at, ViNumberScan scan,
                       std::vector<SpanCandidate>& out)
{
    if (pos >= chars.size())
        return;
    const std::size_t start = signed_at ? pos + 1 : pos;
    vi_propose_readings(out, vi_tagger_base, [&](ReadingSink& sink) { scan(chars, start, sink); });
}

void vi_render_signed(std::span<const char32_t> chars, std::size_t start, std::string_view token_class,
                      ViNumberScan scan, SpanCandidate& candidate)
{
    if (!candidate.text.empty() || start >= chars.size())
        return;
    // The sign is read back from the text: for "-5" both passes scan from the 5, and only the
    // token records the "-".
    const bool negative = chars[start] == U'-';
    const std::size_t from = negative ? start + 1 : start;
    const std::string fields =
        vi_render_reading(candidate, vi_tagger_base, [&](ReadingSink& sink) { scan(chars, from, sink); });
    candidate.text = vi_token(token_class, fields, negative);
}

std::string vi_token(std::string_view token_class, std::string_view fields, bool negative)
{
    std::string out;
    out.reserve(token_class.size() + fields.size() + 24);
    out += token_class;
    out += " { ";
    if (negative)
        out += "negative: \"true\" ";
    out += fields;
    out += " }";
    return out;
}

std::size_t vi_text_match(std::span<const char32_t> text, std::size_t pos, std::string_view key)
{
    std::size_t at = pos;
    for (std::size_t i = 0; i < key.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(key, i, length);
        if (at >= text.size() || text[at] != c)
            return 0;
        ++at;
        i += length;
    }
    return at - pos;
}

} // namespace tavro::normaliser::vi
