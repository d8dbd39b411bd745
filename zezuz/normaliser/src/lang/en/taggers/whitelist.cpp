/*
 * Proposes the spans at one start position that have a fixed or rule-built spoken form, and later
 * writes their text from a small payload. A scan tries each kind of reading in turn, and every hit
 * passes one gate that checks the span's end and its value before the proposal is logged. The
 * payload keeps just what is needed to rebuild the value from the same characters and start.
 * Rendering reads the payload back from the log, or runs the scan again when the log has none of
 * its own, so both ways must give the same text.
 */
#include "lang/en/taggers/taggers.h"

#include "lang/common/span_white.h"
#include "lang/en/number_words.h"
#include "lang/en/taggers/units.h"
#include "lang/en/tagging_state.h"
#include "lang/en/whitelist_tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t whitelist_weight = 1010000;

// The number is stored as the first payload value and cast back by unpack. A new kind needs its
// own case in whitelist_value, or its value comes out empty.
enum class WhitelistKind : std::uint32_t {
    symbol = 0,
    saint_name = 1,
    dotted_capitals = 2,
    abbreviation = 3,
    city_state = 4,
    clock_hours = 5
};

// kind, separator length, table entry, position (the end of the last
// capital, or the comma).
struct WhitelistReading {
    WhitelistKind kind;
    // For dotted_capitals 1 (".") or 2 (". "); for city_state the characters between city and
    // state, 1 for a comma alone and 2 with a space. Otherwise 0.
    std::uint32_t separator = 0;
    // An index into the table that belongs to the kind, except for clock_hours, where it is the
    // time itself: 14:30 is 1430.
    std::uint32_t entry = 0;
    // Counted from the start of chars, not from the start of the span.
    std::uint32_t position = 0;

    TagPayload pack() const
    {
        // The order of the four values must match unpack, which reads them by index.
        return {whitelist_payload_tag, {static_cast<std::uint32_t>(kind), separator, entry, position}};
    }
    static WhitelistReading unpack(const TagPayload& p)
    {
        return {static_cast<WhitelistKind>(p.values[0]), p.values[1], p.values[2], p.values[3]};
    }
};

bool is_capital_letter(char32_t c)
{
    return c >= 'A' && c <= 'Z';
}

// A 24-hour time of four digits before "hours", "hrs" or "h", as it is
// said: "oh nine hundred hours", "fourteen thirty hours", "zero oh five hours".
std::string clock_hours_words(std::uint32_t hhmm)
{
    // 905 splits into 9 and 5 and gives "oh nine oh five hours"; 0 gives "zero hundred hours".
    const std::uint32_t hours = hhmm / 100, minutes = hhmm % 100;
    const auto words = [](std::uint32_t n) { return en_cardinal_words(std::to_string(n)).value_or(std::string()); };
    std::string said = hours == 0 ? std::string("zero") : (hours < 10 ? "oh " : "") + words(hours);
    said += minutes == 0 ? std::string(" hundred") : (minutes < 10 ? " oh " : " ") + words(minutes);
    return said + " hours";
}

std::string whitelist_value(Chars chars, std::size_t start, const WhitelistReading& r)
{
    switch (r.kind) {
    case WhitelistKind::symbol: return en_symbol_whitelist_table().entries.at(r.entry).spoken;
    case WhitelistKind::saint_name: return "Saint " + en_first_names().forms.at(r.entry);
    case WhitelistKind::dotted_capitals: {
        std::string capitals;
        // Steps from capital to capital over the separator. "U.S.A" at 0 has separator 1 and
        // position 5, so i takes 0, 2 and 4 and the result is "USA".
        for (std::size_t i = start; i < r.position && i < chars.size(); i += r.separator + 1)
            capitals += ascii_text(chars, i, i + 1);
        return capitals;
    }
    case WhitelistKind::abbreviation: return en_whitelist_table().entries.at(r.entry).spoken;
    case WhitelistKind::city_state:
        // The city is copied as written and the comma put back with the spacing the text had; only
        // the state code is replaced by its spoken form.
        return utf8_text(chars, start, r.position) + (r.separator == 1 ? "," : ", ") +
               en_us_state_table().entries.at(r.entry).spoken;
    case WhitelistKind::clock_hours: return clock_hours_words(r.entry);
    }
    return {};
}

std::string whitelist_reading_text(Chars chars, std::size_t start, const WhitelistReading& r)
{
    return name_field(whitelist_value(chars, start, r)).value();
}

// Holds a reference to the caller's list, so it must not outlive the call to propose that creates
// it.
class WhitelistScan {
public:
    WhitelistScan(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) : chars_(chars), pos_(pos), out_(out) {}

    void run()
    {
        const char32_t c0 = peek(chars_, pos_);
        // One test of the first two characters guards both the symbol and the abbreviation walk,
        // so most table work is skipped where no entry can start.
        const bool known_pair = en_whitelist_pair_known(c0, peek(chars_, pos_ + 1));
        if (known_pair)
            walk(en_symbol_whitelist_table(), pos_, [](std::uint32_t e) {
                return WhitelistReading{WhitelistKind::symbol, 0, e, 0};
            });
        if (c0 == 'S' || c0 == 's')
            saint_names();
        if (is_capital_letter(c0))
            dotted_capitals();
        if (known_pair)
            abbreviations();
        if (is_ascii_digit(c0))
            clock_hours();
        // Has no test on the first character, because what marks this reading is a comma further
        // on in the word.
        city_and_state();
    }

private:
    // The one way out for all readings. The value is tested as it will be spoken, not as it is
    // written, and a span that fails either test is dropped silently.
    void emit(std::size_t end, const WhitelistReading& r)
    {
        if (!en_span_end_ok(chars_, end) || !quotable(whitelist_value(chars_, pos_, r)))
            return;
        propose_logged(out_, whitelist_kind, pos_, end, whitelist_weight, 0, r.pack(),
                       [&] { return whitelist_reading_text(chars_, pos_, r); });
    }

    template <class MakeReading>
    void walk(const WordTable& table, std::size_t from, MakeReading make)
    {
        if (from >= chars_.size())
            return;
        PrefixWalk w = word_table_prefix_walk(table, chars_, from);
        while (auto m = word_table_prefix_next(w)) {
            // The index comes from the entry's address, so whitelist_value must look it up in the
            // same table that was walked here.
            const auto entry = static_cast<std::uint32_t>(m->entry - table.entries.data());
            emit(from + m->consumed, make(entry));
        }
    }

    // After a number a unit's abbreviation with its full stop ("4 min.",
    // "2 hr.") is the unit, read by the measure, not the word it shortens
    // elsewhere ("minimum").
    void abbreviations()
    {
        // Steps back over at most one white character, so "4 min." and "4min." both count as
        // following a number, but two spaces do not.
        std::size_t b = pos_;
        if (b > 0 && is_span_white(chars_[b - 1]))
            --b;
        std::vector<std::size_t> unit_ends;
        if (b > 0 && is_ascii_digit(chars_[b - 1]))
            en_walk_units(chars_, pos_, [&](std::size_t end, std::uint16_t) { unit_ends.push_back(end); });
        PrefixWalk w = word_table_prefix_walk(en_whitelist_table(), chars_, pos_);
        while (auto m = word_table_prefix_next(w)) {
            const std::size_t end = pos_ + m->consumed;
            // In "4 min." the unit "min" ends one character before the entry "min.", so end - 1 is
            // among the unit ends and the entry is skipped. Entries without a final full stop are
            // kept, as is everything when no digit comes before.
            if (chars_[end - 1] == '.' && std::find(unit_ends.begin(), unit_ends.end(), end - 1) != unit_ends.end())
                continue;
            emit(end, {WhitelistKind::abbreviation, 0,
                       static_cast<std::uint32_t>(m->entry - en_whitelist_table().entries.data()), 0});
        }
    }

    void clock_hours()
    {
        // Keeps the four digits from being the tail of something longer, such as the 1400 in
        // "11400 hours" or the digits after a decimal point.
        if (pos_ > 0 && (is_ascii_digit(chars_[pos_ - 1]) || chars_[pos_ - 1] == '.' || chars_[pos_ - 1] == ':' ||
                         chars_[pos_ - 1] == ','))
            return;
        // A fifth digit needs no test of its own: it is neither white nor the start of a unit, so
        // "14000 h" finds no unit below.
        for (std::size_t i = 0; i < 4; ++i)
            if (!is_ascii_digit(peek(chars_, pos_ + i)))
                return;
        const auto digit = [&](std::size_t i) { return static_cast<std::uint32_t>(chars_[pos_ + i] - '0'); };
        const std::uint32_t hours = digit(0) * 10 + digit(1), minutes = digit(2) * 10 + digit(3);
        // Hour 24 is taken only as 2400; 2401 is refused.
        if (hours > 24 || minutes > 59 || (hours == 24 && minutes != 0))
            return;
        std::size_t u = pos_ + 4;
        if (is_span_white(peek(chars_, u)))
            ++u;
        // Longer forms come first, since "h" would also match the start of "hours" and the loop
        // stops at its first match.
        for (std::string_view unit : {"hours", "hrs", "hr", "h"}) {
            if (text_at(chars_, u, unit)) {
                // 0930 is stored as 930; clock_hours_words puts the lost zero back as "oh".
                emit(u + unit.size(), {WhitelistKind::clock_hours, 0, hours * 100 + minutes, 0});
                return;
            }
        }
    }

    void saint_names()
    {
        // The three prefixes are equally long and differ in case, so at most one matches; "sT" is
        // not accepted.
        for (std::string_view prefix : {"st", "St", "ST"}) {
            if (!text_at(chars_, pos_, prefix))
                continue;
            std::size_t p = pos_ + 2;
            // Takes full stops in any number, none included, so "St John" works like "St. John". A
            // plain space must follow.
            while (peek(chars_, p) == '.')
                ++p;
            if (peek(chars_, p) != ' ')
                continue;
            first_names(p + 1);
        }
    }

    // Every first name that starts at from and ends where a span may end.
    void first_names(std::size_t from)
    {
        const FirstNames& names = en_first_names();
        std::string name;
        // Grows the name one character at a time and looks up each prefix, so a short name does
        // not hide a longer one that begins with it.
        for (std::size_t end = from; end < chars_.size() && end - from < names.longest;) {
            append_utf8(name, chars_[end]);
            ++end;
            if (const auto entry = names.find(name))
                emit(end, {WhitelistKind::saint_name, 0, u32(*entry), 0});
        }
    }

    void dotted_capitals()
    {
        // Each pass keeps to one separator, so "U.S. A." with its mixed spacing is not read as
        // three capitals.
        for (std::string_view separator : {".", ". "}) {
            const auto m = u32(separator.size());
            std::size_t capitals = 1;
            // Always the position just after the last capital accepted.
            std::size_t l = pos_ + 1;
            // No run of dotted capitals worth reading is longer; the bound
            // keeps "A.A.A.…" from proposing the square of its length.
            while (l < pos_ + max_number_run && text_at(chars_, l, separator) && is_capital_letter(peek(chars_, l + m))) {
                ++capitals;
                l += m + 1;
                if (capitals < 3)
                    continue;
                // The position stays at the last capital even when the span also takes the closing
                // full stop. "U.S.A." is proposed with ends 5 and 6, both with position 5 and the
                // value "USA".
                const WhitelistReading r{WhitelistKind::dotted_capitals, m, 0, u32(l)};
                emit(l, r);
                if (peek(chars_, l) == '.')
                    emit(l + 1, r);
            }
        }
    }

    void city_and_state()
    {
        // A city's name is never longer than this; the bound keeps "a,a,a,…"
        // (every comma starts a word) linear.
        const std::size_t limit = std::min(chars_.size(), pos_ + max_number_run);
        // Here k is the last character of the city, so the city has at least one character and no
        // white space. In "New York, NY" the match therefore starts at "York".
        for (std::size_t k = pos_; k < limit && !is_span_white(chars_[k]); ++k) {
            if (peek(chars_, k + 1) != ',')
                continue;
            const bool spaced = peek(chars_, k + 2) == ' ';
            if (!is_capital_letter(peek(chars_, spaced ? k + 3 : k + 2)))
                continue;
            // The state lookup starts skip characters after the comma's index. In "Reno, NV" k is
            // 3 and the comma is at 4, so skip 2 looks up from 6, the "N".
            for (std::uint32_t skip = 1; skip <= (spaced ? 2u : 1u); ++skip)
                walk(en_us_state_table(), k + 1 + skip, [&](std::uint32_t e) {
                    return WhitelistReading{WhitelistKind::city_state, skip, e, u32(k + 1)};
                });
        }
    }

    Chars chars_;
    std::size_t pos_;
    std::vector<SpanCandidate>& out_;
};

} // namespace

void WhitelistTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos < chars.size())
        WhitelistScan(chars, pos, out).run();
}

void WhitelistTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    // The payload tag tells this tagger's records from others; only a payload with that tag is
    // unpacked.
    render_from_log(*this, whitelist_kind, whitelist_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        return whitelist_reading_text(chars, start, WhitelistReading::unpack(p));
                    });
}

} // namespace tavro::normaliser::en
