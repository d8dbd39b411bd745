#pragma once
// The frame every Polish tagger scans in: spans start and end at word
// boundaries, the span's text is gathered in the thread's scratch text, and
// the end memo lets a later tagger at the same start skip an end an earlier
// one already covered more cheaply. Readings become candidates whose
// spoken words travel as name: "..." with no-break spaces.

#include "lang/pl/math_readings.h"
#include "language.h"
#include "per_thread.h"
#include "text/utf8.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::pl {

// ASCII letters and digits; beyond ASCII the Alphabetic property and the
// numbers (Nd, Nl, No).
bool pl_is_alphanumeric(char32_t c);
// '-', '~', '±' and '−'.
bool pl_is_sign(char32_t c);
// ASCII letters, and beyond ASCII the Alphabetic property.
bool pl_is_letter(char32_t c);
// The character classes the taggers start with (kinds 0 to 6).
bool pl_char_class(int kind, std::span<const char32_t> chars, std::size_t index);

// The thread's end memo and scratch text, lent to one propose at a time.
struct PlTagMemo {
    const char32_t* text = nullptr;
    std::size_t length = 0;
    std::size_t position = 0;
    std::uint64_t generation = 0;
    std::vector<std::pair<std::uint64_t, std::int64_t>> entries; // per end: generation, weight
    std::string scratch;
};
using MemoLease = Exclusive<PlTagMemo>::Lease;

// Lends the memo for a propose at pos; a new text, length or position (or
// fresh) starts a new generation.
MemoLease pl_borrow_memo(std::span<const char32_t> chars, std::size_t pos, bool fresh);
// Whether an earlier tagger at this start proposed a weight below threshold
// for this end.
bool pl_memo_skips(const PlTagMemo& memo, std::size_t end, std::int64_t threshold);
// Records the candidates from first on.
void pl_memo_record(PlTagMemo& memo, const std::vector<SpanCandidate>& out, std::size_t first);

struct FrameRules {
    std::int64_t threshold;
    bool fresh_generation = false;
    // Longest span in bytes that any reading of the tagger could read; the
    // scan stops beyond it (0: no bound).
    std::size_t longest_span = 0;
};

// Scans from pos: each next character is appended to the span's text and
// accept(c, text) decides whether the scan goes on; at each end that is a
// word boundary and not covered in the memo, evaluate(end, text, out).
template <class Accept, class Evaluate>
void run_frame(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out,
               const FrameRules& rules, Accept&& accept, Evaluate&& evaluate)
{
    MemoLease memo = pl_borrow_memo(chars, pos, rules.fresh_generation);
    const std::size_t first = out.size();
    std::string& text = memo->scratch;
    text.clear();
    for (std::size_t e = pos + 1; e <= chars.size(); ++e) {
        const char32_t c = chars[e - 1];
        append_utf8(text, c);
        if (!accept(c, std::string_view(text)))
            break;
        if (rules.longest_span != 0 && text.size() > rules.longest_span)
            break;
        if (e < chars.size() && pl_is_alphanumeric(chars[e]))
            continue;
        if (pl_memo_skips(*memo, e, rules.threshold))
            continue;
        evaluate(e, std::string_view(text), out);
    }
    text.clear();
    pl_memo_record(*memo, out, first);
}

// base + cost in millionths (weight_from_cost), saturating.
std::int64_t weight_with_cost(std::int64_t base, double cost);

// A candidate with its spoken words written: name: "..." with no-break
// spaces; weight base + cost in millionths. Nothing for an unquotable text.
void push_spoken(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t base, double cost, std::int32_t code,
                 std::string_view spoken);
// One candidate per reading, coded by its index.
void push_readings(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t base, const Readings& readings);
// A candidate whose text the tagger's render writes.
void push_deferred(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t weight, std::int32_t code = 0);
// Writes the spoken words into a chosen candidate; none leaves it empty.
void write_spoken(SpanCandidate& candidate, const std::optional<std::string>& spoken);

// The range dashes: hyphen-minus, en dash, em dash.
inline constexpr std::array<std::string_view, 3> pl_dashes{"-", "\u2013", "\u2014"};


// The characters from start to end as UTF-8.
std::string span_text(std::span<const char32_t> chars, std::size_t start, std::size_t end);

} // namespace tavro::normaliser::pl
