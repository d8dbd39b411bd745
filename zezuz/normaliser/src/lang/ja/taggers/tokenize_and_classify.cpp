// The sentence walk: a cheapest path over the readings of every class at
// every reached position, compared by cost, then by fewer tokens holding a
// digit, then by the lower sum of class numbers; at a full tie the first
// reading found stays. Classes first report bare ends; text is written only
// for the tokens of the chosen path, by reading them again.

#include "lang/common/reading_sink.h"
#include "lang/ja/taggers/mod.h"
#include "per_thread.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavro::normaliser::ja {
namespace {

constexpr std::uint32_t no_back = std::numeric_limits<std::uint32_t>::max();
// A whitespace run between tokens: no cost, no token.
constexpr std::uint8_t blank_class = 9;
constexpr std::size_t bytes_per_token = 48;

struct JaPathCell {
    bool reached = false;
    std::int64_t cost = 0;
    std::int64_t rank = 0;
    std::uint32_t digit_tokens = 0;
    std::uint32_t back = no_back;
    std::uint32_t alternative = 0;
    std::uint8_t klass = 0;
    std::int64_t weight = 0; // of the chosen reading
    std::int32_t kind = 0;
};

struct JaPathStep {
    std::uint64_t start;
    std::uint64_t end;
    std::uint32_t alternative;
    std::uint8_t klass;
    std::int64_t weight;
    std::int32_t kind;
};

struct JaScratch {
    std::vector<JaPathStep> path;
    std::vector<JaPathCell> cells;
    std::vector<std::uint32_t> digit_prefix;
    std::vector<SpanCandidate> ends;
};

bool counts_as_digit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return true;
    return c >= 0x80 && (c < 0x1C5A || c > 0xA61F) && is_decimal_digit(c);
}

void relax(JaScratch& s, std::size_t p, std::size_t end, std::int64_t weight, std::int32_t kind, std::uint8_t klass,
           std::uint32_t alternative)
{
    const JaPathCell& from = s.cells[p];
    JaPathCell& to = s.cells[end];
    const std::int64_t cost = from.cost + weight;
    const std::uint32_t digits = from.digit_tokens + (s.digit_prefix[end] > s.digit_prefix[p] ? 1 : 0);
    const std::int64_t rank = from.rank + (klass == blank_class ? 0 : klass * 1000 + kind);
    if (to.reached) {
        if (cost != to.cost) {
            if (cost > to.cost)
                return;
        } else if (digits != to.digit_tokens) {
            if (digits > to.digit_tokens)
                return;
        } else if (rank >= to.rank) {
            return;
        }
    }
    to = {true, cost, rank, digits, static_cast<std::uint32_t>(p), alternative, klass, weight, kind};
}

std::size_t blank_run_end(Chars chars, std::size_t p)
{
    while (p < chars.size() && ja_is_blank(chars[p]))
        ++p;
    return p;
}

} // namespace

void tokenize_and_classify(const JaSentenceTagger& tagger, Chars chars, std::vector<SpanCandidate>& out)
{
    const std::size_t n = chars.size();
    if (n == 0 || n >= no_back)
        return;
    auto lease = PerThreadSlot<Exclusive<JaScratch>>::get().borrow();
    JaScratch& s = *lease;
    s.path.clear();
    s.cells.assign(n + 1, JaPathCell{});
    s.cells[0].reached = true;
    s.digit_prefix.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        s.digit_prefix[i + 1] = s.digit_prefix[i] + (counts_as_digit(chars[i]) ? 1 : 0);

    for (std::size_t p = 0; p < n; ++p) {
        if (!s.cells[p].reached)
            continue;
        const char32_t c = chars[p];
        if (ja_is_blank(c))
            relax(s, p, blank_run_end(chars, p), 0, 0, blank_class, 0);
        for (std::size_t k = tagger.is_plain(c) ? ja_word_class : 0; k < ja_classes.size(); ++k) {
            s.ends.clear();
            ReadingSink sink = ReadingSink::collect(s.ends);
            ja_classes[k](tagger, chars, p, sink);
            for (std::size_t i = 0; i < s.ends.size(); ++i) {
                const SpanCandidate& e = s.ends[i];
                if (e.end <= p || e.end > n)
                    continue;
                relax(s, p, e.end, e.weight, e.rank, static_cast<std::uint8_t>(k), static_cast<std::uint32_t>(i));
            }
        }
    }
    if (!s.cells[n].reached)
        return;
    for (std::size_t at = n; at != 0 && s.cells[at].back != no_back;) {
        const JaPathCell& cell = s.cells[at];
        s.path.push_back({cell.back, at, cell.alternative, cell.klass, cell.weight, cell.kind});
        at = cell.back;
    }
    std::reverse(s.path.begin(), s.path.end());

    SpanCandidate candidate{{}, static_cast<std::uint32_t>(n), 0, 0};
    candidate.text.reserve(bytes_per_token * s.path.size());
    bool first = true;
    for (const JaPathStep& step : s.path) {
        candidate.weight += step.weight;
        if (step.klass == blank_class)
            continue;
        if (!first)
            candidate.text += " } tokens { ";
        first = false;
        const std::size_t start = step.start;
        candidate.text += render_by_rerun(static_cast<std::uint32_t>(step.end), step.weight, step.kind,
                                          [&](ReadingSink& sink) { ja_classes[step.klass](tagger, chars, start, sink); });
    }
    s.path.clear();
    if (!first)
        out.push_back(std::move(candidate));
}

} // namespace tavro::normaliser::ja
