/*
 * Assembles the Hungarian language: a tagger that runs a set of readers over a text, a rewrite of
 * section numbers before tagging, and the verbalizers. Proposing and rendering are separate steps.
 * propose collects candidate spans whose rank records which reader made them, and render later
 * decodes that rank to produce the text of a candidate that has none. sub_tagger_mask narrows the
 * readers by the first character, and the matcher and the language are each built once and shared.
 */
#include "lang/hu/hu_language.h"

#include "built_once.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/hu/numbers.h"
#include "lang/hu/taggers/fraction.h"
#include "lang/hu/taggers/taggers.h"
#include "lang/hu/taggers/time.h"
#include "lang/hu/verbalizers/verbalizers.h"
#include "make_language.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tavro::normaliser::hu {
namespace {

using Index = SubTaggerIndex;

// The rank of a time reading whose own rank within its reader is 0.
constexpr std::int32_t time_rank = static_cast<std::int32_t>(Index::time) * 1000;

constexpr std::uint32_t bit(Index i) { return std::uint32_t{1} << static_cast<std::size_t>(i); }

// Readers tried at whatever character a span starts with; the mask adds the others.
constexpr std::uint32_t any_char = bit(Index::whitelist) | bit(Index::date) | bit(Index::money) |
                                   bit(Index::electronic) | bit(Index::word);
// One low bit per reader, so 15 readers give 32767. The count must stay below 32 for the shift to
// fit.
constexpr std::uint32_t all_readers = (std::uint32_t{1} << sub_tagger_count) - 1;

// The readers by index.
constexpr std::array<SubTagger, sub_tagger_count> sub_taggers = {
    whitelist_tag, composite_tag, roman_tag, measure_tag, time_tag, fraction_tag, cardinal_tag, date_tag,
    ordinal_tag,   decimal_tag, money_tag, telephone_tag, electronic_tag, serial_tag, word_tag,
};

class HuTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // A start inside a word is refused, so readers never see the tail of one.
        if (pos > 0 && pos <= chars.size() && !is_boundary_char(chars[pos - 1]))
            return;
        // The time memo is restarted at position 0, so proposing for a text has to begin there
        // before its later positions.
        if (pos == 0)
            start_time_memo();
        run_at(chars, pos, out, 0, 0);
        // "~" or "±" also opens a reading of what follows, proposed from the sign's position. The
        // shifted weight and rank mark it, and render must undo both by the same amounts.
        if (pos < chars.size() && (chars[pos] == '~' || chars[pos] == 0xB1)) {
            const std::size_t after = after_prefix(chars, pos);
            if (after < chars.size())
                run_at(chars, after, out, -prefix_bonus, prefix_rank);
        }
    }

    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        if (!candidate.text.empty())
            return;
        // Ranks from prefix_rank up mean a sign in front, so plain ranks have to stay below it.
        if (candidate.rank < prefix_rank) {
            render_at(chars, start, candidate.end, candidate.weight, candidate.rank, candidate);
            return;
        }
        const std::size_t after = after_prefix(chars, start);
        SpanCandidate inner{std::string(), candidate.end, candidate.weight + prefix_bonus,
                            candidate.rank - prefix_rank};
        render_at(chars, after, inner.end, inner.weight, inner.rank, inner);
        // Closes the sign's token and opens one for the inner reading, so a single candidate
        // yields two tokens. The outermost braces are left to whoever wraps the text.
        candidate.text = std::string(chars[start] == '~' ? "name: \"körülbelül\"" : "name: \"plusz-mínusz\"") +
                         " } tokens { " + inner.text;
    }

private:
    bool is_boundary_char(char32_t c) const
    {
        return is_span_white(c) || char_set_contains(hu_span_matcher().members(), c);
    }

    bool ends_at_boundary(std::span<const char32_t> chars, std::size_t end) const
    {
        return end == chars.size() || (end < chars.size() && is_boundary_char(chars[end]));
    }

    static std::size_t after_prefix(std::span<const char32_t> chars, std::size_t pos)
    {
        // Skips the sign and at most one space: for "~ 5" at 0 the result is 2. A sign at the very
        // end gives the text's length, which propose checks for.
        return pos + 1 + (pos + 1 < chars.size() && chars[pos + 1] == ' ' ? 1 : 0);
    }

    void run_at(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out,
                std::int64_t weight_shift, std::int32_t rank_shift) const
    {
        const std::uint32_t mask = sub_tagger_mask(chars, pos);
        for (std::size_t index = 0; index < sub_tagger_count; ++index) {
            if ((mask & (std::uint32_t{1} << index)) == 0)
                continue;
            const std::size_t first = out.size();
            ReadingSink sink = ReadingSink::collect(out);
            sub_taggers[index](chars, pos, sink);
            // Only candidates added by this reader are examined, from index first on; those ending
            // inside a word are dropped.
            const auto kept = std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                             [&](const SpanCandidate& c) { return !ends_at_boundary(chars, c.end); });
            out.erase(kept, out.end());
            for (std::size_t i = first; i < out.size(); ++i) {
                out[i].weight += weight_shift;
                // Puts the reader into the rank: rank 2 from the reader at index 4 becomes 4002. A
                // reader's own ranks must stay below 1000, or render_at would pick the wrong
                // reader.
                out[i].rank += rank_shift + static_cast<std::int32_t>(index * 1000);
            }
        }
    }

    static void render_at(std::span<const char32_t> chars, std::size_t pos, std::uint32_t end, std::int64_t weight,
                          std::int32_t rank, SpanCandidate& candidate)
    {
        // A time read while proposing is written from the thread's memo.
        if (rank == time_rank && weight == time_weight)
            if (auto text = time_memo_text(pos, end)) {
                candidate.text = std::move(*text);
                return;
            }
        // Undoes the packing: 4002 gives reader 4 and own rank 2. The reader is then run again at
        // the same place, and end, weight and rank single out the chosen reading.
        const auto index = static_cast<std::size_t>(rank / 1000);
        if (rank < 0 || index >= sub_tagger_count)
            throw std::logic_error("a chosen Hungarian reading names no reader");
        candidate.text = render_by_rerun(end, weight, rank % 1000,
                                         [&](ReadingSink& sink) { sub_taggers[index](chars, pos, sink); });
    }
};

SpanMatcher build_span_matcher() { return span_matcher_new(hu_span_matcher_weight); }

// A version or section number before or after its word is read group by
// group ("verzió 12.10", "a 12.10 verzió"), where it was read as a clock
// time; each group whole ("tizenkettő", not the "tizenkét" before a noun).
// Its own readers read a "v" written against the number.
constexpr auto section_words = std::to_array<std::u32string_view>({U"§"});
constexpr auto section_stems = std::to_array<std::u32string_view>(
    {U"verzió", U"kiadás", U"fejezet", U"szakasz", U"bekezdés", U"cikk", U"paragrafus"});

std::optional<std::string> section_group_words(std::string_view digits)
{
    // "12" goes 1, then 1 * 10 + 2 = 12, and is read as a whole number, so leading zeros are not
    // spoken. The input must be ASCII digits that fit Value.
    Value value = 0;
    for (const char digit : digits)
        value = value * 10 + static_cast<Value>(digit - '0');
    return number_words(value);
}

// The stems are given twice because the number may stand before or after its word.
const SectionNumberWords section_numbers{section_words, section_stems, section_stems, U"pont", {}, true,
                                         section_group_words};

std::optional<CodePoints> section_numbers_read(std::span<const char32_t> chars)
{
    return rewrite_section_numbers(chars, section_numbers);
}

LanguageDescription describe_hu()
{
    LanguageDescription hu("hu", {0, 0}, hu_verbalize_token);
    // hu_tagger returns the first tagger, so this one has to stay in front.
    hu.taggers.push_back(std::make_unique<HuTagger>());
    hu.preprocess = section_numbers_read;
    hu.span_matcher = std::make_unique<SpanMatcher>(hu_span_matcher());
    hu.verbalize_sentence = hu_verbalize_sentence;
    return hu;
}

} // namespace

std::uint32_t sub_tagger_mask(std::span<const char32_t> chars, std::size_t pos)
{
    // A reader whose bit is left out is never run at this position, so a reader that learns a new
    // first character needs its bit here too.
    if (pos >= chars.size())
        return 0;
    const char32_t c = chars[pos];
    if (is_hu_letter(c)) {
        std::uint32_t mask = any_char | bit(Index::roman) | bit(Index::measure) | bit(Index::ordinal) |
                             bit(Index::serial);
        // The match is exact in case: "A" admits the telephone reader, "a" does not.
        if (c == 'A' || c == 'f' || c == 't' || c == 'h')
            mask |= bit(Index::telephone);
        return mask;
    }
    if (is_ascii_digit(c))
        return all_readers & ~bit(Index::roman);
    // After a minus the next character decides: "-5" allows measure, fraction, cardinal and
    // decimal, while "-½" allows just the first two. A minus at the end of the text sees 0, which
    // adds nothing.
    const char32_t n = is_minus(c) ? (pos + 1 < chars.size() ? chars[pos + 1] : 0) : c;
    const bool numeric = is_minus(c) && is_ascii_digit(n);
    const bool fraction_like = numeric || is_vulgar_fraction(n);
    std::uint32_t mask = any_char;
    if (fraction_like)
        mask |= bit(Index::measure) | bit(Index::fraction);
    if (numeric)
        mask |= bit(Index::cardinal) | bit(Index::decimal);
    if (c == '{')
        mask |= bit(Index::ordinal);
    if (c == '(' || c == '+')
        mask |= bit(Index::telephone);
    if (is_listed_greek(c))
        mask |= bit(Index::serial);
    return mask;
}

const SpanMatcher& hu_span_matcher()
{
    return built_once<SpanMatcher, build_span_matcher>();
}

const Tagger& hu_tagger() { return *hu_language().taggers().front(); }

const Language& hu_language() { return built_language<describe_hu>(); }

} // namespace tavro::normaliser::hu
