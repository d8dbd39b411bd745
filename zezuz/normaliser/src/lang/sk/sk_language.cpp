#include "lang/sk/sk_language.h"

#include "built_once.h"
#include "lang/common/holds_at.h"
#include "lang/common/letters.h"
#include "lang/common/mark_run.h"
#include "lang/common/numbers.h"
#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/common/verbalizers.h"
#include "lang/common/word_start.h"
#include "lang/sk/address_run.h"
#include "lang/sk/classes.h"
#include "lang/sk/tables.h"
#include "lang/sk/unnumbered_span.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <set>

namespace tavro::normaliser::sk {
namespace {

constexpr std::u32string_view word_start_symbols = U"-\u2212~±+€$£¥₽₩₪₴₫৳₦₱฿֏₺₹¢©§№";
constexpr std::array<std::u32string_view, 7> not_plain_words{U"pani", U"Dr", U"dr", U"XL", U"MIX", U"CD", U"DJ"};

std::u32string_view view_of(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    return {chars.data() + from, to - from};
}

// Words that may follow a number in one span: the listed ones and every
// written form of a currency, a minor unit and a scale word.
const std::set<std::u32string, std::less<>>& number_followers()
{
    static const BuiltOnce<std::set<std::u32string, std::less<>>> followers([] {
        std::set<std::u32string, std::less<>> out;
        const auto add = [&](std::string_view form) {
            const CodePoints chars = to_code_points(form);
            out.emplace(chars.begin(), chars.end());
        };
        for (const TsvRow& row : sk_number_follower_rows())
            add(row.front());
        for (const Currency& currency : sk_currencies()) {
            for (const std::string& form : currency.symbols)
                add(form);
            for (const std::string& form : currency.minor_symbols)
                add(form);
        }
        for (const Unit& scale : sk_scales())
            for (const std::string& form : scale.forms)
                add(form);
        for (const Unit& unit : sk_units())
            for (const std::string& form : unit.forms)
                add(form);
        return out;
    });
    return followers.get();
}

const std::set<std::u32string, std::less<>>& long_reach_words()
{
    static const BuiltOnce<std::set<std::u32string, std::less<>>> words([] {
        std::set<std::u32string, std::less<>> out;
        for (const TsvRow& row : sk_long_reach_word_rows()) {
            const CodePoints chars = to_code_points(row.front());
            out.emplace(chars.begin(), chars.end());
        }
        return out;
    });
    return words.get();
}

// How far spans from a digit may reach: over whitespace followed by a
// non-letter, or by a word that may follow a number.
std::size_t digit_reach(std::span<const char32_t> chars, std::size_t p, std::size_t n)
{
    std::size_t k = p;
    while (k < n) {
        if (!is_span_white(chars[k])) {
            k = std::min(n, word_run_end(chars, k));
            continue;
        }
        const std::size_t w = k;
        while (k < n && is_span_white(chars[k]))
            ++k;
        if (k == n)
            return n;
        std::size_t run = k;
        while (run < n && is_letter_any_script(chars[run]))
            ++run;
        if (run == k) {
            ++k;
            continue;
        }
        if (number_followers().count(view_of(chars, k, run)) != 0) {
            k = run;
            continue;
        }
        return w;
    }
    return n;
}

std::size_t word_reach(std::span<const char32_t> chars, std::size_t p)
{
    const std::size_t n = chars.size();
    const std::size_t w = word_run_end(chars, p);
    const char32_t c0 = chars[p];
    const bool starts_word = is_letter_any_script(c0) || (c0 >= 0x80 && is_numeric(c0)) ||
                             word_start_symbols.find(c0) != std::u32string_view::npos;
    if (!starts_word)
        return w;
    const std::u32string_view word = view_of(chars, p, w);
    if (!std::all_of(word.begin(), word.end(), is_letter_any_script))
        return n;
    if (long_reach_words().count(word) != 0)
        return n;
    if (std::all_of(word.begin(), word.end(), [](char32_t c) { return c == 'I' || c == 'V' || c == 'X'; }))
        return n;
    if (sk_is_currency_letter_symbol(word))
        return n;
    const bool ascii = std::all_of(word.begin(), word.end(), [](char32_t c) { return c < 0x80; });
    if (ascii && w + 1 < n && chars[w] == ' ' && is_ascii_digit(chars[w + 1])) {
        // "verzia 1.50": a dotted number after an ASCII word stays in reach,
        // unless a unit or another word that follows a number comes after
        // it ("Prejdite 2.5 km" is a distance, no version).
        std::size_t k = w + 1;
        bool dotted = false;
        while (k < n && (is_ascii_digit(chars[k]) || chars[k] == '.')) {
            if (chars[k] == '.' && k + 1 < n && is_ascii_digit(chars[k + 1]))
                dotted = true;
            ++k;
        }
        std::size_t follower = k + 1;
        while (follower < n && is_letter_any_script(chars[follower]))
            ++follower;
        const bool counts = k + 1 < n && chars[k] == ' ' && number_followers().count(view_of(chars, k + 1, follower)) != 0;
        return dotted && !counts ? k : w;
    }
    return w;
}

bool is_boundary(const SpanMatcher& matcher, char32_t c)
{
    return is_span_white(c) || char_set_contains(matcher.members(), c);
}

// The currency written forms by their last byte, each with its row.
using FormsByLastByte = std::array<std::vector<std::pair<std::string_view, unsigned>>, 256>;

const FormsByLastByte& currency_forms_by_last_byte()
{
    static const BuiltOnce<FormsByLastByte> index([] {
        FormsByLastByte out;
        const auto& currencies = sk_currencies();
        for (unsigned row = 0; row < currencies.size() && row < 64; ++row)
            for (const std::string& form : currencies[row].symbols)
                out[static_cast<unsigned char>(form.back())].emplace_back(form, row);
        return out;
    });
    return index.get();
}

void add_currency_bits(SpanFeatures& features, std::string_view buffer)
{
    for (const auto& [form, row] : currency_forms_by_last_byte()[static_cast<unsigned char>(buffer.back())])
        if (buffer.ends_with(form))
            features.currency_bits |= std::uint64_t{1} << row;
}

// Past a run of marks no reading holds, a span up to the next whitespace
// is only a plain word (one with whitespace would have ended already).
void propose_plain_words_past_run(const SpanMatcher& matcher, MarkRun& marks, std::span<const char32_t> chars, std::size_t pos,
                                  std::size_t from, std::size_t reach, std::vector<SpanCandidate>& out)
{
    const std::size_t n = chars.size();
    std::vector<CacheEntry> no_entries;
    for (std::size_t e = from; e <= reach && !is_span_white(chars[e - 1]); ++e) {
        if (e < n && !is_boundary(matcher, chars[e]) && chars[e] != '<')
            continue;
        if (!marks.worth_ending(chars, e))
            continue;
        CandidateSink sink(static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(e), out, no_entries);
        sk_push_plain_word(sink);
    }
}

// Whether a span of digits and commas is a list of numbers, kept as it
// grows: each piece apart by commas reads as a number ("0", or one to
// twelve digits after its leading zeros).
class NumberList {
public:
    void add(char32_t c)
    {
        if (c == ',') {
            commas_ = true;
            pieces_read_ = pieces_read_ && piece_read();
            piece_ = {};
            return;
        }
        ++piece_.length;
        if (piece_.digits == 0 && c == '0')
            ++piece_.zeros;
        else
            ++piece_.digits;
    }
    bool has_commas() const { return commas_; }
    bool read() const { return pieces_read_ && piece_read(); }

private:
    struct Piece {
        std::size_t length = 0;
        std::size_t zeros = 0;  // leading
        std::size_t digits = 0; // after them
    };
    bool piece_read() const
    {
        return (piece_.length == 1 && piece_.zeros == 1) || (piece_.digits >= 1 && piece_.digits <= 12);
    }
    Piece piece_;
    bool commas_ = false;
    bool pieces_read_ = true;
};

// A span of ASCII letters, digits, full stops and brackets that holds a
// digit and one of those marks, followed as it grows. Without a currency
// form in it, such a span is read only as a plain word once it is longer
// than sk_longest_marked_reading (its last run of letters aside, which a
// number's letter suffix takes at any length), unless it may be an
// address: led by "www.", a domain (no bracket, a last label of two letters
// or more), a version ("v" or "V", then digits and full stops alone) or
// dotted digits (digits and at most three full stops alone).
class MarkedCode {
public:
    MarkedCode(std::span<const char32_t> chars, std::size_t pos)
        : www_led_(holds_at(chars, pos, U"www.")),
          version_led_(chars[pos] == 'v' || chars[pos] == 'V')
    {
    }
    void add(char32_t c)
    {
        const bool letter = is_ascii_letter(c);
        const bool digit = is_ascii_digit(c);
        const bool point = c == '.';
        const bool bracket = c == '(' || c == ')';
        ascii_code_ = ascii_code_ && (letter || digit || point || bracket);
        has_digit_ = has_digit_ || digit;
        has_bracket_ = has_bracket_ || bracket;
        points_ += point ? 1 : 0;
        digits_and_points_ = digits_and_points_ && (digit || point);
        if (length_++ > 0)
            version_digits_ = version_digits_ && (digit || point);
        trailing_letters_ = letter ? trailing_letters_ + 1 : 0;
        label_letters_ = point ? 0 : letter && label_letters_ != not_letters ? label_letters_ + 1 : not_letters;
    }
    // Whether the span, with no currency form in it, is only a plain word.
    bool only_plain(std::uint64_t currency_bits) const
    {
        const bool may_be_address = www_led_ || (version_led_ && version_digits_) ||
                                    (digits_and_points_ && points_ <= 3) ||
                                    (!has_bracket_ && points_ > 0 && label_letters_ != not_letters &&
                                     label_letters_ >= 2);
        return ascii_code_ && has_digit_ && (points_ > 0 || has_bracket_) && currency_bits == 0 && !may_be_address &&
               length_ - trailing_letters_ > sk_longest_marked_reading;
    }

private:
    static constexpr std::size_t not_letters = static_cast<std::size_t>(-1);
    bool www_led_;
    bool version_led_;
    bool ascii_code_ = true;
    bool has_digit_ = false;
    bool has_bracket_ = false;
    bool digits_and_points_ = true;
    bool version_digits_ = true; // every character after the first a digit or "."
    std::size_t points_ = 0;
    std::size_t length_ = 0;
    std::size_t trailing_letters_ = 0;
    std::size_t label_letters_ = 0; // of the label after the last ".", if all letters
};

// The run without a digit at a start: whether its reach holds one.
struct NoDigitRun : KeptRun {};

LanguageDescription describe_sk()
{
    LanguageDescription sk("sk", {2, 0}, basic_verbalize_token);
    auto matcher = std::make_unique<SpanMatcher>(span_matcher_new(sk_span_matcher_weight));
    sk.taggers.push_back(std::make_unique<SkTagger>(*matcher));
    sk.span_matcher = std::move(matcher);
    return sk;
}

} // namespace

void SkTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    if (pos >= n)
        return;
    auto cache = text_scratch<SkCandidateCache>(pos);
    if (pos == 0) {
        std::vector<SpanCandidate> special;
        scan_special_span(matcher_, chars, 0, {}, special);
        // The one whole-text span is written now: render reads only the cache.
        for (SpanCandidate& c : special)
            if (c.end == n) {
                render_special_span(chars, 0, c);
                out.push_back(std::move(c));
            }
    } else if (!is_boundary(matcher_, chars[pos - 1]) && chars[pos - 1] != '>') {
        return;
    }
    // Spans that hold whitespace end after sk_longest_spaced_span, so the
    // reach is looked for no further.
    const std::size_t first_white = word_run_end(chars, pos);
    const std::size_t limit = std::min(n, std::max(first_white, pos + sk_longest_spaced_span));
    const std::size_t reach = std::min(
        limit, is_ascii_digit(chars[pos]) ? digit_reach(chars, pos, limit) : word_reach(chars, pos));
    if (reach > pos && (reach == n || is_span_white(chars[reach])) &&
        std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(pos),
                    chars.begin() + static_cast<std::ptrdiff_t>(reach), is_letter_any_script) &&
        std::find(not_plain_words.begin(), not_plain_words.end(), view_of(chars, pos, reach)) ==
            not_plain_words.end()) {
        out.push_back({std::string(), static_cast<std::uint32_t>(reach), weight_from_cost(sk_plain_word_cost),
                       static_cast<std::int32_t>(class_plain_word) * 1000});
        return;
    }
    const bool digit_in_reach = kept_run_end<NoDigitRun>(chars, pos, [&](std::size_t at) { return !is_ascii_digit(chars[at]); }) < reach;
    auto span = call_scratch<SkSpanText>();
    SpanFeatures features;
    bool spaced = false;
    // Whether the span holds ASCII digits and "-" alone, and in how many
    // groups of digits.
    bool digits_and_dashes = true;
    std::size_t digit_groups = 0;
    bool digits_and_commas = true;
    // Whether it holds ASCII digits and ":" alone.
    bool digits_and_colons = true;
    NumberList list;
    MarkedCode marked(chars, pos);
    SkUnnumberedSpan unnumbered;
    SkAddressRun address(chars, pos);
    auto ahead = text_scratch<MarkRunAhead>(pos);
    MarkRun marks(matcher_.members(), {}, &*ahead);
    // One scope for every span end: the flag is set once per position.
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    for (std::size_t e = pos + 1; e <= reach; ++e) {
        const char32_t c = chars[e - 1];
        spaced = spaced || is_span_white(c);
        if (spaced && e - pos > sk_longest_spaced_span)
            break;
        if (!marks.take(c)) {
            propose_plain_words_past_run(matcher_, marks, chars, pos, e, reach, out);
            break;
        }
        append_utf8(span->text, c);
        features.fold(c);
        digits_and_dashes = digits_and_dashes && (is_ascii_digit(c) || c == '-');
        digits_and_commas = digits_and_commas && (is_ascii_digit(c) || c == ',');
        digits_and_colons = digits_and_colons && (is_ascii_digit(c) || c == ':');
        if (digits_and_commas)
            list.add(c);
        marked.add(c);
        unnumbered.add(c, span->text.size());
        address.add(c);
        digit_groups += is_ascii_digit(c) && (e - 1 == pos || !is_ascii_digit(chars[e - 2])) ? 1 : 0;
        if (digit_in_reach)
            add_currency_bits(features, span->text);
        if (is_span_white(c) && chars[pos] != '+')
            continue;
        if (e < n && !is_boundary(matcher_, chars[e]) && chars[e] != '<')
            continue;
        CandidateSink sink(static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(e), out, cache->entries);
        if (digits_and_dashes && digit_groups > sk_most_dashed_groups_read)
            sk_push_plain_word(sink);
        else if (digits_and_commas && list.has_commas() && e - pos > sk_longest_decimal && is_ascii_digit(c))
            sk_propose_number_list(list.read(), sink);
        else if (digits_and_colons && features.has_colon && e - pos > sk_longest_colon_reading)
            sk_push_plain_word(sink);
        else if (unnumbered.read_by_addresses_only())
            sk_propose_long_unnumbered(address.readings(), sink);
        else if (marked.only_plain(features.currency_bits))
            sk_push_plain_word(sink);
        else
            sk_propose_for_span(span->text, features, sink);
    }
}

void SkTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const auto span = chars.subspan(start, candidate.end - start);
    if (candidate.rank >= class_plain_word * 1000 && candidate.rank < (class_plain_word + 1) * 1000) {
        if (auto text = quoted_field(field_key::name, to_utf8(span)))
            candidate.text = std::move(*text);
        return;
    }
    std::optional<std::uint64_t> variant;
    {
        auto cache = PerThreadSlot<Exclusive<SkCandidateCache>>::get().borrow();
        const auto& entries = cache->entries;
        const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const CacheEntry& entry) {
            return entry.start == start && entry.end == candidate.end && entry.code == candidate.rank;
        });
        if (found != entries.rend())
            variant = found->variant;
    }
    if (!variant)
        return;
    const ReadingModeScope writing(false, std::nullopt, 0);
    if (auto text = sk_class_token_text(to_utf8(span), static_cast<std::uint32_t>(candidate.rank / 1000), *variant))
        candidate.text = std::move(*text);
}

const Tagger& sk_tagger() { return first_tagger(sk_language()); }

const Language& sk_language() { return built_language<describe_sk>(); }

} // namespace tavro::normaliser::sk
