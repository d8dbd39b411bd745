// The sentence walk: a cheapest path over the readings of every class at
// every reached position, compared by cost, then by fewer tokens holding a
// digit, then by the lower sum of class numbers; at a full tie the first
// reading found stays. Classes first report bare ends; text is written only
// for the tokens of the chosen path, by reading them again.

#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "per_thread.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavro::normaliser::ja {
namespace {

constexpr std::uint32_t no_back = std::numeric_limits<std::uint32_t>::max();
// A whitespace run between tokens: no cost, no token.
constexpr std::uint8_t blank_class = ja_classes.size();
constexpr std::size_t bytes_per_token = 48;

struct JaPathCell {
    bool reached = false;
    std::int64_t cost = 0;
    std::int64_t rank = 0;
    std::uint32_t digit_tokens = 0;
    std::uint32_t back = no_back;
    std::uint8_t klass = 0;
    std::int64_t weight = 0; // of the chosen reading
    std::int32_t kind = 0;
};

struct JaPathStep {
    std::uint64_t start;
    std::uint64_t end;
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

struct Offer {
    std::int64_t cost;
    std::uint32_t digit_tokens;
    std::int64_t rank;
};

bool better(const Offer& a, const Offer& b);

// Whether an offer from start in class klass, made after the cell's other
// offers, takes it: lower cost, then fewer digit tokens, then lower rank;
// at a full tie what would have been offered first (from an earlier start,
// or an earlier class at one start).
bool takes(const JaPathCell& cell, const Offer& offer, std::size_t start, std::uint8_t klass)
{
    if (!cell.reached)
        return true;
    const Offer held{cell.cost, cell.digit_tokens, cell.rank};
    if (better(offer, held) || better(held, offer))
        return better(offer, held);
    return start < cell.back || (start == cell.back && klass < cell.klass);
}

bool better(const Offer& a, const Offer& b)
{
    if (a.cost != b.cost)
        return a.cost < b.cost;
    if (a.digit_tokens != b.digit_tokens)
        return a.digit_tokens < b.digit_tokens;
    return a.rank < b.rank;
}

Offer offer_from(const JaScratch& s, std::size_t p, std::size_t end, std::int64_t weight, std::int32_t kind,
                 std::uint8_t klass)
{
    const JaPathCell& from = s.cells[p];
    return {from.cost + weight, from.digit_tokens + (s.digit_prefix[end] > s.digit_prefix[p] ? 1u : 0u),
            from.rank + (klass == blank_class ? 0 : klass * 1000 + kind)};
}

void take(JaPathCell& cell, const Offer& offer, std::size_t start, std::uint8_t klass,
          std::int64_t weight, std::int32_t kind)
{
    cell = {true, offer.cost, offer.rank, offer.digit_tokens, static_cast<std::uint32_t>(start), klass,
            weight, kind};
}

// An offer made as the walk reaches it, after every offer the cell holds:
// at a full tie the cell keeps what it holds.
void relax(JaScratch& s, std::size_t p, std::size_t end, std::int64_t weight, std::int32_t kind, std::uint8_t klass)
{
    const Offer offer = offer_from(s, p, end, weight, kind, klass);
    JaPathCell& cell = s.cells[end];
    if (!cell.reached || better(offer, {cell.cost, cell.digit_tokens, cell.rank}))
        take(cell, offer, p, klass, weight, kind);
}

// A run of n marks offers every end of the run from each of its reached
// positions, n² offers in all. They are alike but for their start, so the
// walk keeps only the best start of the run so far and hands its offer to
// each later position of the run when it gets there: the same choice in
// time linear in n.
struct RunOffers {
    std::size_t begin = 0, end = 0; // the run being walked
    bool any = false;
    std::size_t start = 0; // of the best offer
    Offer best{};

    void enter(const JaSentenceTagger& tagger, Chars chars, std::size_t p)
    {
        if (p >= begin && p < end)
            return;
        begin = p;
        end = ja_punctuation_run_end(tagger, chars, p);
        any = false;
    }
    void offer(const JaScratch& s, std::size_t p)
    {
        const Offer o = offer_from(s, p, p, ja_w_punct, 0, ja_punctuation_class);
        if (!any || better(o, best)) {
            best = o;
            start = p;
            any = true;
        }
    }
    void arrive(JaScratch& s, std::size_t q) const
    {
        if (!any || q <= start || q > end)
            return;
        Offer o = best;
        o.digit_tokens += s.digit_prefix[q] > s.digit_prefix[start] ? 1 : 0;
        if (takes(s.cells[q], o, start, ja_punctuation_class))
            take(s.cells[q], o, start, ja_punctuation_class, ja_w_punct, 0);
    }
};

std::size_t blank_run_end(Chars chars, std::size_t p)
{
    while (p < chars.size() && is_span_white(chars[p]))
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

    RunOffers runs;
    for (std::size_t p = 0; p < n; ++p) {
        runs.arrive(s, p);
        if (!s.cells[p].reached)
            continue;
        const char32_t c = chars[p];
        if (is_span_white(c))
            relax(s, p, blank_run_end(chars, p), 0, 0, blank_class);
        const bool punctuation = tagger.is_punctuation(c);
        if (punctuation)
            runs.enter(tagger, chars, p);
        for (std::size_t k = tagger.is_plain(c) ? ja_word_class : 0; k < ja_classes.size(); ++k) {
            s.ends.clear();
            ReadingSink sink = ReadingSink::collect(s.ends);
            if (k == ja_punctuation_class) {
                if (punctuation)
                    runs.offer(s, p);
                ja_punctuation_marks_read(tagger, chars, p, sink);
            } else {
                ja_classes[k](tagger, chars, p, sink);
            }
            for (const SpanCandidate& e : s.ends) {
                if (e.end <= p || e.end > n)
                    continue;
                relax(s, p, e.end, e.weight, e.rank, static_cast<std::uint8_t>(k));
            }
        }
    }
    runs.arrive(s, n);
    if (!s.cells[n].reached)
        return;
    for (std::size_t at = n; at != 0 && s.cells[at].back != no_back;) {
        const JaPathCell& cell = s.cells[at];
        s.path.push_back({cell.back, at, cell.klass, cell.weight, cell.kind});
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
        const JaClassReader read = ja_classes[step.klass];
        candidate.text += render_by_rerun(static_cast<std::uint32_t>(step.end), step.weight, step.kind,
                                          [&](ReadingSink& sink) { read(tagger, chars, start, sink); });
    }
    s.path.clear();
    if (!first)
        out.push_back(std::move(candidate));
}

} // namespace tavro::normaliser::ja
