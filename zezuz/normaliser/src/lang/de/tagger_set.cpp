#include "lang/de/tagger_set.h"

#include "lang/common/span_white.h"
#include "per_thread.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tavro::normaliser::de {
namespace {

// The text this thread tags and where spans that cross its whitespace end;
// the word tagger reads the flags instead of running the other taggers again.
struct DeScanCache {
    std::vector<char32_t> text;
    std::vector<std::uint8_t> span_end_flags;
    // The first whitespace at or after from, kept because positions come in
    // increasing order: a long run without whitespace is walked once.
    std::size_t whitespace_from = 0;
    std::size_t whitespace_at = 0;

    // Forgets the window, so that the next position walks again: a window
    // of [0, 0] held "whitespace at 0" for the text's first position, and
    // every span from there counted as crossing whitespace, so the word
    // tagger started again at each of their ends and walked to the end of
    // the run from each, the square of a long run's length.
    void forget_window()
    {
        whitespace_from = 1;
        whitespace_at = 0;
    }

    std::size_t whitespace_after(Text tagged, std::size_t pos)
    {
        if (pos < whitespace_from || pos > whitespace_at) {
            whitespace_from = pos;
            whitespace_at = pos;
            while (whitespace_at < tagged.size() && !is_span_white(tagged[whitespace_at]))
                ++whitespace_at;
        }
        return whitespace_at;
    }
};

Exclusive<DeScanCache>& scan_cache()
{
    return PerThreadSlot<Exclusive<DeScanCache>>::get();
}

std::int64_t saturate(std::int64_t value)
{
    return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

} // namespace

bool de_is_letter(char32_t c)
{
    return c < 0x80 ? is_ascii_letter(c) : is_alphabetic(c);
}

bool de_text_has(Text text, std::size_t at, std::u32string_view word)
{
    return at <= text.size() && word.size() <= text.size() - at &&
           std::u32string_view(text.data() + at, word.size()) == word;
}

void de_append_text(Text text, std::size_t start, std::size_t end, std::string& out)
{
    for (std::size_t i = start; i < end; ++i)
        append_utf8(out, text[i]);
}

bool de_is_alphanumeric(char32_t c)
{
    return is_alphabetic(c) || is_numeric(c);
}

bool de_is_split_point(Text text, std::size_t pos)
{
    const auto plain = [](char32_t c) { return de_is_alphanumeric(c) && !(c >= '0' && c <= '9'); };
    return !(plain(text[pos]) && plain(text[pos - 1]));
}

std::int32_t de_rank(std::uint32_t end, std::int64_t penalty, std::size_t index)
{
    const auto signed_end = static_cast<std::int64_t>(static_cast<std::int32_t>(end));
    std::int64_t rank = saturate(signed_end * 10000);
    rank = saturate(rank + penalty);
    rank = saturate(rank + static_cast<std::int64_t>(index) * 1000);
    return static_cast<std::int32_t>(rank);
}

std::optional<std::size_t> de_entry_of_rank(std::uint32_t end, std::int32_t rank)
{
    std::int64_t d = static_cast<std::int64_t>(rank) - static_cast<std::int64_t>(end) * 10000;
    d -= de_hyphen_penalty * (d / de_hyphen_penalty);
    const std::int64_t index = d / 1000;
    if (d < -999 || index < 0 || index >= static_cast<std::int64_t>(de_tagger_count))
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

bool de_span_ended_at(std::size_t pos)
{
    const auto cache = scan_cache().borrow();
    if (pos >= cache->span_end_flags.size())
        throw std::logic_error("span end flag beyond the text");
    return cache->span_end_flags[pos] != 0;
}

DeTaggerSet::DeTaggerSet(const std::array<DeTaggerEntry, de_tagger_count>& entries) : entries_(entries)
{
    for (char32_t c = 0; c < 128; ++c)
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].tagger->can_start(c))
                masks_[c] |= static_cast<std::uint16_t>(1u << i);
}

void DeTaggerSet::propose(Text text, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos == 0) {
        const auto cache = scan_cache().borrow();
        if (!std::equal(text.begin(), text.end(), cache->text.begin(), cache->text.end())) {
            cache->text.assign(text.begin(), text.end());
            cache->span_end_flags.assign(text.size() + 1, 0);
            cache->forget_window();
        }
    }
    const char32_t c = text[pos];
    if (is_span_white(c))
        return;
    const bool inside_word = pos > 0 && de_is_alphanumeric(text[pos - 1]) && de_is_letter(c);
    const std::int64_t penalty = (c == '-' && pos > 0 && !is_span_white(text[pos - 1])) ? de_hyphen_penalty : 0;
    const std::uint16_t mask = c < 128 ? masks_[c] : 0xFFFF;

    const std::size_t first = out.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const DeTaggerEntry& entry = entries_[i];
        if ((mask & (1u << i)) == 0 || (inside_word && !entry.inside_words))
            continue;
        if (c >= 128 && !entry.tagger->can_start(c))
            continue;
        const std::size_t before = out.size();
        ReadingSink sink = ReadingSink::collect(out);
        entry.tagger->tag(text, pos, sink);
        for (std::size_t k = before; k < out.size(); ++k)
            out[k].rank = de_rank(out[k].end, entry.hyphen_penalty ? penalty : 0, i);
    }
    if (out.size() == first)
        return;
    const auto cache = scan_cache().borrow();
    const std::size_t w = cache->whitespace_after(text, pos);
    for (std::size_t k = first; k < out.size(); ++k)
        if (out[k].end > w && out[k].end < cache->span_end_flags.size())
            cache->span_end_flags[out[k].end] = 1;
}

void DeTaggerSet::render(Text text, std::size_t start, SpanCandidate& candidate) const
{
    // Every German tagger reports its readings with rank 0; the set ranks
    // them afterwards. The entry the rank names is asked first, then all.
    candidate.text = render_by_rerun(candidate.end, candidate.weight, 0, [&](ReadingSink& sink) {
        if (const auto entry = de_entry_of_rank(candidate.end, candidate.rank))
            entries_[*entry].tagger->tag(text, start, sink);
        for (std::size_t i = 0; i < entries_.size() && !sink.done(); ++i)
            entries_[i].tagger->tag(text, start, sink);
    });
}

} // namespace tavro::normaliser::de
