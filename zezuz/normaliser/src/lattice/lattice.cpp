#include "lattice/lattice.h"

#include "lang/common/sentence_end.h"
#include "lattice/profiles.h"
#include "per_thread.h"
#include "shared_tables.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace tavro::normaliser {
namespace {

constexpr std::uint32_t none32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint16_t span_matcher_proposer = std::numeric_limits<std::uint16_t>::max();

enum class CellKind : std::uint8_t { token, punctuation, whitespace, unreached };

struct LatticeCell {
    std::int64_t cost = 0;
    std::int64_t rank_sum = 0;
    std::uint32_t digit_spans = 0;
    std::uint32_t back_position = none32;
    std::uint32_t candidate = none32; // index in LatticeScratch::chosen
    std::uint8_t back_state = 0;
    CellKind kind = CellKind::unreached;
};

struct Edge {
    std::uint32_t end;
    std::int64_t weight;
    std::int64_t rank;
    SpanKind kind;
    std::uint32_t candidate; // index in LatticeScratch::candidates; none32 for whitespace
};

struct ChosenCandidate {
    SpanCandidate candidate;
    std::uint16_t proposer = 0;
};

struct PathStep {
    std::uint32_t start;
    std::uint32_t candidate;
};

// The last start the span matcher was asked at whose spans lead on to one
// state: the cell it started from and the ends it offered there, ascending.
struct MatcherSource {
    bool set = false;
    std::uint32_t position = 0;
    LatticeCell from;
    std::vector<std::uint32_t> ends;
    std::size_t cursor = 0; // first end not below the position asked about

    // Whether the start offered a span that ends at pos; pos only grows.
    bool offered_end_at(std::size_t pos)
    {
        while (cursor < ends.size() && ends[cursor] < pos)
            ++cursor;
        return cursor < ends.size() && ends[cursor] == pos;
    }
};

// Working lists reused from sentence to sentence on one thread; handed back
// emptied but with their capacity. The candidates of one position live only
// while it is relaxed; a cell keeps a copy of the one it took. A run of n
// punctuation characters offers n ends at each of its positions: keeping
// every candidate of the sentence took memory that grew with n².
struct LatticeScratch {
    std::vector<LatticeCell> cells;
    // The candidates cells took, one slot for each cell that took one: a
    // slot for every cell, taken or not, made memory the largest part of a
    // long sentence's cost.
    std::vector<ChosenCandidate> chosen;
    std::vector<std::uint32_t> slots; // per cell: its slot in chosen, or none32
    std::vector<SpanCandidate> candidates;
    std::vector<std::uint16_t> proposers;
    std::vector<Edge> edges;
    std::vector<SpanCandidate> proposals;
    std::vector<PathStep> path;
    std::vector<std::uint32_t> digits;
    std::array<MatcherSource, max_profile_states> sources;

    void clear()
    {
        for (MatcherSource& source : sources) {
            source.set = false;
            source.ends.clear();
        }
        cells.clear();
        chosen.clear();
        slots.clear();
        candidates.clear();
        proposers.clear();
        edges.clear();
        proposals.clear();
        path.clear();
        digits.clear();
    }
};

// Lends the thread's scratch record for one sentence; a nested run (a
// proposer that runs a lattice of its own) gets a fresh record.
class ScratchLease {
public:
    ScratchLease() : lease_(PerThreadSlot<Exclusive<LatticeScratch>>::get().try_borrow()) {}
    ~ScratchLease() { record().clear(); }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    LatticeScratch& record() { return lease_ ? **lease_ : own_; }

private:
    LatticeScratch own_;
    std::optional<Exclusive<LatticeScratch>::Lease> lease_;
};

bool is_lattice_whitespace(char32_t cp, int profile)
{
    if (profile == 8)
        return cp == ' ';
    return cp == '\t' || cp == '\n' || cp == '\r' || cp == ' ' || cp == 0xA0;
}

bool better(const LatticeCell& candidate, const LatticeCell& current)
{
    if (candidate.cost != current.cost)
        return candidate.cost < current.cost;
    if (candidate.digit_spans != current.digit_spans)
        return candidate.digit_spans < current.digit_spans;
    return candidate.rank_sum < current.rank_sum;
}

CellKind cell_kind(SpanKind kind)
{
    switch (kind) {
    case SpanKind::token:
        return CellKind::token;
    case SpanKind::punctuation:
        return CellKind::punctuation;
    case SpanKind::whitespace:
        break;
    }
    return CellKind::whitespace;
}

// Whether a state reached at pos still needs the span matcher's candidates
// there. Not when a span of the matcher takes it to a state that the matcher
// itself reached at pos, no dearer, from a start that offered all it offers
// at pos: from that start the one span to the same end costs no more than
// the two and was relaxed first, so no candidate from pos can take a cell.
// Inside a run of n punctuation characters the matcher is then asked once,
// not n times for up to n ends. Nor when an earlier start the matcher was
// asked at leads on to the same state from a cell no dearer, offered a span
// that ends at pos and no digit lies between: its spans reach every end
// offered at pos for no more, and were relaxed first. So a run of marks
// after a word (a word that may take the whole run, as in "......") asks the
// matcher at its first marks only, where it asked it at every mark for every
// end, the square of the run's length.
bool needs_matcher_at(const Tagger& matcher, std::span<const LatticeCell> at, int profile,
                      std::span<const char32_t> chars, std::size_t pos, LatticeScratch& s)
{
    for (std::size_t st = 0; st < at.size(); ++st) {
        const LatticeCell& from = at[st];
        const auto next = profile_transition(profile, static_cast<int>(st), SpanKind::punctuation);
        if (from.kind == CellKind::unreached || !next)
            continue;
        const LatticeCell& run = at[*next];
        const bool covered = run.kind == CellKind::punctuation && !better(from, run) &&
                             matcher.repeats_offers(chars, run.back_position, pos);
        if (covered)
            continue;
        MatcherSource& source = s.sources[*next];
        const bool earlier = source.set && source.position < pos && s.digits[source.position] == s.digits[pos] &&
                             !better(from, source.from) && source.offered_end_at(pos) &&
                             matcher.repeats_offers(chars, source.position, pos);
        if (!earlier)
            return true;
    }
    return false;
}

// After the matcher was asked at pos (its candidates from first on): each
// state its spans lead on to takes pos as its source where pos's cell is
// cheaper than the source's, or the source offers nothing beyond pos.
void record_matcher_source(std::span<const LatticeCell> at, int profile, std::size_t pos, std::size_t first,
                           LatticeScratch& s)
{
    for (std::size_t st = 0; st < at.size(); ++st) {
        const LatticeCell& from = at[st];
        const auto next = profile_transition(profile, static_cast<int>(st), SpanKind::punctuation);
        if (from.kind == CellKind::unreached || !next)
            continue;
        MatcherSource& source = s.sources[*next];
        const bool spent = !source.set || source.ends.empty() || source.ends.back() <= pos;
        if (!spent && !better(from, source.from))
            continue;
        source.set = true;
        source.position = static_cast<std::uint32_t>(pos);
        source.from = from;
        source.ends.clear();
        for (std::size_t k = first; k < s.candidates.size(); ++k)
            source.ends.push_back(s.candidates[k].end);
        std::sort(source.ends.begin(), source.ends.end());
        source.cursor = 0;
    }
}

// Asks one proposer at pos and keeps its candidates that end inside the
// sentence and after pos.
void collect(const Tagger& proposer, std::uint16_t proposer_index, std::int64_t rank_offset, SpanKind kind,
             std::span<const char32_t> chars, std::size_t pos, LatticeScratch& s)
{
    s.proposals.clear();
    proposer.propose(chars, pos, s.proposals);
    for (SpanCandidate& c : s.proposals) {
        if (c.end <= pos || c.end > chars.size())
            continue;
        const auto index = static_cast<std::uint32_t>(s.candidates.size());
        s.edges.push_back({c.end, c.weight, static_cast<std::int64_t>(c.rank) + rank_offset, kind, index});
        s.candidates.push_back(std::move(c));
        s.proposers.push_back(proposer_index);
    }
}

// Whether the span ending at end takes the text's last full stop: only white
// space follows it.
bool ends_text_with_full_stop(std::span<const char32_t> chars, std::size_t end)
{
    if (end == 0 || end > chars.size() || chars[end - 1] != '.')
        return false;
    return std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(end), chars.end(),
                       [](char32_t c) { return is_span_white(c); });
}

// A reading whose full stop is the sentence's too is followed by the
// sentence's stop: a word read as other words, a name without a stop of its
// own, where the abbreviation ends its sentence ("usw." at the text's end or
// before the next sentence is "und so weiter" and the stop); a clock time
// whose marker ends the text ("at 5 p.m." is "at five PM" and the stop).
bool takes_sentence_stop(std::span<const char32_t> chars, std::size_t start, const SpanCandidate& candidate,
                         std::string_view code)
{
    constexpr std::string_view name = "name: \"";
    const std::string_view text = candidate.text;
    if (text.starts_with("time {"))
        return text.find(".\"") == std::string_view::npos && ends_text_with_full_stop(chars, candidate.end);
    if (!text.starts_with(name) || text.size() < name.size() + 2 || !text.ends_with('"'))
        return false;
    const std::string_view words = text.substr(name.size(), text.size() - name.size() - 1);
    if (words.find('"') != std::string_view::npos || words.ends_with('.'))
        return false;
    return abbreviation_ends_sentence(chars, start, candidate.end, code);
}

} // namespace

std::optional<std::string> run_lattice(const Language& language, std::span<const char32_t> chars)
{
    const SegmentationProfile profile = language.segmentation_profile();
    const int p = profile.number;
    const int states = profile_state_count(p);
    const std::size_t n = chars.size();
    const auto taggers = language.taggers();
    const Tagger* matcher = language.span_matcher();

    ScratchLease lease;
    LatticeScratch& s = lease.record();
    s.cells.assign((n + 1) * states, LatticeCell{});
    s.slots.assign((n + 1) * states, none32);
    auto cell = [&](std::size_t pos, int state) -> LatticeCell& { return s.cells[pos * states + state]; };
    cell(0, 0).kind = CellKind::whitespace;

    s.digits.assign(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k)
        s.digits[k + 1] = s.digits[k] + (is_decimal_digit(chars[k]) ? 1 : 0);

    for (std::size_t i = 0; i < n; ++i) {
        bool any = false, takes_space = false, takes_token = false;
        for (int st = 0; st < states; ++st) {
            if (cell(i, st).kind == CellKind::unreached)
                continue;
            any = true;
            takes_space = takes_space || profile_accepts(p, st, SpanKind::whitespace);
            takes_token = takes_token || profile_accepts(p, st, SpanKind::token);
        }
        if (!any)
            continue;
        s.edges.clear();
        s.candidates.clear();
        s.proposers.clear();

        if (takes_space && p != 10 && is_lattice_whitespace(chars[i], p) &&
            (i == 0 || !is_lattice_whitespace(chars[i - 1], p))) {
            std::size_t end = i;
            while (end < n && is_lattice_whitespace(chars[end], p))
                ++end;
            const std::int64_t weight = (p == 3 && i > 0 && end < n) ? profile.whitespace_weight : 0;
            s.edges.push_back({static_cast<std::uint32_t>(end), weight, 0, SpanKind::whitespace, none32});
        }
        const std::span<const LatticeCell> here(&cell(i, 0), static_cast<std::size_t>(states));
        if (matcher != nullptr && needs_matcher_at(*matcher, here, p, chars, i, s)) {
            const std::size_t first = s.candidates.size();
            collect(*matcher, span_matcher_proposer, 0, SpanKind::punctuation, chars, i, s);
            record_matcher_source(here, p, i, first, s);
        }
        if (takes_token)
            for (std::size_t t = 0; t < taggers.size(); ++t)
                collect(*taggers[t], static_cast<std::uint16_t>(t), 1000 * static_cast<std::int64_t>(t),
                        SpanKind::token, chars, i, s);

        for (int st = 0; st < states; ++st) {
            const LatticeCell from = cell(i, st);
            if (from.kind == CellKind::unreached)
                continue;
            for (const Edge& e : s.edges) {
                const auto next = profile_transition(p, st, e.kind);
                if (!next)
                    continue;
                LatticeCell path;
                path.cost = from.cost + e.weight;
                path.rank_sum = from.rank_sum + e.rank;
                path.digit_spans = from.digit_spans + (s.digits[i] < s.digits[e.end] ? 1 : 0);
                path.back_position = static_cast<std::uint32_t>(i);
                path.back_state = static_cast<std::uint8_t>(st);
                path.kind = cell_kind(e.kind);
                const std::size_t target_index = e.end * states + *next;
                LatticeCell& target = s.cells[target_index];
                if (target.kind != CellKind::unreached && !better(path, target))
                    continue;
                if (e.candidate != none32) {
                    std::uint32_t& slot = s.slots[target_index];
                    const ChosenCandidate taken{s.candidates[e.candidate], s.proposers[e.candidate]};
                    if (slot == none32) {
                        slot = static_cast<std::uint32_t>(s.chosen.size());
                        s.chosen.push_back(taken);
                    } else {
                        s.chosen[slot] = taken;
                    }
                    path.candidate = slot;
                }
                target = path;
            }
        }
    }

    int final_state = -1;
    for (int st = 0; st < states; ++st) {
        if (!profile_final(p, st) || cell(n, st).kind == CellKind::unreached)
            continue;
        if (final_state < 0 || better(cell(n, st), cell(n, final_state)))
            final_state = st;
    }
    if (final_state < 0)
        return std::nullopt;

    std::size_t pos = n;
    int state = final_state;
    while (cell(pos, state).back_position != none32) {
        const LatticeCell& c = cell(pos, state);
        if (c.candidate != none32)
            s.path.push_back({c.back_position, c.candidate});
        pos = c.back_position;
        state = c.back_state;
    }
    // Rendered from the last span to the first, then written in sentence order.
    for (const PathStep& step : s.path) {
        SpanCandidate& candidate = s.chosen[step.candidate].candidate;
        const std::uint16_t proposer = s.chosen[step.candidate].proposer;
        const Tagger& tagger = proposer == span_matcher_proposer ? *matcher : *taggers[proposer];
        tagger.render(chars, step.start, candidate);
    }
    std::string out;
    for (auto it = s.path.rbegin(); it != s.path.rend(); ++it) {
        if (!out.empty())
            out.push_back(' ');
        const SpanCandidate& candidate = s.chosen[it->candidate].candidate;
        out += "tokens { ";
        out += candidate.text;
        out += " }";
        if (s.chosen[it->candidate].proposer != span_matcher_proposer &&
            takes_sentence_stop(chars, it->start, candidate, language.code()))
            out += " tokens { name: \".\" }";
    }
    if (debug_tags_enabled()) {
        std::string line = "[";
        line += language.code();
        line += "] tags: ";
        line += out;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    return out;
}

} // namespace tavro::normaliser
