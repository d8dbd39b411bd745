#include "lang/ms/ms_language.h"

#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/ms/tables.h"
#include "lang/ms/verbalize.h"
#include "lang/ms/worker.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

namespace tavro::normaliser::ms {
namespace {

bool is_word_char(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return is_alphabetic(c) || is_numeric(c);
}

// A span may go on over whitespace after a word unless the word is all
// ASCII letters and none a span may hold.
bool may_cross_after(std::string_view word)
{
    if (word.empty() || !std::all_of(word.begin(), word.end(), is_ascii_letter))
        return true;
    return ms_is_span_word(word);
}

// The stretches of words between two numbers in a span. A date holds one
// ("5 Jan 2020"), and a money range at most three ("5 juta – 10 juta MYR -
// 20 juta – 30 juta MYR"), each made of words of the currency, month,
// scale and unit tables; no reading holds a number, another word and a
// number again. Once a span holds more, or one of those, no reading can
// hold it or any longer span.
class NumberGaps {
public:
    // Folds a finished word; false once no reading can hold the span.
    bool fold(std::string_view word)
    {
        if (std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            if (in_gap_ && (++closed_ > 3 || unread_word_))
                return false;
            in_gap_ = false;
            unread_word_ = false;
            seen_number_ = true;
        } else if (seen_number_ && !word.empty() && std::all_of(word.begin(), word.end(), is_ascii_letter)) {
            in_gap_ = true;
            unread_word_ = unread_word_ || !ms_is_word_between_numbers(word);
        }
        return true;
    }

private:
    bool seen_number_ = false;
    bool in_gap_ = false;
    bool unread_word_ = false; // in the open stretch
    int closed_ = 0;
};

// The end of the run without whitespace that starts at pos.
std::size_t run_end(std::span<const char32_t> chars, std::size_t pos)
{
    auto run = text_scratch<MsRunEnd>(pos);
    if (run->start > pos || run->end <= pos) {
        run->start = pos;
        run->end = pos;
        while (run->end < chars.size() && !is_span_white(chars[run->end]))
            ++run->end;
    }
    return run->end;
}

LanguageDescription describe_ms()
{
    LanguageDescription ms("ms", {2, 0}, ms_verbalize_token);
    auto matcher = std::make_unique<SpanMatcher>(span_matcher_new(ms_span_matcher_weight));
    ms.taggers.push_back(std::make_unique<MsTagger>(*matcher));
    ms.span_matcher = std::move(matcher);
    ms.verbalize_sentence = ms_verbalize_sentence;
    return ms;
}

} // namespace

void MsTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The text's first position empties the run scratch whatever it
    // proposes, so that no run measured in the text before ends a span here.
    (void)text_scratch<MsRunEnd>(pos);
    const std::size_t n = chars.size();
    if (pos >= n)
        return;
    if (pos > 0) {
        const char32_t before = chars[pos - 1];
        if (is_word_char(before) || !(is_span_white(before) || char_set_contains(matcher_.members(), before)))
            return;
    }
    auto span = call_scratch<MsSpanText>();
    std::string& text = span->text;
    std::size_t word_start = 0;
    bool spaced = false;
    SpanFlags flags;
    NumberGaps gaps;
    bool all_marks = true; // every character so far is a punctuation mark
    // No reading but the plain word starts with two marks, and a plain word
    // holds no whitespace: such a span needs no text, flags or worker.
    bool marks_led = false;
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    for (std::size_t i = pos + 1; i <= n; ++i) {
        const char32_t c = chars[i - 1];
        if (marks_led && is_span_white(c))
            break;
        if (is_span_white(c)) {
            const std::string_view word = std::string_view(text).substr(word_start);
            if (!may_cross_after(word) || (stops_early_ && !gaps.fold(word)))
                break;
            spaced = true;
        }
        if (spaced && i - pos > ms_longest_spaced_span)
            break;
        if (i - pos > ms_longest_span) {
            out.push_back({std::string(), static_cast<std::uint32_t>(run_end(chars, pos)), ms_plain_word_weight,
                           rank::plain_word});
            break;
        }
        all_marks = all_marks && char_set_contains(matcher_.members(), c);
        if (!marks_led) {
            append_utf8(text, c);
            flags.fold(c);
            if (is_span_white(c))
                word_start = text.size();
        }
        marks_led = marks_led || (all_marks && i - pos == 2);
        if (i < n && !is_span_white(chars[i]) && !char_set_contains(matcher_.members(), chars[i]))
            continue;
        if (i < n && is_word_char(chars[i]))
            continue;
        // Two marks or more are read only as a plain word, and one that a
        // further mark follows costs more than the longer plain word with
        // no mark token after it, so only the run's end is offered.
        if (all_marks && i - pos >= 2 && i < n && char_set_contains(matcher_.members(), chars[i]))
            continue;
        const auto end = static_cast<std::uint32_t>(i);
        if (marks_led) {
            out.push_back({std::string(), end, ms_plain_word_weight, rank::plain_word});
            continue;
        }
        ms_tagger_worker(text, flags, std::nullopt, [&](std::int64_t weight, std::int32_t rank, std::string&) {
            out.push_back({std::string(), end, weight, rank});
        });
    }
}

void MsTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::string span = to_utf8(chars.subspan(start, candidate.end - start));
    if (candidate.rank == rank::plain_word) {
        if (auto text = quoted_field(field_key::name, span))
            candidate.text = std::move(*text);
        return;
    }
    const SpanFlags flags = SpanFlags::of(span);
    const ReadingModeScope writing(false, std::nullopt, 0);
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        ms_tagger_worker(span, flags, candidate.rank, [&](std::int64_t weight, std::int32_t rank, std::string& text) {
            sink.emit(candidate.end, weight, rank, [&] { return std::move(text); });
        });
    });
}

const Tagger& ms_tagger() { return first_tagger(ms_language()); }

const Language& ms_language() { return built_language<describe_ms>(); }

} // namespace tavro::normaliser::ms
