#include "lang/nl/tagger.h"

#include "built_once.h"
#include "lang/common/letters.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/nl/dispatch.h"
#include "lang/nl/lexical.h"
#include "lang/nl/measure.h"
#include "lang/nl/money.h"
#include "lang/nl/tables.h"
#include "tables/text_tables.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <optional>

namespace tavro::normaliser::nl {
namespace {

constexpr std::size_t most_digit_groups = 4; // "1 000 000 000"

// The words whose leading parts may follow a number in one span.
TextSet build_follow_word_prefixes()
{
    TextSet out;
    for (const TsvRow& row : nl_span_follow_words())
        insert_leading_parts(out, row[0]);
    return out;
}

bool follow_word_prefix(std::string_view word)
{
    static const BuiltOnce<TextSet> prefixes(build_follow_word_prefixes);
    return prefixes.get().contains(word);
}

// A first word after which a letter-led span runs on past its whitespace.
bool lead_word(std::string_view word)
{
    if (nl_roman_value(word) || nl_is_regnal_name(word) || nl_is_number_lead_word(word) || nl_is_currency(word))
        return true;
    return word.ends_with('e') && nl_roman_value(word.substr(0, word.size() - 1));
}

// A plain letter word followed by whitespace or the end, read at once.
// False when the position holds
// no such word, or one that starts a longer reading.
bool propose_word(std::span<const char32_t> chars, std::size_t start, ReadingSink& sink,
                  std::optional<std::uint32_t> wanted_end)
{
    std::size_t end = start;
    while (end < chars.size() && nl_is_letter(chars[end]))
        ++end;
    if (end == start || (end < chars.size() && !is_span_white(chars[end])))
        return false;
    const std::string word = to_utf8(chars.subspan(start, end - start));
    if (end < chars.size() && lead_word(word))
        return false;
    if (wanted_end && *wanted_end != end)
        return true;
    SpanEmitter emit(sink, end, std::nullopt);
    nl_read_letter_word(word, emit);
    return true;
}

// Reads one text; a text of marks alone longer than any reading of marks
// is kept as written without asking the readers, which could read no more.
void read_text(std::string_view text, bool marks_only, SpanEmitter& emit)
{
    if (marks_only && text.size() > nl_longest_mark_reading)
        emit.verbatim(text);
    else
        nl_read_span(text, emit);
}

// Reads the complete span text, and again after a leading "~" or "±" with
// its prefix word (and once more without one space after the sign).
void read_complete_span(const std::string& text, bool marks_only, std::size_t end, ReadingSink& sink)
{
    SpanEmitter plain(sink, end, std::nullopt);
    read_text(text, marks_only, plain);
    std::optional<std::string_view> prefix;
    std::string_view rest = text;
    if (rest.starts_with("~")) {
        prefix = "ongeveer";
        rest.remove_prefix(1);
    } else if (rest.starts_with("±")) {
        prefix = "plusminus";
        rest.remove_prefix(std::string_view("±").size());
    }
    if (!prefix || rest.empty())
        return;
    SpanEmitter prefixed(sink, end, prefix);
    read_text(rest, marks_only, prefixed);
    if (rest.size() > 1 && rest[0] == ' ')
        nl_read_span(rest.substr(1), prefixed);
}

// A word longer than any reading is kept as written whole, so that the
// stretch it stands in still has a reading.
void propose_long_word(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink,
                       std::optional<std::uint32_t> wanted_end)
{
    const std::size_t end = word_run_end(chars, p);
    if (wanted_end && *wanted_end != end)
        return;
    SpanEmitter emit(sink, end, std::nullopt);
    emit.words(verbatim_penalty, rank_verbatim, [&] { return to_utf8(chars.subspan(p, end - p)); });
}

void scan(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink, std::optional<std::uint32_t> wanted_end)
{
    if (p > 0 && (nl_is_letter(chars[p - 1]) || is_numeric_any_script(chars[p - 1])))
        return;
    if (propose_word(chars, p, sink, wanted_end))
        return;
    const bool letter_led = nl_is_letter(chars[p]);
    const bool sign_led = chars[p] == U'~' || chars[p] == U'±';
    std::string text;
    bool after_whitespace = false;
    bool following_word = false;
    bool has_whitespace = false;
    std::size_t spaces = 0;
    std::size_t word_start = 0;
    // Digit groups apart by whitespace: no reading takes more than four.
    bool digit_groups_only = chars[p] >= '0' && chars[p] <= '9';
    std::size_t digit_groups = 1;
    bool marks_only = true; // no letter, digit or whitespace so far
    const std::size_t last = std::min(chars.size(), p + most_span_characters);
    for (std::size_t e = p + 1; e <= last; ++e) {
        const char32_t c = chars[e - 1];
        if (is_span_white(c)) {
            if (letter_led && !has_whitespace && !lead_word(text))
                return;
            if (!after_whitespace && ++spaces > most_span_spaces)
                return;
            has_whitespace = true;
            following_word = false;
            after_whitespace = true;
        } else if (!following_word && after_whitespace) {
            after_whitespace = false;
            if (digit_groups_only && c >= '0' && c <= '9' && ++digit_groups > most_digit_groups)
                return;
            if (nl_is_letter(c) && !sign_led) {
                following_word = true;
                word_start = text.size();
            }
        }
        if (!is_span_white(c) && (c < '0' || c > '9'))
            digit_groups_only = false;
        marks_only = marks_only && !nl_is_letter(c) && !is_numeric_any_script(c) && !is_span_white(c);
        append_utf8(text, c);
        if (following_word) {
            if (!nl_is_letter(c)) {
                following_word = false;
            } else {
                const std::string_view word = std::string_view(text).substr(word_start);
                if (!nl_unit_prefix(word) && !nl_currency_prefix(word) && !follow_word_prefix(word))
                    return;
            }
        }
        const bool complete = e == chars.size() || !(nl_is_letter(chars[e]) || is_numeric_any_script(chars[e]));
        if (!complete || (wanted_end && *wanted_end != e))
            continue;
        read_complete_span(text, marks_only, e, sink);
        if (wanted_end)
            return;
    }
    if (!has_whitespace && last < chars.size())
        propose_long_word(chars, p, sink, wanted_end);
}

} // namespace

void NlTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    scan(chars, pos, sink, std::nullopt);
}

void NlTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    render_by_rerun(candidate, [&](ReadingSink& sink) { scan(chars, start, sink, candidate.end); });
}

} // namespace tavro::normaliser::nl
