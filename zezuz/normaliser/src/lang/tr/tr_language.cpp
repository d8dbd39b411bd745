/*
 * Assembles the Turkish language: rewrites applied to the numbers beforehand, a punctuation
 * matcher and a tagger that offers candidate spans and later writes the chosen ones out. Proposing
 * stores only an end, a cost and a rank for each candidate; the rank encodes class and reading
 * number, and rendering runs the class's reader again to fetch the words. The two phases share
 * per-thread scratch tables, filled at position 0 of a text and used by the positions after it.
 * Class readers must therefore list their readings in a stable order.
 */
#include "lang/tr/tr_language.h"

#include "lang/common/letters.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/common/verbalizers.h"
#include "lang/tr/classes.h"
#include "lang/tr/dotted_frames.h"
#include "lang/tr/number_words.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <limits>

namespace tavro::normaliser::tr {
namespace {

// Marks a best_costs slot nobody has written yet. It equals no real position, so the slot never
// passes for one filled from the current start.
constexpr std::size_t no_start = std::numeric_limits<std::size_t>::max();

// ASCII punctuation and the dashes, ellipsis, guillemets and quotation
// marks Turkish text is written with.
constexpr std::u32string_view punctuation = U"!\\\"#$%&'()*+,-./:;<=>?@[]^_`{|}~—–―…«»“”„‘’";

// Fills the tables that every position of the text shares. They have len + 1 entries because spans
// are looked up by their end, which may be len itself.
void start_text(std::span<const char32_t> chars, TrTaggerScratch& scratch)
{
    const std::size_t len = chars.size();
    scratch.weight_log.clear();
    scratch.boundary_marks.assign(len + 1, 1);
    scratch.letter_marks.assign(len + 1, 0);
    scratch.run_ends.assign(len + 1, static_cast<std::uint32_t>(len));
    scratch.number_ends.assign(len + 1, static_cast<std::uint32_t>(len));
    scratch.next_digits.assign(len + 1, static_cast<std::uint32_t>(len));
    scratch.best_costs.assign(len + 1, {no_start, std::numeric_limits<std::int64_t>::max()});
    scratch.utf8.clear();
    // Maps code point positions to bytes, so a span is cut from the shared UTF-8 string without
    // encoding it again. For "ış 5" the offsets are 0, 2, 4, 5 and 6.
    scratch.byte_offsets.resize(len + 1);
    for (std::size_t i = 0; i < len; ++i) {
        scratch.byte_offsets[i] = static_cast<std::uint32_t>(scratch.utf8.size());
        append_utf8(scratch.utf8, chars[i]);
    }
    scratch.byte_offsets[len] = static_cast<std::uint32_t>(scratch.utf8.size());
    // Runs backwards because each entry is taken from the one after it. For "ab 12" run_ends holds
    // 2, 2, 2, 5, 5, number_ends 0, 1, 5, 5, 5 and next_digits 3, 3, 3, 3, 4, each followed by the
    // closing len entry.
    for (std::size_t i = len; i-- > 0;) {
        // One table answers two questions: a span may end before i if this mark is set, and may
        // start at i if the mark of i - 1 is set.
        scratch.boundary_marks[i] = is_alnum_any_script(chars[i]) ? 0 : 1;
        scratch.letter_marks[i] = tr_is_letter(chars[i]) ? 1 : 0;
        scratch.run_ends[i] = is_span_white(chars[i]) ? static_cast<std::uint32_t>(i) : scratch.run_ends[i + 1];
        const bool number_char = (chars[i] >= '0' && chars[i] <= '9') || chars[i] == ' ' || is_sign(chars[i]);
        scratch.number_ends[i] = number_char ? scratch.number_ends[i + 1] : static_cast<std::uint32_t>(i);
        scratch.next_digits[i] = chars[i] >= '0' && chars[i] <= '9' ? static_cast<std::uint32_t>(i) : scratch.next_digits[i + 1];
    }
}

// The text stays empty here; render fills it in if this candidate is chosen.
void offer_name(std::size_t e, std::int32_t rank, std::vector<SpanCandidate>& out)
{
    out.push_back({std::string(), static_cast<std::uint32_t>(e), tr_name_cost, rank});
}

// Plain words: every run of non-whitespace ending at a boundary that no
// cheaper candidate from here covers; after a sign, also the word after it.
void propose_names(std::span<const char32_t> chars, std::size_t pos, const TrTaggerScratch& scratch,
                   std::vector<SpanCandidate>& out)
{
    const std::size_t len = chars.size();
    // After a sign, q is the start of the word behind it, past any spaces.
    const bool signed_span = is_sign(chars[pos]);
    std::size_t q = pos + 1;
    if (signed_span)
        while (q < len && chars[q] == ' ')
            ++q;
    bool plain = true;
    bool after_sign = signed_span;
    // Relies on the other classes having recorded their costs for this position already. A
    // candidate of equal cost does not cover a name.
    const auto covered = [&](std::size_t e) {
        const BestCost& best = scratch.best_costs[e];
        return best.start == pos && best.cost < tr_name_cost;
    };
    const std::size_t last = std::min(len, pos + tr_longest_plain_piece);
    for (std::size_t e = pos + 1; e <= last; ++e) {
        const bool white = is_span_white(chars[e - 1]);
        plain = plain && !white;
        // White space between sign and word is allowed; the first one after the word has begun
        // ends the signed form.
        if (e > q && white)
            after_sign = false;
        if (!plain && !after_sign)
            return;
        if (!scratch.boundary_marks[e] || covered(e))
            continue;
        if (plain)
            offer_name(e, 0, out);
        // In "~abc" the plain form has rank 0 and the spoken sign rank 1. In "~ abc" the space has
        // ruled out the plain form, so the spoken sign is rank 0. render_name decodes the rank by
        // the same rule.
        if (signed_span && e > q && after_sign)
            offer_name(e, plain ? 1 : 0, out);
    }
    // A longer run is offered whole, so that a path still crosses it.
    const std::size_t run_end = scratch.run_ends[pos];
    // No boundary check is needed, as a run ends at white space or at the end of the text.
    if (plain && run_end > last && !covered(run_end))
        offer_name(run_end, 0, out);
}

std::string name_token(std::string_view words)
{
    return name_field(words).value_or(std::string());
}

std::string written_name(std::span<const char32_t> chars)
{
    return name_field(chars).value_or(std::string());
}

void render_name(std::span<const char32_t> chars, std::size_t pos, std::int32_t reading, SpanCandidate& candidate)
{
    const std::size_t end = candidate.end;
    if (is_sign(chars[pos])) {
        std::size_t q = pos + 1;
        while (q < end && chars[q] == ' ')
            ++q;
        // A gap after the sign means the spoken form even at rank 0. The text closes one token and
        // opens the next, so "~ abc" becomes a token for "yaklaşık" and one for "abc"; a sign
        // other than "~" is said "artı eksi".
        if (reading != 0 || q > pos + 1) {
            const std::string_view word = chars[pos] == U'~' ? "yaklaşık" : "artı eksi";
            candidate.text = name_token(word) + " } tokens { " + written_name(chars.subspan(q, end - q));
            return;
        }
    }
    candidate.text = written_name(chars.subspan(pos, end - pos));
}

SpanMatcher punctuation_matcher()
{
    CharSet members;
    for (const char32_t c : punctuation) {
        // Code points below 8192 are set as bits, higher ones are listed. "«" is 171, which is bit
        // 43 of word 2, while "—" is 8212 and goes to the list.
        if (c < 8192)
            members.bitmap[c / 64] |= std::uint64_t{1} << (c % 64);
        else
            members.list.push_back(static_cast<std::uint32_t>(c));
    }
    // The literal is not in code point order: "—" (8212) stands before "–" (8211).
    std::sort(members.list.begin(), members.list.end());
    return SpanMatcher(std::move(members), tr_punctuation_cost);
}

// Beginnings of the words of a match's result: two numbers joined by "-" or
// ":" near one are a score, read as its two numbers ("Maç 2-1 bitti" is "iki bir"),
// never a range or a clock time.
constexpr auto score_words = std::to_array<std::u32string_view>(
    {U"maç", U"skor", U"kazan", U"yenil", U"berabere", U"bitti", U"sonuç", U"gol", U"yendi", U"galip"});

std::optional<CodePoints> join_scores(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, {}, {}, {}, U" ", U"", U"", U""};
    return join_scores_and_ranges(chars, words);
}

// A version or section number, before or after its word ("sürüm 4.2",
// "4.2 sürümü") or after a program's name ("Python 3.12'ye"), is read
// group by group.
constexpr auto section_words = std::to_array<std::u32string_view>(
    {U"§", U"python", U"java", U"ios", U"ipados", U"macos", U"android", U"windows", U"ubuntu", U"debian",
     U"linux", U"chrome", U"firefox", U"safari"});
// This list fills two fields of section_numbers, so a stem added here takes effect in both.
constexpr auto section_stems =
    std::to_array<std::u32string_view>({U"sürüm", U"versiyon", U"bölüm", U"madde", U"kısım", U"fıkra", U"baskı"});
// "Bölüm 3.2'de" takes its case suffix on its last group.
const SectionNumberWords section_numbers{section_words, section_stems, section_stems, U"nokta", U"sürüm",
                                          true,          nullptr,       true};

// Section numbers come first because "4.2" in "sürüm 4.2" has the same shape as a dotted date or
// clock; its neighbouring word has to claim it before the dotted rewrite is tried.
std::optional<CodePoints> prepare_numbers(std::span<const char32_t> chars)
{
    return rewrite_in_turn(
        chars, [](std::span<const char32_t> text) { return rewrite_section_numbers(text, section_numbers); },
        tr_frame_dotted_dates_and_clocks, join_scores);
}

LanguageDescription describe_tr()
{
    LanguageDescription tr("tr", {2, 0}, basic_verbalize_token);
    tr.taggers.push_back(std::make_unique<TrTagger>());
    tr.preprocess = prepare_numbers;
    tr.span_matcher = std::make_unique<SpanMatcher>(punctuation_matcher());
    return tr;
}

} // namespace

// ASCII is decided by range without a Unicode lookup; letters such as "ı" and "ş" take the second
// path. Digits are not letters here, unlike in boundary_marks.
bool tr_is_letter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return is_alphabetic(c);
}

// Adds the readings of one class to out, behind those already there, which render relies on. Names
// have no case here because propose_names and render_name handle them.
void tr_class_readings(unsigned class_index, std::string_view text, Readings& out)
{
    switch (class_index) {
    case whitelist_class: tr_whitelist_readings(text, out); break;
    case electronic_class: tr_electronic_readings(text, out); break;
    case telephone_class: tr_telephone_readings(text, out); break;
    case date_class: tr_date_readings(text, out); break;
    case time_class: tr_time_readings(text, out); break;
    case money_class: tr_money_class_readings(text, out); break;
    case measure_class: tr_measure_readings(text, out); break;
    case roman_class: tr_roman_readings(text, out); break;
    case ordinal_class: tr_ordinal_readings(text, out); break;
    case decimal_class: tr_decimal_readings(text, out); break;
    case fraction_class: tr_fraction_readings(text, out); break;
    case cardinal_class: tr_cardinal_readings(text, out); break;
    default: break;
    }
}

void TrTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    auto scratch = text_scratch<TrTaggerScratch>(pos);
    // Each text has to be started at position 0. The size test catches a changed length, but not
    // another text of the same length.
    if (pos == 0 || scratch->boundary_marks.size() != chars.size() + 1)
        start_text(chars, *scratch);
    // No span starts inside a word: the character before pos must not be a letter or digit.
    if (pos >= chars.size() || (pos > 0 && scratch->boundary_marks[pos - 1] == 0))
        return;
    // The name class has to come last, since propose_names skips ends that a cheaper class has
    // already covered from this position.
    for (unsigned cls = 0; cls <= name_class; ++cls) {
        const std::size_t before = out.size();
        if (cls == name_class)
            propose_names(chars, pos, *scratch, out);
        else
            tr_propose_class(cls, chars, pos, out, *scratch);
        for (std::size_t i = before; i < out.size(); ++i) {
            SpanCandidate& candidate = out[i];
            BestCost& best = scratch->best_costs[candidate.end];
            // A slot left by an earlier start is overwritten rather than compared, so the table
            // needs no clearing between positions.
            if (best.start != pos)
                best = {pos, candidate.weight};
            else
                best.cost = std::min(best.cost, candidate.weight);
            const std::int32_t own = candidate.rank;
            // Class 3 with reading 12 becomes 3012, which render splits again by division. Lower
            // classes also get lower ranks.
            candidate.rank = static_cast<std::int32_t>(cls * 1000) + own;
            // From 1000 on the reading number spills into the class part: class 3 with reading
            // 1005 becomes 4005, which would decode as class 4, reading 5. Such candidates are
            // logged so that render can recover the true pair.
            if (own >= 1000)
                scratch->weight_log.push_back({pos, candidate.end, candidate.weight, cls, candidate.rank, own});
        }
    }
}

void TrTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    unsigned cls = static_cast<unsigned>(candidate.rank / 1000);
    std::int32_t reading = candidate.rank - static_cast<std::int32_t>(cls * 1000);
    {
        // The log belongs to the last text started on this thread, and start_text clears it.
        // Candidates with large reading numbers must thus be rendered on the thread that proposed
        // them, before another text begins there.
        auto scratch = PerThreadSlot<Exclusive<TrTaggerScratch>>::get().borrow();
        for (const TrWeightLogEntry& entry : scratch->weight_log)
            if (entry.pos == start && entry.end == candidate.end && entry.cost == candidate.weight &&
                entry.final_rank == candidate.rank) {
                cls = entry.class_index;
                reading = entry.own_rank;
                break;
            }
    }
    if (cls >= name_class) {
        render_name(chars, start, reading, candidate);
        return;
    }
    const std::string text = to_utf8(chars.subspan(start, candidate.end - start));
    // Plain digits need no list of readings. A number without cardinal words is spelled digit by
    // digit instead.
    if (cls == cardinal_class && is_ascii_digits(text)) {
        std::optional<std::string> words = tr_cardinal_words(text);
        if (!words)
            words = tr_spell_digits(text);
        candidate.text = name_token(*words);
        return;
    }
    Readings readings(true);
    tr_class_readings(cls, text, readings);
    // Readings below this count are for the text as it stands; those from it on are for the text
    // without its "~" and get "yaklaşık" in front. If own is 1, reading 2 is the second reading of
    // the stripped text.
    const std::size_t own = readings.size();
    std::string_view rest = text;
    if (rest.starts_with("~")) {
        rest.remove_prefix(1);
        while (rest.starts_with(" "))
            rest.remove_prefix(1);
        tr_class_readings(cls, rest, readings);
    }
    // A number beyond the list leaves the candidate's text as it was.
    if (static_cast<std::size_t>(reading) >= readings.size())
        return;
    const TrReading& chosen = readings.items()[static_cast<std::size_t>(reading)];
    // Some readings are already written as token fields and must not be wrapped a second time.
    const std::string body = chosen.is_token_text ? chosen.text : name_token(chosen.text);
    candidate.text = static_cast<std::size_t>(reading) >= own ? name_token("yaklaşık") + " } tokens { " + body : body;
}

const Language& tr_language() { return built_language<describe_tr>(); }

// The tagger belongs to the language object, so TrTagger has to stay the first one that
// describe_tr adds.
const Tagger& tr_tagger() { return first_tagger(tr_language()); }

} // namespace tavro::normaliser::tr
