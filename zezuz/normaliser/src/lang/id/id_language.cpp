/*
 * Assembles the Indonesian language description and finds and renders its spans. The description
 * carries the tagger, the number rewrites to run as preprocessing, the span matcher and the
 * verbalizers. In the tagger, propose grows a span character by character and hands it to the
 * dispatcher at each permitted end; render feeds the chosen characters to the same dispatcher with
 * the chosen rank. Both start from starting_features and add id_span_features for each character,
 * so a change to one needs the other changed with it. The boundary tests use the matcher of the
 * shared id_language(), even for a tagger built with other limits.
 */
#include "lang/id/id_language.h"

#include "lang/common/reading_sink.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/id/dispatch.h"
#include "lang/id/quantity.h"
#include "lang/id/tables.h"
#include "lang/id/verbalize.h"
#include "lang/id/text_parts.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <array>
#include <stdexcept>

namespace tavro::normaliser::id {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;
// Enough characters after a start for a sign, a space, the longest
// currency key, a space and a digit.
constexpr std::size_t quantity_start_reach = 12;

// The text of the span being proposed or rendered, lent per thread.
struct IdSpanBuffer {
    std::string text;
    void clear() { text.clear(); }
};

// The cast holds because describe_id_with installs a SpanMatcher; a matcher of another type there
// would break it.
const SpanMatcher& id_span_matcher()
{
    return static_cast<const SpanMatcher&>(*id_language().span_matcher());
}

bool is_alphanumeric(char32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return is_alphabetic(c) || is_numeric(c);
}

// Looks at no more than quantity_start_reach characters, so the cost does not grow with the text
// after pos.
bool is_quantity_start(std::span<const char32_t> chars, std::size_t pos)
{
    std::string head;
    for (std::size_t i = pos; i < chars.size() && i < pos + quantity_start_reach; ++i)
        append_utf8(head, chars[i]);
    return id_text_is_quantity_start(head);
}

std::uint16_t starting_features(std::span<const char32_t> chars, std::size_t pos)
{
    return feature::multi_word_lead | (is_quantity_start(chars, pos) ? feature::quantity_start : 0);
}

// A span may end at the end of the text, before white space or before a character the span matcher
// knows, but not inside a word: in "5kg" the place after "5" is refused because "k" follows.
bool may_end_before(std::span<const char32_t> chars, std::size_t end)
{
    if (end == chars.size())
        return true;
    const char32_t next = chars[end];
    return !is_alphanumeric(next) &&
           (is_span_white(next) || char_set_contains(id_span_matcher().members(), next));
}

bool ascii_letters_only(std::string_view word)
{
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// Whether the first word of a span may lead a reading of several words (a
// number, a year word, a month).
bool leads_several_words(std::string_view word)
{
    if (word.empty())
        return false;
    if ((word.front() >= '0' && word.front() <= '9') || word.front() == '\'' || word.starts_with("\u2019"))
        return true;
    if (word == "era" || word == "Era" || word == "abad" || word == "tahun" || word == "Tahun")
        return true;
    return id_month_by_name(word).has_value();
}

// Beginnings of the words of a match's result: two numbers joined by "-" or
// ":" near one are a score, read with "banding" ("Skor akhir 2-1" is "dua
// banding satu"), never a range or a clock time.
constexpr auto score_words = std::to_array<std::u32string_view>(
    {U"skor", U"menang", U"kalah", U"imbang", U"pertandingan", U"laga", U"hasil", U"gol", U"mengalahkan", U"unggul"});

std::optional<CodePoints> join_scores(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, {}, {}, {}, U" banding ", U"", U"", U""};
    return join_scores_and_ranges(chars, words);
}

// A version or section number is read group by group ("bab 12.10" is "bab
// dua belas titik sepuluh"), where it was read as a clock time.
constexpr auto section_words = std::to_array<std::u32string_view>(
    {U"versi", U"rilis", U"edisi", U"bab", U"pasal", U"ayat", U"bagian", U"seksi", U"§"});
const SectionNumberWords section_numbers{section_words, {}, {}, U"titik", U"versi", true};

std::optional<CodePoints> prepare_numbers(std::span<const char32_t> chars)
{
    return rewrite_in_turn(
        chars, [](std::span<const char32_t> text) { return rewrite_section_numbers(text, section_numbers); },
        join_scores);
}

LanguageDescription describe_id_with(IdSpanLimits limits)
{
    LanguageDescription description("id", {2, 0}, id_verbalize_token);
    description.taggers.push_back(std::make_unique<IdTagger>(limits));
    description.preprocess = prepare_numbers;
    description.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(span_matcher_weight));
    description.verbalize_sentence = id_verbalize_sentence;
    return description;
}

// Takes no argument because built_language is given it as a template argument; the default limits
// apply.
LanguageDescription describe_id() { return describe_id_with({}); }

} // namespace

std::unique_ptr<const Language> id_language_with(IdSpanLimits limits)
{
    return make_language(describe_id_with(limits));
}

void IdTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size() || is_span_white(chars[pos]))
        return;
    // Starts inside a word are turned away: from the "g" of "5kg" nothing is offered.
    if (pos > 0) {
        const char32_t before = chars[pos - 1];
        if (is_alphanumeric(before))
            return;
        if (!is_span_white(before) && !char_set_contains(id_span_matcher().members(), before))
            return;
    }
    auto buffer = call_scratch<IdSpanBuffer>();
    std::string& span = buffer->text;
    std::uint16_t features = starting_features(chars, pos);
    std::size_t last_word = 0; // byte offset of the word after the last whitespace
    bool alphanumeric_only = true;
    bool alphanumeric_seen = false;
    ReadingSink sink = ReadingSink::collect(out);
    for (std::size_t i = pos; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const std::size_t length = i - pos;
        const bool whitespace = is_span_white(c);
        const bool held_whitespace = (features & feature::whitespace) != 0;
        alphanumeric_seen = alphanumeric_seen || is_alphanumeric(c);
        alphanumeric_only = alphanumeric_only && is_alphanumeric(c);
        // length counts the characters already in the span, so with the default limits a spaced
        // span holds 64 at most. A word of 300 letters is still offered at its own end, since the
        // second test passes over letters and digits; a space after it then stops the growth.
        // Eight marks may be followed by a letter, as alphanumeric_seen already counts c.
        if (((held_whitespace || whitespace) && length >= limits_.longest_spaced_span) ||
            (!alphanumeric_only && length >= limits_.longest_span) ||
            (!alphanumeric_seen && length >= limits_.longest_mark_lead))
            return;
        if (whitespace) {
            const std::string_view word = std::string_view(span).substr(last_word);
            // An unknown word of ASCII letters stops the growth here; the span ending before this
            // space was offered one step earlier. A word with a digit, a mark or a non-ASCII
            // letter goes on, as does the empty word between two spaces.
            if (!word.empty() && ascii_letters_only(word) && !id_known_words().contains(ascii_lower(word)))
                return;
            // Decided once, at the first white space, while span is still just its first word:
            // "tahun" keeps the lead bit, "x5" loses it.
            if (!held_whitespace && !leads_several_words(span))
                features &= static_cast<std::uint16_t>(~feature::multi_word_lead);
        }
        append_utf8(span, c);
        features |= id_span_features(c);
        // Set after the append, so the next word starts behind the white space even where that
        // takes several bytes.
        if (whitespace)
            last_word = span.size();
        if (!may_end_before(chars, i + 1))
            continue;
        IdEmitter emitter(sink, &out, i + 1);
        id_dispatch_readings(span, features, emitter, std::nullopt);
    }
}

void IdTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    if (start >= chars.size() || candidate.end > chars.size() || candidate.end <= start)
        throw std::logic_error("an Indonesian candidate lies outside its text");
    const std::span<const char32_t> written = chars.subspan(start, candidate.end - start);
    // A plain word needs no dispatcher: its text is the name field of its characters, or empty
    // where name_field gives none.
    if (candidate.rank == reading::plain) {
        candidate.text = name_field(written).value_or(std::string());
        return;
    }
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        auto buffer = call_scratch<IdSpanBuffer>();
        // Gets chars and not written, because the quantity test may look past the candidate's end,
        // as it did in propose.
        std::uint16_t features = starting_features(chars, start);
        for (char32_t c : written) {
            append_utf8(buffer->text, c);
            features |= id_span_features(c);
        }
        IdEmitter emitter(sink, nullptr, candidate.end);
        id_dispatch_readings(buffer->text, features, emitter, candidate.rank);
    });
}

const Language& id_language() { return built_language<describe_id>(); }

const IdTagger& id_tagger() { return first_tagger<IdTagger>(id_language()); }

} // namespace tavro::normaliser::id
