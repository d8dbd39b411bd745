/*
 * Finds the Korean readings that may start at a position and writes the text of the chosen one.
 * The input first has its clock ranges, digit groups, scores and ranges rewritten. A bit mask per
 * position then tells which rows of the tagger table are worth running, and run_row turns what a
 * row finds into an end, a weight, a cost and a build. propose keeps the best weight and cost for
 * an end without building text, and render runs the rows again to build the text that matches. Row
 * numbers tie the table, the masks and the costs together, so they must change together.
 */
#include "lang/ko/ko_language.h"

#include "built_once.h"
#include "lang/common/digit_groups.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/number_units.h"
#include "lang/common/reading_sink.h"
#include "lang/ko/agreement.h"
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "make_language.h"

#include <array>
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

namespace tavro::normaliser::ko {
namespace {

// Units and signs after a number, read as their Korean names.
constexpr std::array<NumberUnit, 21> units = {{
    {"km/h", "킬로미터 퍼 아워", "킬로미터 퍼 아워"},
    {"㎢", "제곱킬로미터", "제곱킬로미터"},
    {"㎡", "제곱미터", "제곱미터"},
    {"m²", "제곱미터", "제곱미터"},
    {"㎞", "킬로미터", "킬로미터"},
    {"㎝", "센티미터", "센티미터"},
    {"㎏", "킬로그램", "킬로그램"},
    {"㎖", "밀리리터", "밀리리터"},
    {"km", "킬로미터", "킬로미터"},
    {"cm", "센티미터", "센티미터"},
    {"mm", "밀리미터", "밀리미터"},
    {"m", "미터", "미터"},
    {"kg", "킬로그램", "킬로그램"},
    {"mg", "밀리그램", "밀리그램"},
    {"g", "그램", "그램"},
    {"ml", "밀리리터", "밀리리터"},
    {"L", "리터", "리터"},
    {"℃", "도", "도"},
    {"°C", "도", "도"},
    {"%", "퍼센트", "퍼센트"},
    {"％", "퍼센트", "퍼센트"},
}};

// Above the measure reader's, which reads a unit standing alone, and below
// a plain word, which a unit with a particle written onto it would be.
constexpr std::int64_t unit_weight = 50000000;

// Words of a match or its result: "3-1" in their sentence is a score.
constexpr std::array<std::u32string_view, 14> ko_score_words = {U"이겼", U"이기", U"승리", U"졌", U"패배", U"패했", U"비겼", U"무승부", U"경기", U"점수", U"스코어", U"결승", U"역전", U"꺾"};

// Particles that make "3-1" before them a result.
constexpr std::array<std::u32string_view, 4> ko_result_particles = {U"로", U"으로", U"였", U"이었"};

// "1,500" is one number before any reader sees its comma; "3-1" a score
// in a sentence about a match or before a result particle, "2:1" wherever
// it stands; "3-5일" a range, "10-20명" said "열 명에서 스무 명".
std::optional<CodePoints> join_comma_groups(std::span<const char32_t> input)
{
    // Two clock times joined by a hyphen or a tilde are a range of hours.
    static const ClockRangeWords clock_words{{}, U"", U"에서 ", U"", U"", {}, U"-\u2013~\uFF5E", true};
    // Each step reads the result of the one before: clock ranges go first, so their hyphen is gone
    // before the score and range steps look for one, and commas go before ranges, so that those
    // see whole numbers.
    const std::optional<CodePoints> clocks = join_clock_ranges(input, clock_words);
    // Views the storage of clocks when there is one, so clocks must stay unchanged until the last
    // step has read chars.
    const std::span<const char32_t> chars = clocks ? std::span<const char32_t>(*clocks) : input;
    std::optional<CodePoints> joined = join_digit_groups(chars, U",");
    // The call reads from joined while it runs; joined is replaced only after the call has
    // returned a text of its own.
    if (std::optional<CodePoints> scored =
            join_unspaced_scores(joined ? std::span<const char32_t>(*joined) : chars, ko_score_words, U" 대 ", ko_result_particles))
        joined = std::move(scored);
    std::optional<CodePoints> ranged =
        join_unspaced_ranges(joined ? std::span<const char32_t>(*joined) : chars, U"에서 ", {}, ko_range_counter, ko_range_counts);
    // The range step worked on the latest text, so its result already holds the earlier changes.
    // Failing that, the latest earlier result is returned, and nullopt if no step gave one.
    if (ranged)
        return ranged;
    return joined ? joined : clocks;
}

// The index of the Word row in build_table; it must follow that row if the table is reordered.
constexpr std::size_t word_row = 6;
// Worth 100,000 characters of end position at 10,000 each, so it outweighs the other terms in
// ordinary text. At most one is added to a cost, as the conditions for it exclude one another.
constexpr std::int64_t sign_cost = 1'000'000'000;

// The place of an entry is its row number, which build_start_masks and compute_masks write as
// plain numbers: inserting a row in the middle shifts them all. Lower weights win in propose, so
// the Word row at 100000000 gives way to a reader near 1100000 that adds little weight of its own.
std::array<KoTaggerRow, ko_row_count> build_table()
{
    using K = KoRowKind;
    using R = KoCostRule;
    return {{
        {K::Push, ko_cardinal_candidates, nullptr, "", 1100000, R::SignedSplit},
        {K::Push, ko_date_candidates, nullptr, "date", 1100000, R::Plain},
        {K::Push, ko_time_candidates, nullptr, "time", 1100000, R::Plain},
        {K::List, nullptr, ko_fraction_tagger, "fraction", 1000000, R::Signed},
        {K::List, nullptr, ko_ordinal_candidates, "ordinal", 1100000, R::Plain},
        {K::List, nullptr, ko_decimal_tagger, "decimal", 1050000, R::Signed},
        {K::Word, nullptr, nullptr, "", 100000000, R::Plain},
        {K::Push, ko_money_candidates, nullptr, "money", 1100000, R::Shifted},
        {K::List, nullptr, ko_measure_tagger, "measure", 1100000, R::Signed},
        {K::Push, ko_range_marker_candidates, nullptr, "", 1000000, R::Plain},
        {K::List, nullptr, ko_abbreviation_candidates, "", 1100000, R::Plain},
        {K::List, nullptr, ko_telephone_candidates, "telephone", 1100000, R::Plain},
        {K::Push, ko_electronic_candidates, nullptr, "electronic", 1110000, R::Plain},
    }};
}

// Start-character masks: which rows may begin at a character that is not a
// digit.
struct StartMasks {
    // One bit per row, so row numbers must stay below 16. ASCII characters index the array
    // directly; the rest go to the vector, which has to be sorted and merged before at is called.
    std::array<std::uint16_t, 128> ascii{};
    std::vector<std::pair<char32_t, std::uint16_t>> other; // sorted
    void add(char32_t c, std::size_t row)
    {
        const auto bit = static_cast<std::uint16_t>(1u << row);
        if (c < 0x80) {
            ascii[c] |= bit;
            return;
        }
        other.emplace_back(c, bit);
    }
    void add_all(std::u32string_view chars, std::size_t row)
    {
        for (char32_t c : chars)
            add(c, row);
    }
    // Only the first code point of a written form matters here. Empty entries are skipped because
    // they have none to decode.
    void add_first_chars(const WordTable& table, std::size_t row)
    {
        for (const WordTableEntry& entry : table.entries) {
            std::size_t length = 0;
            if (!entry.written.empty())
                add(decode_at(entry.written, 0, length), row);
        }
    }
    std::uint16_t at(char32_t c) const
    {
        if (c < 0x80)
            return ascii[c];
        // Compares characters alone and reads a single entry, so a character listed twice would
        // lose the bits of its second entry.
        const auto it = std::lower_bound(other.begin(), other.end(), std::pair<char32_t, std::uint16_t>{c, 0},
                                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return it != other.end() && it->first == c ? it->second : 0;
    }
};

// The numbers are rows of build_table. A character may open several: the literal sets alone give
// "-" rows 0, 5 and 8, that is 1 + 32 + 256 = 289. Digits are absent because compute_masks decides
// them from their surroundings.
StartMasks build_start_masks()
{
    StartMasks masks;
    masks.add_all(U"-+(", 0);
    masks.add_all(U"기(\uFF08 \t\n\r\u00A0", 1);
    masks.add_first_chars(ko_weekdays(), 1);
    masks.add_all(U"반정자", 2);
    masks.add_first_chars(ko_day_part_words(), 2);
    masks.add_all(U"-마", 5);
    masks.add_all(U"-마√", 8);
    masks.add_all(U"+(", 11);
    masks.add_first_chars(ko_currency_symbols(), 7);
    masks.add_all(U"\u301C부", 9);
    masks.add_first_chars(ko_abbreviations(), 10);
    masks.add_first_chars(ko_card_words(), 12);
    std::sort(masks.other.begin(), masks.other.end());
    // One entry per character, holding the union of its bits.
    std::vector<std::pair<char32_t, std::uint16_t>> merged;
    // Sorting has put equal characters side by side, so comparing with the last merged entry is
    // enough.
    for (const auto& [c, bits] : masks.other) {
        if (!merged.empty() && merged.back().first == c)
            merged.back().second |= bits;
        else
            merged.emplace_back(c, bits);
    }
    masks.other = std::move(merged);
    return masks;
}

const StartMasks& start_masks()
{
    return built_once<StartMasks, build_start_masks>();
}

// The masks of the whole text the thread tags now.
struct MaskCache {
    // The pointer and the length identify the text; its contents are not compared. clear drops
    // just the flag and leaves the vectors their storage for the next text.
    const char32_t* data = nullptr;
    std::size_t length = 0;
    bool filled = false;
    std::vector<std::uint16_t> masks;
    std::vector<bool> word_dotted;          // a "." before an ASCII letter lies ahead in the word run
    std::vector<std::uint32_t> word_end;    // the end of the word run through the position
    void clear() { filled = false; }
};

constexpr std::uint16_t bit(std::size_t row) { return static_cast<std::uint16_t>(1u << row); }

bool is_space_or_nbsp(char32_t c) { return ko_is_space_or_nbsp(c); }

// Works out the whole text at once. The backward passes carry what lies ahead from right to left,
// so the forward pass can look it up at a position instead of scanning on from there.
void compute_masks(Chars text, MaskCache& cache)
{
    const std::size_t n = text.size();
    std::vector<std::uint16_t>& masks = cache.masks;
    std::vector<bool>& word_dotted = cache.word_dotted;
    masks.assign(n, 0);
    // One entry more than the text, so that k + 1 can be read at the last character.
    word_dotted.assign(n + 1, false);
    cache.word_end.assign(n + 1, static_cast<std::uint32_t>(n));
    // Whitespace and digits break a word run and get their own position as its end. For "가나 다" the
    // ends are 2, 2, 2 and 4.
    for (std::size_t k = n; k-- > 0;) {
        const char32_t c = text[k];
        if (is_space_or_nbsp(c) || is_ascii_digit(c)) {
            cache.word_end[k] = static_cast<std::uint32_t>(k);
            continue;
        }
        cache.word_end[k] = cache.word_end[k + 1];
        // The range test comes before isalpha, whose behaviour is undefined for values that do not
        // fit an unsigned char.
        const bool dot_here = c == U'.' && k + 1 < n && text[k + 1] < 0x80 && std::isalpha(static_cast<int>(text[k + 1])) != 0;
        word_dotted[k] = word_dotted[k + 1] || dot_here;
    }
    // Backward pass: a dotted run lies at or after each position.
    std::vector<bool> dotted(n + 1, false);
    // Unlike word_dotted, this run goes on through digits and accepts a digit after the dot: in
    // "3.5" it is true at the "3".
    for (std::size_t k = n; k-- > 0;) {
        const char32_t c = text[k];
        if (is_space_or_nbsp(c))
            continue;
        const bool dot_here = c == U'.' && k + 1 < n && text[k + 1] < 0x80 &&
                              std::isalnum(static_cast<int>(text[k + 1])) != 0;
        dotted[k] = dotted[k + 1] || dot_here;
    }
    // Backward pass: a "/" or 분의 lies ahead over the characters a fraction
    // may hold, and a fraction may start at the position.
    std::vector<bool> fraction_ahead(n + 1, false);
    std::vector<bool> fraction_start(n + 1, false);
    static constexpr std::u32string_view fraction_connectors = U" \t\n\r\u00A0-.√과너마스와이";
    static constexpr std::u32string_view fraction_signs = U"-마√";
    // A start looks at the position after it, never at its own sign. In "3/4" the "/" sets
    // fraction_ahead at 1, which makes 0 a start; the "/" and the "4" have nothing ahead of them
    // and are none.
    for (std::size_t k = n; k-- > 0;) {
        const char32_t c = text[k];
        const bool next_ahead = fraction_ahead[k + 1];
        fraction_start[k] = next_ahead && (is_ascii_digit(c) || fraction_signs.find(c) != std::u32string_view::npos);
        fraction_ahead[k] = c == U'/' || (c == U'분' && k + 1 < n && text[k + 1] == U'의') ||
                            (next_ahead && (is_ascii_digit(c) || fraction_connectors.find(c) != std::u32string_view::npos));
    }
    // Whether a unit follows at pos or after the whitespace there.
    auto unit_after = [&](std::size_t pos) {
        return ko_unit_follows(text, pos) || ko_unit_follows(text, ko_skip_space(text, pos));
    };
    const StartMasks& starts = start_masks();
    // Both values hold for a whole digit run and are worked out again only when k has reached its
    // end, so later digits of a long run reuse them.
    std::size_t run_end = 0;
    bool unit_after_run = false;
    for (std::size_t k = 0; k < n; ++k) {
        const char32_t c = text[k];
        std::uint16_t mask = 0;
        if (is_ascii_digit(c)) {
            if (run_end <= k) {
                run_end = ko_digit_run_end(text, k);
                // The second test looks past a decimal point: in "3.5kg" the run ends at the dot,
                // and the unit is found after the "5".
                unit_after_run = unit_after(run_end) || (run_end < n && text[run_end] == U'.' &&
                                                         unit_after(ko_digit_run_end(text, run_end + 1)));
            }
            // 0 stands for the end of the text and matches none of the tests below.
            const char32_t after = run_end < n ? text[run_end] : 0;
            // Counted from k, not from where the run began, so the tail of a longer run is tested
            // too: in "5010-" position 1 has a run of 3 and opens row 11.
            const std::size_t run = run_end - k;
            mask |= bit(0);
            if (std::u32string_view(U"-./년월일").find(after) != std::u32string_view::npos && after != 0)
                mask |= bit(1);
            // A colon may stand after whitespace, while 시, 분 and 초 must touch the digits.
            const std::size_t visible = ko_skip_space(text, run_end);
            if (after == U'분' || after == U'시' || after == U'초' || (visible < n && text[visible] == U':'))
                mask |= bit(2);
            if (fraction_start[k])
                mask |= bit(3) | bit(8);
            if (after == U'번')
                mask |= bit(4);
            if (unit_after_run)
                mask |= bit(8);
            if (after == U'.')
                mask |= bit(5);
            // The test of run comes first, so text[k + 1] is read only where another digit is
            // known to follow.
            const bool seoul = run == 2 && c == U'0' && text[k + 1] == U'2';
            // A nationwide service number ("1588-1234"), not a block of another.
            const bool service = run == 4 && c == U'1' && after == U'-' &&
                                 (text[k + 1] == U'5' || text[k + 1] == U'6' || text[k + 1] == U'8') &&
                                 (k == 0 || text[k - 1] != U'-');
            if ((run == 3 || seoul || service) && (after == U'-' || after == U'.'))
                mask |= bit(11);
            if (ko_money_may_start(text, k))
                mask |= bit(7);
            // Four digits before a space or a hyphen open this row even with no dot ahead.
            if (dotted[k] || (run == 4 && (after == U' ' || after == U'-')))
                mask |= bit(12);
        } else {
            mask = starts.at(c);
            if (fraction_start[k])
                mask |= bit(3);
            if (is_space_or_nbsp(c)) {
                // Whitespace opens the date row only if a bracket, ASCII or full-width, is the
                // next visible character; otherwise the bit from the start table is taken away
                // again.
                const std::size_t next = ko_skip_space(text, k);
                if (next >= n || (text[next] != U'(' && text[next] != 0xFF08))
                    mask &= static_cast<std::uint16_t>(~bit(1));
            } else {
                // The word row opens at a character that is neither a digit nor whitespace,
                // matching the breaks of the word runs.
                mask |= bit(word_row);
            }
            if (dotted[k])
                mask |= bit(12);
        }
        masks[k] = mask;
    }
}

// Runs one row at start and reports each candidate as (end, weight, cost,
// build), build appending the candidate's complete token text.
template <class Report>
void run_row(std::size_t row_index, Chars text, std::size_t start, const Report& report)
{
    const KoTaggerRow& row = ko_tagger_table()[row_index];
    // Wraps the inner text as "date { ... }", or writes it bare for rows with no class name.
    auto frame = [&row](std::string& out, const auto& inner) {
        if (row.class_name.empty()) {
            inner(out);
            return;
        }
        out += row.class_name;
        out += " { ";
        inner(out);
        out += " }";
    };
    switch (row.kind) {
    case KoRowKind::Word:
        // A run holds no space, so its text never ends the quoted value early.
        ko_word_ends(text, start, ko_word_run_at(text, start), [&](std::size_t end) {
            // The build and the lambdas behind it are temporaries that end with this call, so
            // report may run the build but must not keep it.
            report(end, row.weight, ko_candidate_cost(text, start, end, row_index, false),
                   KoBuild([&](std::string& out) { ko_write_field(out, "name", [&](std::string& o) {
                                                       ko_append_utf8(o, text, start, end);
                                                   }); }));
        });
        return;
    case KoRowKind::Push: {
        if (row.push == nullptr)
            return;
        // A local class cannot use the variables of the function around it, so the adapter
        // receives what it needs through its constructor and looks the row up again.
        struct Adapter final : KoPush {
            const Report& report;
            Chars text;
            std::size_t start;
            std::size_t row_index;
            decltype(frame)& framer;
            Adapter(const Report& r, Chars t, std::size_t s, std::size_t i, decltype(frame)& f)
                : report(r), text(t), start(s), row_index(i), framer(f)
            {
            }
            void operator()(std::size_t end, std::int64_t weight, bool doubtful, const KoBuild& build) override
            {
                // An end that does not move past start would make an empty token, so it is
                // dropped, as in the List case below.
                if (end <= start)
                    return;
                const KoTaggerRow& row = ko_tagger_table()[row_index];
                report(end, weight + row.weight, ko_candidate_cost(text, start, end, row_index, doubtful),
                       KoBuild([&](std::string& out) { framer(out, build); }));
            }
        } adapter(report, text, start, row_index, frame);
        row.push(text, start, adapter);
        return;
    }
    case KoRowKind::List: {
        if (row.list == nullptr)
            return;
        for (const KoListCandidate& item : row.list(text, start)) {
            if (item.end <= start)
                continue;
            // List readers have no way to mark a candidate as doubtful, so their cost is always
            // taken without doubt. The text writer views item, which lasts as long as the call.
            report(item.end, item.weight + row.weight, ko_candidate_cost(text, start, item.end, row_index, false),
                   KoBuild([&](std::string& out) { frame(out, ko_text_writer(item.text)); }));
        }
        return;
    }
    }
}

LanguageDescription describe_ko()
{
    LanguageDescription ko("ko", {7, 0}, ko_verbalize_token);
    ko.taggers.push_back(std::make_unique<KoreanTagger>());
    ko.verbalize_sentence = ko_verbalize_sentence;
    ko.preprocess = join_comma_groups;
    ko.taggers.push_back(std::make_unique<NumberUnitTagger>(NumberUnits{units, nullptr, unit_weight, true}));
    return ko;
}

} // namespace

const std::array<KoTaggerRow, ko_row_count>& ko_tagger_table()
{
    return built_once<std::array<KoTaggerRow, ko_row_count>, build_table>();
}

// Orders candidates of equal weight, lower first: 10,000 per character of end plus 1,000 per row,
// with the rule's penalties. A fraction (row 3) from 0 to 3 costs 30,000 + 3,000 = 33,000, and
// 1,000,033,000 if it starts with "-". It depends on nothing but its arguments and the table,
// which render relies on. start must lie inside the text.
std::int32_t ko_candidate_cost(Chars text, std::size_t start, std::size_t end, std::size_t row, bool doubtful)
{
    const KoCostRule rule = ko_tagger_table()[row].rule;
    // Summed in 64 bits and clamped at the end, so a very long text saturates the result instead
    // of overflowing it.
    auto c = static_cast<std::int64_t>(end) * 10'000;
    const bool signed_rule = rule == KoCostRule::Signed || rule == KoCostRule::SignedSplit;
    if (signed_rule && (text[start] == U'+' || text[start] == U'-'))
        c += sign_cost;
    // Puts back a doubtful reading that begins at a "2" with digits on both sides, such as one
    // starting at position 1 of "123".
    if (rule == KoCostRule::SignedSplit && doubtful && start != 0 && text[start] == U'2' &&
        is_ascii_digit(text[start - 1]) && start + 1 < text.size() && is_ascii_digit(text[start + 1]))
        c += sign_cost;
    if (rule == KoCostRule::Shifted) {
        // Takes off twice what a character of end adds, so the cost may go negative: row 7 from 5
        // to 8 gives 80,000 - 100,000 + 7,000 = -13,000.
        c -= 20'000 * static_cast<std::int64_t>(start);
        if (doubtful)
            c += sign_cost;
    }
    c += 1'000 * static_cast<std::int64_t>(row);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The first call for a text fills the masks of all its positions; later calls with the same
// pointer and length just index them. position must be below the text's size.
std::uint16_t ko_position_mask(Chars text, std::size_t position)
{
    auto cache = text_scratch<MaskCache>(position);
    if (!cache->filled || cache->data != text.data() || cache->length != text.size()) {
        compute_masks(text, *cache);
        cache->data = text.data();
        cache->length = text.size();
        cache->filled = true;
    }
    return cache->masks[position];
}

KoWordRun ko_word_run_at(Chars text, std::size_t position)
{
    // Called for its effect, with the mask dropped: it fills word_end and word_dotted for this
    // text. It has to come before the borrow below, which reads them without checking which text
    // they belong to.
    ko_position_mask(text, position);
    const auto cache = PerThreadSlot<Exclusive<MaskCache>>::get().borrow();
    return {cache->word_end[position], cache->word_dotted[position]};
}

void KoreanTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    (void)text_scratch<KoDigitRunEnd>(pos);
    (void)text_scratch<KoAmountRunEnd>(pos);
    // out may already hold candidates from elsewhere; merging starts here so that those are left
    // alone.
    const std::size_t first = out.size();
    const std::uint16_t mask = ko_position_mask(chars, pos);
    auto keep = [&](std::size_t end, std::int64_t weight, std::int32_t cost, const KoBuild&) {
        for (std::size_t i = first; i < out.size(); ++i) {
            SpanCandidate& c = out[i];
            if (c.end != end)
                continue;
            // For one end the lower weight wins, and the cost decides between equal weights:
            // weight 1000000 at cost 33,000 beats weight 1100000 at cost 30,000. On a full tie the
            // earlier row stays.
            if (weight < c.weight || (weight == c.weight && cost < c.rank)) {
                c.weight = weight;
                c.rank = cost;
            }
            return;
        }
        // The text is left empty and the build is not run; render writes it later from the end,
        // weight and rank kept here.
        out.push_back({std::string(), static_cast<std::uint32_t>(end), weight, cost});
    };
    for (std::size_t row = 0; row < ko_row_count; ++row)
        if ((mask & bit(row)) != 0)
            run_row(row, chars, pos, keep);
}

void KoreanTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // The same mask as in propose, so the same rows run in the same order.
    const std::uint16_t mask = ko_position_mask(chars, start);
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        for (std::size_t row = 0; row < ko_row_count && !sink.done(); ++row) {
            if ((mask & bit(row)) == 0)
                continue;
            // The rank is the cost propose stored. A row whose cost for this end differs from it,
            // with doubt and without, cannot have made the candidate, so its reader is not run
            // again. Both values are tried because doubt is known only once the reader reports.
            const bool may_match = ko_candidate_cost(chars, start, candidate.end, row, false) == candidate.rank ||
                                   ko_candidate_cost(chars, start, candidate.end, row, true) == candidate.rank;
            if (!may_match)
                continue;
            run_row(row, chars, start, [&](std::size_t end, std::int64_t weight, std::int32_t cost, const KoBuild& build) {
                // The text is built inside the callable, so a candidate costs no string unless the
                // sink asks for it.
                sink.emit(end, weight, cost, [&] {
                    std::string text;
                    text.reserve(64);
                    build(text);
                    return text;
                });
            });
        }
    });
}

const Language& ko_language() { return built_language<describe_ko>(); }

} // namespace tavro::normaliser::ko
