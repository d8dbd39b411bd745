#include "lang/ru/ru_language.h"

#include "lang/common/digit_groups.h"
#include "lang/common/letters.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/measure.h"
#include "lang/ru/number.h"
#include "lang/ru/prefilter.h"
#include "lang/ru/roman.h"
#include "lang/ru/scores_ranges.h"
#include "lang/ru/verbalize.h"
#include "lang/ru/whitelist.h"
#include "make_language.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <array>

namespace tavro::normaliser::ru {
namespace {

// Grouped numbers joined into one run of digits, then scores and ranges.
// A version or section number is read group by group, in whatever case
// its word stands ("в главе 12.10" is "в главе двенадцать точка десять"),
// where it was read as a date or a decimal; each group whole, "один" too,
// not the "одна" a number takes before "точка".
constexpr auto section_words = std::to_array<std::u32string_view>({U"гл.", U"п.", U"ст.", U"разд.", U"§"});
constexpr auto section_stems = std::to_array<std::u32string_view>(
    {U"верси", U"глав", U"раздел", U"подраздел", U"пункт", U"стать", U"параграф"});

std::optional<std::string> section_group_words(std::string_view digits)
{
    std::uint64_t value = 0;
    for (const char digit : digits)
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    return ru_cardinal_words(value, false, false);
}

const SectionNumberWords section_numbers{section_words, section_stems, {}, U"точка", {}, false, section_group_words};

std::optional<CodePoints> grouped_numbers(std::span<const char32_t> chars)
{
    const std::optional<CodePoints> joined = join_digit_groups(chars, U" \u00A0\u202F");
    std::optional<CodePoints> scored = ru_join_scores_and_ranges(joined ? *joined : chars);
    return scored ? scored : joined;
}

std::optional<CodePoints> prepare_numbers(std::span<const char32_t> chars)
{
    return rewrite_in_turn(
        chars, [](std::span<const char32_t> text) { return rewrite_section_numbers(text, section_numbers); },
        grouped_numbers);
}

constexpr std::array<ClassReader, ru_class_count> class_readers{
    ru_time_readings,    ru_fraction_readings, ru_date_readings,  ru_decimal_readings,   ru_measure_readings,
    ru_cardinal_readings, ru_ordinal_readings, ru_money_readings, ru_telephone_readings, ru_electronic_readings,
};

// The sub-codes each class proposes; any other code is routed nowhere.
bool valid_sub_code(std::size_t reader, std::int32_t sub)
{
    switch (reader) {
    case class_time:
        return sub >= 0 && sub <= 48;
    case class_date:
    case class_decimal:
    case class_ordinal:
        return sub == 0 || sub == 1;
    case class_cardinal:
        return sub == 0 || sub == 1 || sub == 2 || sub == 10;
    default:
        return sub == 0;
    }
}

std::int32_t class_code(std::size_t reader)
{
    return static_cast<std::int32_t>(reader) * 1000 + ru_class_base;
}

// A span of digits and the marks ". - /", of digits and commas, or of
// digits, code letters and ". - /", followed as it grows, with the
// characters the readers of numbers hold only so many of.
struct DottedRun {
    bool digits_and_marks = true;
    std::size_t points = 0;
    std::size_t dashes = 0; // "-" and "/"
    std::size_t commas = 0;
    std::size_t piece_from = 0;
    bool pieces_short = true; // those before a comma
    // Of a code of digits, letters and ". - /".
    bool code_chars = true;
    bool letter = false;
    bool digit_after_letter = false;
    std::size_t first_hyphen = std::string_view::npos;
    bool letters_before_hyphen = true;
    std::size_t dotted_letter_pieces = 0; // done ones
    bool after_point = false;
    bool piece_letter = false;
    std::size_t counted_in_numbers = 0;

    // Takes the span's next character, with the span's text after it.
    void add(char32_t c, std::string_view text)
    {
        counted_in_numbers += ru_is_counted_in_numbers(c) ? 1 : 0;
        add_to_code(c, text.size());
        digits_and_marks =
            digits_and_marks && (is_ascii_digit(c) || c == U'.' || c == U'-' || c == U'/' || c == U',');
        points += c == U'.' ? 1 : 0;
        dashes += c == U'-' || c == U'/' ? 1 : 0;
        if (c == U',') {
            pieces_short = pieces_short && list_piece(text.substr(piece_from, text.size() - 1 - piece_from));
            ++commas;
            piece_from = text.size();
        }
    }
    bool long_read(const ScanState& state, std::size_t length) const
    {
        return digits_and_marks && (commas == 0 || points + dashes == 0) && state.digit_seen && !state.all_digits &&
               length > ru_longest_unread_dotted_run;
    }
    // Whether a long span of digits, letters and ". - /" with a digit after a
    // letter is read as a code without walking it.
    bool long_code(std::size_t length) const
    {
        return code_chars && digit_after_letter && length > ru_longest_unread_dotted_run;
    }
    std::size_t code_dotted_letter_pieces() const
    {
        return dotted_letter_pieces + (after_point && piece_letter ? 1 : 0);
    }
    // Whether the span (its text) is a word, a hyphen and two digits, the
    // first not 0.
    bool word_code(std::string_view text) const
    {
        return first_hyphen != std::string_view::npos && first_hyphen > 0 && letters_before_hyphen &&
               text.size() == first_hyphen + 3 && is_ascii_digit(text[first_hyphen + 1]) &&
               is_ascii_digit(text[first_hyphen + 2]) && text[first_hyphen + 1] != '0';
    }
    void add_to_code(char32_t c, std::size_t bytes)
    {
        const bool code_letter = ru_is_code_letter(c);
        code_chars = code_chars && (is_ascii_digit(c) || code_letter || c == U'.' || c == U'-' || c == U'/');
        if (first_hyphen == std::string_view::npos) {
            if (c == U'-')
                first_hyphen = bytes - 1;
            else
                letters_before_hyphen = letters_before_hyphen && code_letter;
        }
        if (c == U'.' || c == U'-' || c == U'/') {
            dotted_letter_pieces = code_dotted_letter_pieces();
            after_point = c == U'.';
            piece_letter = false;
        }
        digit_after_letter = digit_after_letter || (letter && is_ascii_digit(c));
        letter = letter || code_letter;
        piece_letter = piece_letter || code_letter;
    }
    // Whether the span (its text) is a list of short numbers apart by commas.
    bool list(std::string_view text) const
    {
        return commas >= 2 && pieces_short && list_piece(text.substr(piece_from));
    }
    static bool list_piece(std::string_view piece) { return piece == "0" || ru_short_number(piece); }
};

// Asks every class the pre-filter keeps for the span that ends at f, each
// only where it can read the span; of a long span of digits and ". - /" or
// ",", only the cardinal's code or list reads. A long code and a long web
// address are read from the runs followed as the span grew.
void ask_classes(const ScanState& state, const std::string& text, std::size_t f, const DottedRun& dotted,
                 const AddressRun& address, const WebAddressRun& web, std::size_t length,
                 std::vector<SpanCandidate>& out)
{
    const bool long_web = web.led() && !address.at && length > ru_longest_unread_dotted_run;
    const bool long_dotted = dotted.long_read(state, length);
    const bool past_measures = dotted.counted_in_numbers > ru_most_counted_in_measures();
    for (std::size_t i = 0; i < ru_class_count; ++i) {
        if (!state.viable[i])
            continue;
        if (i == class_electronic && !ru_electronic_may_read(text, address))
            continue;
        if ((i == class_measure || i == class_money) && past_measures)
            continue;
        if (i == class_cardinal && !dotted.code_chars && !dotted.digits_and_marks &&
            dotted.counted_in_numbers > ru_most_counted_in_cardinals)
            continue;
        if ((i == class_measure || i == class_cardinal || i == class_money) && !state.digit_seen)
            continue;
        // A mobile number written solid ("89161234567") has no separator.
        const bool solid_mobile = i == class_telephone && state.all_digits && text.size() == 11;
        if (ru_class_confirm_bits[i] != 0 && (ru_class_confirm_bits[i] & state.seen) == 0 && !solid_mobile)
            continue;
        const std::size_t before = out.size();
        if (i == class_electronic && long_web) {
            ReadingSink sink = ReadingSink::collect(out);
            web.readings(text, f, sink);
        } else if (i == class_cardinal && dotted.long_code(length)) {
            ReadingSink sink = ReadingSink::collect(out);
            ru_long_letter_code_readings(text, f, dotted.code_dotted_letter_pieces(), dotted.word_code(text), sink);
        } else if (i == class_cardinal && state.all_digits) {
            const ParsedNumber number = ru_read_number(text, false);
            if (number.ok())
                out.push_back({std::string(), static_cast<std::uint32_t>(f), ru_all_digits_weight + number.weight, 0});
        } else if (long_dotted) {
            ReadingSink sink = ReadingSink::collect(out);
            if (i == class_cardinal)
                ru_long_dotted_run_readings(text, f, dotted.points, dotted.dashes, dotted.list(text), sink);
        } else {
            ReadingSink sink = ReadingSink::collect(out);
            class_readers[i](text, f, sink);
        }
        for (std::size_t k = before; k < out.size(); ++k)
            out[k].rank += class_code(i);
    }
}

// The span grows one character at a time from a word start; the classes
// the pre-filter keeps are asked at every word end. A span that holds
// whitespace stops at 64 characters: no reading across whitespace is
// longer (but a number written as more than twelve zeros in groups, or a
// word of more than 48 letters glued to a grouped number), and without the
// bound a long text of digit groups took time with the cube of its length.
void propose_classes(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    ScanState state = ru_scan_start(chars, pos);
    if (!state.any_viable())
        return;
    auto span = call_scratch<RuSpanText>();
    std::string& text = span->text;
    bool whitespace = false;
    DottedRun dotted;
    AddressRun address;
    WebAddressRun web;
    for (std::size_t f = pos + 1; f <= chars.size(); ++f) {
        const std::size_t l = f - pos;
        whitespace = whitespace || is_unicode_white_space(chars[f - 1]);
        if (whitespace && l > ru_longest_spaced_span)
            break;
        ru_scan_char(state, chars[f - 1], text, l);
        if (!state.any_viable())
            break;
        // The address runs serve the electronic class alone, which once
        // ruled out never reads the span again.
        const bool electronic = state.viable[class_electronic];
        if (electronic)
            address.add(chars[f - 1], text.size());
        append_utf8(text, chars[f - 1]);
        dotted.add(chars[f - 1], text);
        if (electronic)
            web.add(chars[f - 1], text);
        // Spans end only at word ends. An abbreviation's full stop that
        // ends the text ("г.", "руб.", "млн.") ends its sentence too: the
        // stop is left to the sentence, after the span that ends before it.
        const bool key_stop_at_end =
            f == chars.size() && f - pos >= 2 && chars[f - 1] == U'.' && is_letter_any_script(chars[f - 2]);
        if ((f == chars.size() || !is_alnum_any_script(chars[f])) && !key_stop_at_end)
            ask_classes(state, text, f, dotted, address, web, l, out);
        if (l > 40) {
            for (std::size_t i : {class_time, class_fraction, class_date, class_telephone})
                state.viable[i] = false;
        } else {
            if (l > 30)
                state.viable[class_fraction] = false;
            if (l > 35)
                state.viable[class_telephone] = false;
        }
    }
}

bool same_reading(const SpanCandidate& a, const SpanCandidate& b)
{
    return a.end == b.end && a.weight == b.weight && a.rank == b.rank;
}

LanguageDescription describe_ru()
{
    LanguageDescription ru("ru", {3, ru_whitespace_weight}, ru_verbalize_token);
    ru.taggers.push_back(std::make_unique<RuTagger>());
    ru.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(ru_span_matcher_weight));
    ru.preprocess = prepare_numbers;
    ru.verbalize_sentence = ru_verbalize_sentence;
    return ru;
}

// The word one space before start, or empty.
std::u32string_view roman_word_before(std::span<const char32_t> chars, std::size_t start)
{
    if (start < 2 || chars[start - 1] != U' ')
        return {};
    std::size_t from = start - 1;
    while (from > 0 && is_letter_any_script(chars[from - 1]))
        --from;
    return {chars.data() + from, start - 1 - from};
}

} // namespace

void RuTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ru_propose_whitelist(chars, pos, out);
    const std::size_t before_roman = out.size();
    ru_roman_propose(chars, pos, out);
    for (std::size_t k = before_roman; k < out.size(); ++k)
        out[k].rank += ru_roman_class;
    if (pos == 0 || !is_alnum_any_script(chars[pos - 1]))
        propose_classes(chars, pos, out);
    const std::size_t before_words = out.size();
    ru_propose_plain_words(chars, pos, out);
    for (std::size_t k = before_words; k < out.size(); ++k)
        out[k].rank += ru_plain_word_class;
}

void RuTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const auto span = chars.subspan(start, candidate.end - start);
    const std::int32_t code = candidate.rank;
    if (code == ru_latin_letters_class || (code >= 0 && code <= ru_whitelist_max_alternative())) {
        auto scratch = call_scratch<RuScratchCandidates>();
        ru_propose_whitelist(chars, start, scratch->list);
        for (const SpanCandidate& c : scratch->list)
            if (same_reading(c, candidate)) {
                candidate.text = ru_whitelist_token_text(span, code);
                return;
            }
    }
    if (code == ru_roman_class) {
        auto scratch = call_scratch<RuScratchCandidates>();
        ru_roman_propose(chars, start, scratch->list);
        for (const SpanCandidate& c : scratch->list)
            if (c.end == candidate.end && c.weight == candidate.weight && c.rank == 0) {
                candidate.text = ru_roman_token_text(to_utf8(span), roman_word_before(chars, start));
                return;
            }
    }
    if (code >= ru_class_base && code < ru_class_base + static_cast<std::int32_t>(ru_class_count) * 1000) {
        const auto reader = static_cast<std::size_t>((code - ru_class_base) / 1000);
        const std::int32_t sub = code - class_code(reader);
        if (valid_sub_code(reader, sub)) {
            auto text = call_scratch<RuSpanText>();
            for (char32_t c : span)
                append_utf8(text->text, c);
            // The all-digits shortcut proposes what the cardinal reader reads.
            candidate.text = render_by_rerun(candidate.end, candidate.weight, sub, [&](ReadingSink& sink) {
                class_readers[reader](text->text, candidate.end, sink);
            });
            return;
        }
    }
    if (code == ru_plain_word_class && candidate.weight == ru_plain_word_weight)
        candidate.text = ru_plain_word_token_text(span);
}

const Tagger& ru_tagger() { return first_tagger(ru_language()); }

const Language& ru_language() { return built_language<describe_ru>(); }

} // namespace tavro::normaliser::ru
