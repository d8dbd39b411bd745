#pragma once
// One routine per reader serves both operations: it reports every reading
// at a position to a ReadingSink, which collects bare spans when proposing
// and builds the text of the chosen one when rendering. The time, date and
// money readers also keep what they propose (reading_cache.h) and write the
// chosen reading from it.

#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/es/reading_cache.h"
#include "text/ascii_chars.h"

#include <span>
#include <string_view>

namespace tavro::normaliser::es {

using Chars = std::span<const char32_t>;

template <class Scan>
void es_propose_with(Scan&& scan, Chars chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    ReadingSink sink = ReadingSink::collect(out);
    scan(chars, pos, sink);
}

template <class Scan>
void es_render_with(Scan&& scan, Chars chars, std::size_t start, SpanCandidate& candidate)
{
    render_by_rerun(candidate, [&](ReadingSink& sink) { scan(chars, start, sink); });
}

// Reports a reading, and keeps it under its key while proposing.
template <class Reading, class Write>
void es_emit_kept(ReadingSink& sink, std::size_t start, std::size_t end, std::int64_t weight, std::int32_t rank,
                  const Reading& reading, Write&& write)
{
    const bool proposing = !sink.wants_text() && !sink.done();
    if (proposing)
        es_text_record<EsReadingList<Reading>>()->record.keep(start, end, weight, rank, reading);
    sink.emit(end, weight, rank, [&] { return write(reading); });
}

// The text of a reading kept under the chosen candidate's key, or none.
template <class Reading, class Write>
std::optional<std::string> es_kept_text(std::size_t start, const SpanCandidate& candidate, Write&& write)
{
    const auto kept = es_text_record<EsReadingList<Reading>>();
    const Reading* reading = kept->record.find(start, candidate.end, candidate.weight, candidate.rank);
    if (reading == nullptr)
        return std::nullopt;
    return write(*reading);
}

// Writes the chosen reading from what was kept; a reading not kept (another
// text began since) is read again.
template <class Reading, class Scan, class Write>
void es_render_kept(Scan&& scan, Write&& write, Chars chars, std::size_t start, SpanCandidate& candidate)
{
    if (auto text = es_kept_text<Reading>(start, candidate, write))
        candidate.text = std::move(*text);
    else
        es_render_with(scan, chars, start, candidate);
}

inline bool es_digit_at(Chars chars, std::size_t i)
{
    return i < chars.size() && is_ascii_digit(chars[i]);
}

inline bool es_is_roman_letter(char32_t c)
{
    static constexpr std::u32string_view letters = U"CDILMVXcdilmvx";
    return letters.find(c) != std::u32string_view::npos;
}

inline std::size_t es_skip_space(Chars chars, std::size_t i)
{
    while (i < chars.size() && is_span_white(chars[i]))
        ++i;
    return i;
}

// Whether the text holds word at pos.
inline bool es_spells(Chars chars, std::size_t pos, std::u32string_view word)
{
    return pos + word.size() <= chars.size() && std::u32string_view(chars.data() + pos, word.size()) == word;
}

// The last run a reader walked, one record per Tag.
template <class Tag>
struct EsRunSeen {
    const char32_t* text = nullptr;
    std::size_t size = 0;
    std::size_t from = 0;
    std::size_t end = 0;
    void clear() { text = nullptr; }
};

// The first position from pos on where in_run(position) fails (or the
// text's end). A reader that looks ahead from every start of a long run of
// digit groups would walk the run again from each of them; the run found is
// remembered, so that a later start inside it costs nothing.
template <class Tag, class InRun>
std::size_t es_run_end(Chars chars, std::size_t pos, InRun&& in_run)
{
    auto seen = es_text_record<EsRunSeen<Tag>>();
    EsRunSeen<Tag>& run = seen->record;
    if (run.text != chars.data() || run.size != chars.size() || pos < run.from || pos > run.end) {
        run = {chars.data(), chars.size(), pos, pos};
        while (run.end < chars.size() && in_run(run.end))
            ++run.end;
    }
    return run.end;
}

} // namespace tavro::normaliser::es
