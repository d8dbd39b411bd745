#pragma once
// What every English tagger shares: the proposal log through which render
// finds what propose saw, the re-run that rebuilds a span's text, the
// cheapest-reading-per-end list and the English boundary test. Whether a
// tagger runs to propose (measure spans, build no text) or to build the text
// of a chosen span is the thread's reading mode (lang/common/reading_sink.h).

#include "lang/common/reading_sink.h"
#include "language.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tavro::normaliser::en {

// A tagger's own record of what it matched; each tagger packs its match into
// the values under its own tag.
struct TagPayload {
    std::uint16_t tag = 18; // 18: no payload
    std::array<std::uint32_t, 10> values{};
};

// The kind of each tagger's records and the tag of its payload.
inline constexpr std::uint8_t measure_kind = 1;
inline constexpr std::uint8_t date_kind = 2;
inline constexpr std::uint8_t money_kind = 3;
inline constexpr std::uint8_t electronic_kind = 4;
inline constexpr std::uint8_t decimal_kind = 5;
inline constexpr std::uint8_t fraction_kind = 6;
inline constexpr std::uint8_t time_kind = 7;
inline constexpr std::uint8_t ordinal_kind = 8;
inline constexpr std::uint8_t whitelist_kind = 9;
inline constexpr std::uint8_t telephone_kind = 10;
inline constexpr std::uint16_t date_payload_tag = 9;
inline constexpr std::uint16_t decimal_payload_tag = 10;
inline constexpr std::uint16_t fraction_payload_tag = 11;
inline constexpr std::uint16_t money_payload_tag = 12;
inline constexpr std::uint16_t time_payload_tag = 13;
inline constexpr std::uint16_t ordinal_payload_tag = 14;
inline constexpr std::uint16_t whitelist_payload_tag = 15;
inline constexpr std::uint16_t electronic_payload_tag = 16;
inline constexpr std::uint16_t telephone_payload_tag = 17;
inline constexpr std::uint16_t no_payload_tag = 18;

struct ProposalRecord {
    std::int64_t weight;
    std::uint32_t start;
    std::uint32_t end;
    std::uint8_t kind; // 1 measure … 10 telephone
    std::uint8_t form; // 0 for taggers without forms
    TagPayload payload;
};

// The records proposed over the text, each found by its kind, span and
// weight, where a walk over every record of a long text at each render took
// time in the square of their number.
class ProposalLog {
public:
    void clear()
    {
        records_.clear();
        first_.clear();
    }
    void add(const ProposalRecord& record)
    {
        first_.emplace(Key{record.kind, record.start, record.end, record.weight}, records_.size());
        records_.push_back(record);
    }
    bool empty() const { return records_.empty(); }
    std::size_t size() const { return records_.size(); }
    // The first record kept under the key, as a run again would report it
    // first; null when there is none.
    const ProposalRecord* find(std::uint8_t kind, std::uint32_t start, std::uint32_t end, std::int64_t weight) const
    {
        const auto found = first_.find(Key{kind, start, end, weight});
        return found == first_.end() ? nullptr : &records_[found->second];
    }

private:
    using Key = std::tuple<std::uint8_t, std::uint32_t, std::uint32_t, std::int64_t>;
    std::vector<ProposalRecord> records_;
    std::map<Key, std::size_t> first_; // a key's first record in records_
};

struct TaggingState {
    ProposalLog log;
    std::string scratch; // words spelled only to be inspected
};

// The calling thread's state.
TaggingState& tagging_state();

bool in_propose_mode();
// Whether a candidate ending at end may be proposed under the wanted end.
bool wanted_end_allows(std::uint32_t end);

void log_span_proposal(std::uint8_t kind, std::uint32_t start, std::uint32_t end, std::int64_t weight,
                       std::uint8_t form, const TagPayload& payload);
// Logs the reading of the span from start to end and proposes it at the
// weight with rank 0; its text, text(), is built only outside propose mode.
template <class Text>
void propose_logged(std::vector<SpanCandidate>& out, std::uint8_t kind, std::size_t start, std::size_t end,
                    std::int64_t weight, std::uint8_t form, const TagPayload& payload, const Text& text)
{
    const auto end32 = static_cast<std::uint32_t>(end);
    log_span_proposal(kind, static_cast<std::uint32_t>(start), end32, weight, form, payload);
    out.push_back({in_propose_mode() ? std::string() : text(), end32, weight, 0});
}

// The payload of a match under the tagger's own tag, packed by the match.
template <class Match>
TagPayload packed_payload(std::uint16_t tag, const Match& match)
{
    TagPayload payload{tag, {}};
    match.pack(payload.values.data());
    return payload;
}

// The first record of the kind for exactly this span and weight, or null.
const ProposalRecord* find_span_proposal(std::uint8_t kind, std::uint32_t start, std::uint32_t end,
                                         std::int64_t weight);

// Fills the candidate's text by running the tagger's propose again in text
// mode for the candidate's end and the given form (render_by_rerun).
void rebuild_span_text(const Tagger& tagger, std::uint8_t form, std::span<const char32_t> chars, std::size_t start,
                       SpanCandidate& candidate);

// A render that first looks for the tagger's own record of the span: with
// the tagger's own payload the text is built from it; otherwise the span is
// rebuilt by a re-run (form 0 without a usable record, else the record's).
void render_from_log(const Tagger& tagger, std::uint8_t kind, std::uint16_t own_tag, std::span<const char32_t> chars,
                     std::size_t start, SpanCandidate& candidate,
                     const std::function<std::optional<std::string>(const TagPayload&)>& text_from_payload);

// Throws the fault of reading past the sentence.
[[noreturn]] void read_past_sentence();

// The character at i; reading past the sentence is a fault contained by the
// sentence driver, never a read of foreign memory.
inline char32_t char_at(std::span<const char32_t> chars, std::size_t i)
{
    if (i >= chars.size())
        read_past_sentence();
    return chars[i];
}

// The ASCII characters a span may end before, as a mask of the 64 code
// points from `from`.
constexpr std::uint64_t ascii_boundary_mask(unsigned from)
{
    std::uint64_t mask = 0;
    for (const char c : std::string_view("\t\n\r !\"'(),-.:;<>?[\\]`{}"))
        if (static_cast<unsigned>(c) >= from && static_cast<unsigned>(c) < from + 64)
            mask |= std::uint64_t{1} << (static_cast<unsigned>(c) - from);
    return mask;
}

// Whether a span may end before a character other than ASCII.
bool en_is_wide_boundary(char32_t c);

// A span may end (and the next may start) at p. Inline, as every candidate
// and many readers ask it.
inline bool en_is_boundary(std::span<const char32_t> chars, std::size_t p)
{
    if (p == chars.size())
        return true;
    constexpr std::uint64_t below_64 = ascii_boundary_mask(0), from_64 = ascii_boundary_mask(64);
    const char32_t c = char_at(chars, p);
    if (c < 64)
        return (below_64 >> c) & 1;
    if (c < 128)
        return (from_64 >> (c - 64)) & 1;
    return en_is_wide_boundary(c);
}

// At most one candidate per end, the cheapest; the order in which ends first
// appeared is kept, and on equal cost the earlier candidate stays.
template <class Payload>
struct BestPerEnd {
    struct Entry {
        std::uint32_t end;
        std::int64_t cost;
        std::string text;
        Payload payload;
    };
    std::vector<Entry> entries;

    void insert(std::uint32_t end, std::int64_t cost, std::string text, Payload payload)
    {
        for (Entry& e : entries) {
            if (e.end != end)
                continue;
            if (cost < e.cost) {
                e.cost = cost;
                e.text = std::move(text);
                e.payload = std::move(payload);
            }
            return;
        }
        entries.push_back({end, cost, std::move(text), std::move(payload)});
    }
};

// Proposes every reading found that the wanted end allows and that ends at
// a boundary, logged with its form and payload, weighing base_weight more
// than its cost; its token is token(the reading's text).
template <class Found>
void propose_found(std::vector<SpanCandidate>& out, std::span<const char32_t> chars, std::uint8_t kind,
                   std::size_t pos, std::int64_t base_weight, const BestPerEnd<Found>& found,
                   std::string (*token)(const std::string& text))
{
    for (const auto& c : found.entries) {
        if (!wanted_end_allows(c.end) || !en_is_boundary(chars, c.end))
            continue;
        propose_logged(out, kind, pos, c.end, c.cost + base_weight, c.payload.form, c.payload.payload,
                       [&] { return token(c.text); });
    }
}

} // namespace tavro::normaliser::en
