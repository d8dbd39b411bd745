/*
 * Replaces listed written forms with their spoken forms. Both passes use the same row search:
 * propose keeps only the end of each match, and render searches again to wrap the spoken cell in a
 * token. All matches weigh the same, so rows with the same written form give equal candidates, and
 * list order matters.
 */
#include "lang/vi/taggers/whitelist.h"

#include "lang/common/reading_sink.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/base.h"

namespace tavro::normaliser::vi {
namespace {

constexpr std::int64_t whitelist_weight = 1'010'000;

// Each row whose written form begins at pos, in list order, with its end.
template <class Each>
void matching_rows(std::span<const char32_t> chars, std::size_t pos, Each&& each)
{
    if (pos >= chars.size())
        return;
    for (const TsvRow* row : vi_whitelist_table().bucket(chars[pos])) {
        // A result of 0 means no match, so a row with an empty written form is never reported.
        if (const std::size_t matched = vi_text_match(chars, pos, (*row)[0]))
            each(*row, pos + matched);
    }
}

} // namespace

void ViWhitelistTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    matching_rows(chars, pos, [&out](const TsvRow&, std::size_t end) {
        out.push_back({std::string(), static_cast<std::uint32_t>(end), whitelist_weight, 0});
    });
}

void ViWhitelistTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        matching_rows(chars, start, [&sink](const TsvRow& row, std::size_t end) {
            sink.emit(end, whitelist_weight, [&row] {
                std::string spoken = row[1];
                std::string text = "whitelist { name: \"";
                for (const char c : spoken) {
                    // Spaces become no-break spaces, written as two UTF-8 bytes. Going byte by
                    // byte is sound because 0x20 never occurs inside a multi-byte character.
                    if (c == ' ')
                        text += "\xC2\xA0";
                    else
                        text.push_back(c);
                }
                return text + "\" }";
            });
        });
    });
}

} // namespace tavro::normaliser::vi
