/*
 * Finds ranges of times, money amounts and numbers, and lists of three numbers, then turns a found
 * one into words. ar_range_propose lets RangeProposer push a candidate for each reading that fits,
 * holding just an end, a weight and a kind in rank. ar_range_render later works from the same
 * characters and start, and range_words parses them again by that kind. The two halves must
 * therefore accept the same forms: a candidate that the rendering can't take apart mostly ends in
 * a std::logic_error. The currency keys are built once and shared by both halves.
 */
#include "lang/ar/range.h"

#include "built_once.h"
#include "lang/ar/digits.h"
#include "lang/ar/money.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "lang/ar/time.h"
#include "lang/common/numbers.h"
#include "lang/common/trim_ascii_white.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace tavro::normaliser::ar {
namespace {

// Added once per candidate by range_weight; time ranges use time_range_discount on the two time
// weights instead.
constexpr double range_base_cost = 1.05;
constexpr std::int64_t time_range_discount = 1'150'000;
constexpr std::size_t longest_amount = 6;
// Limits the amount after the dash when the currency comes first; amounts before a currency may
// have longest_amount digits on both sides.
constexpr std::size_t longest_second_amount = 4;
// Counts positions, a scale letter included, and applies when the second amount has no key of its
// own: "$1000-2000" fits, but "$10000-2000" does not.
constexpr std::size_t longest_scaled_first = 4;
constexpr std::size_t longest_number = 6;
constexpr std::string_view connector = " إلى ";

// Stored in SpanCandidate::rank. The first five are compared as whole values, and none of them has
// bit 8, so range_words can test time_range as a bit. The two flags are added to it: a time range
// with only the first flag set has rank 8 + 16 = 24.
enum RangeKind : std::int32_t {
    currency_then_amounts = 1,
    number_list = 2,
    number_range = 4,
    currency_each = 5,
    amounts_then_currency = 6,
    time_range = 8,
    first_time_flag = 16,
    second_time_flag = 32,
};

// cut_at_dash searches for these same two characters, so a dash added here must be added there
// too.
bool is_dash(char32_t c) { return c == U'-' || c == 0x2013; }

// Returns 0 for a character that is no scale letter, which callers use as the test. Bytes of
// multi-byte UTF-8 characters are 0x80 or above, so they don't match when single bytes are passed
// in.
std::uint64_t scale_of(char32_t c)
{
    switch (c) {
    case U'K':
    case U'k':
        return 1'000;
    case U'M':
    case U'm':
        return 1'000'000;
    case U'B':
    case U'b':
        return 1'000'000'000;
    default:
        return 0;
    }
}

// Rounds to millionths, so that a binary fraction just below the wanted value isn't cut down. For
// "100-200" the scores are 0.001 each, and (0.002 + 1.05) * 1e6 gives 1,052,000.
std::int64_t range_weight(double scores)
{
    return static_cast<std::int64_t>(std::llround((scores + range_base_cost) * 1e6));
}

// The UTF-8 text serves the rendering and the code points serve the matching. The two flags decide
// where a key may stand: has_non_letter in currency_first, has_ascii_letter in following_keys.
struct CurrencyKey {
    std::string written;
    CodePoints points;
    bool has_non_letter;
    bool has_ascii_letter;
};

struct CurrencyKeys {
    std::vector<CurrencyKey> keys;
    // Holds indexes into keys rather than pointers, so they stay valid while the vector grows and
    // when the struct is moved.
    std::unordered_map<char32_t, std::vector<std::uint32_t>> by_first;
};

// The keys of both currency tables, sorted by their bytes and each once.
const CurrencyKeys& range_currency_keys()
{
    static const BuiltOnce<CurrencyKeys> built([] {
        std::vector<std::string> written;
        for (const WordTable* table : {&ar_currency_table(), &ar_currency_abbreviation_table()})
            for (const WordTableEntry& entry : table->entries)
                written.push_back(entry.written);
        std::sort(written.begin(), written.end());
        written.erase(std::unique(written.begin(), written.end()), written.end());
        CurrencyKeys keys;
        for (std::string& w : written) {
            CodePoints points = to_code_points(w);
            const bool non_letter =
                std::any_of(points.begin(), points.end(), [](char32_t c) { return !is_alphabetic(c); });
            const bool ascii_letter = std::any_of(points.begin(), points.end(), is_ascii_letter);
            // The size before the push is the index the key is about to get. This must come before
            // points is moved away below, and it needs every table entry to have at least one
            // character.
            keys.by_first[points.front()].push_back(static_cast<std::uint32_t>(keys.keys.size()));
            keys.keys.push_back({std::move(w), std::move(points), non_letter, ascii_letter});
        }
        return keys;
    });
    return built.get();
}

// Visits every key written at p, in list order.
template <typename Visit>
void keys_at(std::span<const char32_t> chars, std::size_t p, Visit&& visit)
{
    if (p >= chars.size())
        return;
    const CurrencyKeys& keys = range_currency_keys();
    const auto found = keys.by_first.find(chars[p]);
    if (found == keys.by_first.end())
        return;
    // More than one key can match here, when one key begins another. Byte order puts the shorter
    // first, and each match gets its own visit with the position after it.
    for (const std::uint32_t index : found->second) {
        const CurrencyKey& key = keys.keys[index];
        if (holds_at(chars, p, std::u32string_view(key.points.data(), key.points.size())))
            visit(key, p + key.points.size());
    }
}

// end is the position after the amount, including its scale letter; score is the value from
// ar_hundred_groups.
struct Amount {
    std::size_t end;
    double score;
};

// Every amount of up to most digits from p, and the scaled ones.
template <typename Visit>
void amounts_at(std::span<const char32_t> chars, std::size_t p, std::size_t most, Visit&& visit)
{
    std::uint64_t value = 0;
    for (std::size_t i = p; i < chars.size() && i - p < most && reads_as_digit(chars, i); ++i) {
        const auto digit = static_cast<std::uint64_t>(ar_digit_char(chars, i) - U'0');
        // A leading zero ends the amount: "05" visits "0" and stops.
        if (i > p && value == 0)
            return;
        value = value * 10 + digit;
        visit(Amount{i + 1, ar_hundred_groups(value)});
        // A scale letter needs one to three digits with a value above 0, so the largest amount is
        // 999 billion and stays speakable. "200K" visits 2, 20, 200 and then 200,000; the score is
        // 0.001 for 200 but 0 for 200,000, as the scaled value is scored afresh.
        if (i + 1 < chars.size() && i + 1 - p <= 3 && value != 0)
            if (const std::uint64_t scale = scale_of(chars[i + 1])) {
                visit(Amount{i + 2, ar_hundred_groups(value * scale)});
                return;
            }
    }
}

// One dash, or one space, a dash and one space; 0 when neither.
std::size_t after_dash(std::span<const char32_t> chars, std::size_t p)
{
    if (p < chars.size() && is_dash(chars[p]))
        return p + 1;
    if (p + 2 < chars.size() && chars[p] == U' ' && is_dash(chars[p + 1]) && chars[p + 2] == U' ')
        return p + 3;
    return 0;
}

std::size_t skip_space(std::span<const char32_t> chars, std::size_t p)
{
    return p < chars.size() && chars[p] == U' ' ? p + 1 : p;
}

// Holds for "9:30" but not for "9:30:15". The range start..end-1 must lie within chars.
bool one_colon(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    return std::count(chars.begin() + static_cast<std::ptrdiff_t>(start),
                      chars.begin() + static_cast<std::ptrdiff_t>(end), U':') == 1;
}

// Working lists for the times before and after the dash. Clearing a vector keeps its storage, so
// refilling needs no new memory while it fits.
struct TimeLists {
    std::vector<SpanCandidate> first;
    std::vector<SpanCandidate> second;
    void clear()
    {
        first.clear();
        second.clear();
    }
};

// One or two digits and a colon, as in "9:30" or "10:30". This check spares the calls to
// time_module at other starts.
bool starts_clock(std::span<const char32_t> chars, std::size_t start)
{
    if (!reads_as_digit(chars, start))
        return false;
    const auto colon_at = [&](std::size_t i) { return i < chars.size() && chars[i] == U':'; };
    return colon_at(start + 1) || (start + 1 < chars.size() && reads_as_digit(chars, start + 1) && colon_at(start + 2));
}

// Holds references to the punctuation set, the characters and the output list, so it must not
// outlive the call that makes it. Its methods append what fits and don't choose between
// overlapping readings.
class RangeProposer {
public:
    RangeProposer(const CharSet& punctuation, std::span<const char32_t> chars, std::vector<SpanCandidate>& out)
        : punctuation_(punctuation), chars_(chars), out_(out)
    {}

    void times(std::size_t start) const
    {
        if (!starts_clock(chars_, start))
            return;
        auto lists = call_scratch<TimeLists>();
        time_module.propose(punctuation_, chars_, start, lists->first);
        for (const SpanCandidate& first : lists->first) {
            // The bound is checked before one_colon and after_dash, since a time that ends the
            // text has no room for a dash.
            const std::size_t d =
                first.end < chars_.size() && one_colon(chars_, start, first.end) ? after_dash(chars_, first.end) : 0;
            if (d == 0)
                continue;
            // Emptied for each first time, so that seconds found at an earlier dash aren't paired
            // with this one.
            lists->second.clear();
            time_module.propose(punctuation_, chars_, d, lists->second);
            for (const SpanCandidate& second : lists->second)
                if (one_colon(chars_, d, second.end)) {
                    // The low bit of each time's rank is kept as a flag, because time_range_words
                    // needs it to find the same pair of readings again.
                    const std::int32_t kind = time_range | ((first.rank & 1) != 0 ? first_time_flag : 0) |
                                              ((second.rank & 1) != 0 ? second_time_flag : 0);
                    push(second.end, first.weight + second.weight - time_range_discount, kind);
                }
        }
    }

    // Takes "$5-10" and "$5-$10", with an optional space after a key. A key made of letters alone
    // is accepted only in the second form, where a key stands on both sides.
    void currency_first(std::size_t start) const
    {
        keys_at(chars_, start, [&](const CurrencyKey& key, std::size_t after_key) {
            const std::size_t p = skip_space(chars_, after_key);
            amounts_at(chars_, p, longest_amount, [&](const Amount& first) {
                const std::size_t d = after_dash(chars_, first.end);
                if (d == 0)
                    return;
                if (key.has_non_letter && first.end - p <= longest_scaled_first)
                    amounts_at(chars_, d, longest_second_amount, [&](const Amount& second) {
                        // amounts_at visits every prefix, so this edge check is what drops "$5-1"
                        // inside "$5-10".
                        if (is_word_edge(punctuation_, chars_, second.end))
                            push(second.end, range_weight(first.score + second.score), currency_then_amounts);
                    });
                keys_at(chars_, d, [&](const CurrencyKey&, std::size_t after_second_key) {
                    amounts_at(chars_, skip_space(chars_, after_second_key), longest_second_amount,
                               [&](const Amount& second) {
                                   if (is_word_edge(punctuation_, chars_, second.end))
                                       push(second.end, range_weight(first.score + second.score), currency_each);
                               });
                });
            });
        });
    }

    // Takes "5-10 USD", where the key follows just the second amount, and "5 USD-10 USD", where it
    // follows both. A first amount with no dash after it gives 0, which second_amounts ignores.
    void amounts_first(std::size_t start) const
    {
        amounts_at(chars_, start, longest_amount, [&](const Amount& first) {
            second_amounts(after_dash(chars_, first.end), first.score);
            following_keys(first.end,
                           [&](std::size_t after_key) { second_amounts(after_dash(chars_, after_key), first.score); });
        });
    }

    void numbers(std::size_t start) const
    {
        // Asks for one digit more than allowed, so that a run of seven is refused by number_at
        // instead of being read as its first six.
        const std::size_t length = ar_digit_run_length(chars_, start, longest_number + 1);
        const auto first = number_at(start, length, longest_number);
        if (!first)
            return;
        const std::size_t run_end = start + length;
        // The list is tried before the dash is looked for, since a list has none and the method
        // returns early without one.
        list(run_end, *first);
        const std::size_t d = after_dash(chars_, run_end);
        if (d == 0)
            return;
        const std::size_t second_length = ar_digit_run_length(chars_, d, longest_number + 1);
        const auto second = number_at(d, second_length, longest_number);
        const std::size_t end = d + second_length;
        if (!second || !is_word_edge(punctuation_, chars_, end))
            return;
        // Three digits, a bare hyphen and four digits, such as "100-2000", give no number range.
        // The same digits with an en dash or with spaces around the hyphen still do.
        if (chars_[run_end] == U'-' && d == run_end + 1 && length == 3 && second_length == 4)
            return;
        push(end, range_weight(*first + *second), number_range);
    }

private:
    void push(std::size_t end, std::int64_t weight, std::int32_t kind) const
    {
        // The text stays empty here; ar_range_render fills it.
        out_.push_back({std::string(), static_cast<std::uint32_t>(end), weight, kind});
    }

    // A key right after p (only one without an ASCII letter) or after one
    // space (any key).
    template <typename Visit>
    void following_keys(std::size_t p, Visit&& visit) const
    {
        keys_at(chars_, p, [&](const CurrencyKey& key, std::size_t after) {
            if (!key.has_ascii_letter)
                visit(after);
        });
        if (p < chars_.size() && chars_[p] == U' ')
            keys_at(chars_, p + 1, [&](const CurrencyKey&, std::size_t after) { visit(after); });
    }

    void second_amounts(std::size_t d, double first_score) const
    {
        if (d == 0)
            return;
        amounts_at(chars_, d, longest_amount, [&](const Amount& second) {
            following_keys(second.end, [&](std::size_t after_key) {
                if (is_word_edge(punctuation_, chars_, after_key))
                    push(after_key, range_weight(first_score + second.score), amounts_then_currency);
            });
        });
    }

    // The score of a run of 1 to most digits, zero-led only when alone.
    std::optional<double> number_at(std::size_t p, std::size_t length, std::size_t most) const
    {
        if (length == 0 || length > most || (length > 1 && ar_digit_char(chars_, p) == U'0'))
            return std::nullopt;
        const ParsedInteger parsed = ar_parse_integer(chars_, p, p + length, false);
        if (!parsed.ok)
            return std::nullopt;
        return parsed.adjustment;
    }

    // Wants exactly two further items of one or two digits after the first number: "5,10,15" is
    // pushed with weight 1,050,000, "5,10" is not. The limit of two digits also keeps a grouped
    // number such as "1,200,300" out.
    void list(std::size_t p, double first) const
    {
        double scores = first;
        for (int item = 0; item < 2; ++item) {
            if (p >= chars_.size() || chars_[p] != U',')
                return;
            const std::size_t length = ar_digit_run_length(chars_, p + 1, 3);
            const auto score = number_at(p + 1, length, 2);
            if (!score)
                return;
            scores += *score;
            p += 1 + length;
        }
        if (is_word_edge(punctuation_, chars_, p))
            push(p, range_weight(scores), number_list);
    }

    const CharSet& punctuation_;
    std::span<const char32_t> chars_;
    std::vector<SpanCandidate>& out_;
};

// The candidate's characters with native digits as ASCII.
std::string working_text(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    std::u32string text;
    for (std::size_t i = start; i < end; ++i)
        text.push_back(ar_digit_char(chars, i));
    return to_utf8(text);
}

// Views into the text given to cut_at_dash, which must stay alive while they are used.
struct Sides {
    std::string_view left;
    std::string_view right;
};

Sides cut_at_dash(std::string_view text)
{
    std::size_t dash = text.find('-');
    std::size_t width = 1;
    if (dash == std::string_view::npos) {
        dash = text.find("\u2013");
        // The en dash takes three bytes in UTF-8.
        width = 3;
    }
    if (dash == std::string_view::npos)
        throw std::logic_error("recognized range dash");
    return {trim_ascii_white(text.substr(0, dash)), trim_ascii_white(text.substr(dash + width))};
}

const CurrencyKey& key_beginning(std::string_view side)
{
    for (const CurrencyKey& key : range_currency_keys().keys)
        if (side.starts_with(key.written))
            return key;
    throw std::logic_error("recognized currency symbol");
}

std::string currency_word(std::string_view key)
{
    auto name = ar_currency_name(key);
    if (!name)
        throw std::logic_error("recognized currency name");
    return std::move(*name);
}

std::string amount_words(std::string_view amount)
{
    const auto value = ar_range_amount_value(amount);
    if (!value)
        throw std::logic_error("recognized range amount");
    // The cap keeps the value within what ar_number_words can spell.
    return ar_number_words(std::min(*value, largest_spoken_number));
}

// Gives 0 for empty input or a value too large for 64 bits, as std::from_chars then leaves value
// unchanged.
std::uint64_t unsigned_value(std::string_view digits)
{
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::size_t leading_digits(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return n;
}

// Renders the time as token text, parses that back and hands the fields nested inside its first
// field to ar_verbalize_time. time is changed: its text is filled in.
std::string time_words(std::span<const char32_t> chars, std::size_t start, SpanCandidate& time)
{
    time_module.render(chars, start, time);
    const auto items = parse_token_text(time.text);
    if (!items || items->empty() || items->front().empty())
        throw std::logic_error("recognized time tag");
    const TokenField& field = items->front().front();
    if (field.kind != TokenField::Kind::nested)
        throw std::logic_error("time class");
    if (field.children.empty())
        throw std::logic_error("time fields");
    auto words = ar_verbalize_time(field.children);
    if (!words)
        throw std::logic_error("recognized time verbalization");
    return std::move(*words);
}

// A range candidate doesn't keep its two times, so both are proposed again and the pair is
// searched for. It must agree in end, both flags and the sum of the weights; without these a
// different reading of the same characters could be spoken.
std::string time_range_words(std::span<const char32_t> chars, std::size_t start, const SpanCandidate& range)
{
    // Rendering is given no punctuation set, so it is taken from the matcher; it has to be the set
    // used when the range was proposed, or the times may differ.
    const CharSet& punctuation = ar_span_matcher().members();
    const auto flag_matches = [](const SpanCandidate& time, bool flag) { return ((time.rank & 1) != 0) == flag; };
    auto lists = call_scratch<TimeLists>();
    time_module.propose(punctuation, chars, start, lists->first);
    for (SpanCandidate& first : lists->first) {
        if (!flag_matches(first, (range.rank & first_time_flag) != 0) || first.end >= chars.size() ||
            !one_colon(chars, start, first.end))
            continue;
        const std::size_t d = after_dash(chars, first.end);
        if (d == 0)
            continue;
        lists->second.clear();
        time_module.propose(punctuation, chars, d, lists->second);
        for (SpanCandidate& second : lists->second)
            if (second.end == range.end && flag_matches(second, (range.rank & second_time_flag) != 0) &&
                first.weight + second.weight - time_range_discount == range.weight && one_colon(chars, d, second.end))
                return time_words(chars, start, first) + std::string(connector) + time_words(chars, d, second);
    }
    throw std::logic_error("recognized time range");
}

std::string range_words(std::span<const char32_t> chars, std::size_t start, const SpanCandidate& candidate)
{
    if ((candidate.rank & time_range) != 0)
        return time_range_words(chars, start, candidate);
    const std::string text = working_text(chars, start, candidate.end);
    const std::string to(connector);
    switch (candidate.rank) {
    case currency_then_amounts:
    case currency_each: {
        const Sides sides = cut_at_dash(text);
        const CurrencyKey& key = key_beginning(sides.left);
        std::string_view second = sides.right;
        // For "$5-$10" the right side is "$10"; its key is cut off to leave "10". The currency is
        // spoken once, after both amounts, and named from the left key.
        if (candidate.rank == currency_each)
            second = trim_ascii_white(second.substr(key_beginning(second).written.size()));
        return amount_words(sides.left.substr(key.written.size())) + to + amount_words(second) + " " +
               currency_word(key.written);
    }
    case number_list: {
        std::string words;
        std::string_view rest = text;
        while (true) {
            const std::size_t comma = rest.find(',');
            if (!words.empty())
                words += "، ";
            std::string_view piece = trim_ascii_white(rest.substr(0, comma));
            if (piece.starts_with('+'))
                piece.remove_prefix(1);
            // A piece that is not all digits is spoken as zero.
            words += ar_number_words(leading_digits(piece) == piece.size() ? unsigned_value(piece) : 0);
            if (comma == std::string_view::npos)
                return words;
            rest.remove_prefix(comma + 1);
        }
    }
    case amounts_then_currency: {
        const Sides sides = cut_at_dash(text);
        const std::size_t left_digits = leading_digits(sides.left);
        // A letter right after the left digits is kept when it is a scale: "5K USD" gives "5K",
        // while "5 USD" gives "5". The rest of the left side, a currency, is dropped.
        const bool left_scaled =
            left_digits < sides.left.size() && scale_of(static_cast<unsigned char>(sides.left[left_digits])) != 0;
        const std::string_view first = sides.left.substr(0, left_digits + (left_scaled ? 1 : 0));
        const std::size_t right_digits = leading_digits(sides.right);
        std::string_view second = sides.right.substr(0, right_digits);
        std::string_view currency = trim_ascii_white(sides.right.substr(right_digits));
        if (right_digits < sides.right.size() && scale_of(static_cast<unsigned char>(sides.right[right_digits])) != 0) {
            const std::string_view rest = trim_ascii_white(sides.right.substr(right_digits + 1));
            // The letter after the right digits counts as a scale only if the remainder names a
            // currency: "10K USD" gives "10K" and "USD". Otherwise it stays at the front of the
            // currency text.
            if (ar_currency_name(rest)) {
                second = sides.right.substr(0, right_digits + 1);
                currency = rest;
            }
        }
        return amount_words(first) + to + amount_words(second) + " " + currency_word(currency);
    }
    // number_range is the kind that ends here; each side is reduced to its digits before it is
    // read.
    default: {
        const Sides sides = cut_at_dash(text);
        const auto digits_of = [](std::string_view side) {
            std::string digits;
            for (const char c : side)
                if (c >= '0' && c <= '9')
                    digits.push_back(c);
            return unsigned_value(digits);
        };
        return ar_number_words(std::min(digits_of(sides.left), largest_spoken_number)) + to +
               ar_number_words(std::min(digits_of(sides.right), largest_spoken_number));
    }
    }
}

} // namespace

void ar_range_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                      std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    const RangeProposer proposer(punctuation, chars, out);
    // A start that reads as a digit can open a time, an amount or a number, so all three are
    // tried; another character can only begin a currency key.
    if (reads_as_digit(chars, start)) {
        proposer.times(start);
        proposer.amounts_first(start);
        proposer.numbers(start);
    } else {
        proposer.currency_first(start);
    }
}

void ar_range_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    // If name_field gives nothing, the text is left empty, whereas a std::logic_error from
    // range_words passes on to the caller.
    candidate.text = name_field(range_words(chars, start, candidate)).value_or(std::string());
}

const ArModule range_module{ar_range_propose, ar_range_render};

// "5K" gives 5 * 1000 = 5000 and "+7" gives 7. What is left after the scale letter and the plus
// must be digits alone, so "1.5K", "10 K" and a lone "K" give nullopt.
std::optional<std::uint64_t> ar_range_amount_value(std::string_view amount)
{
    amount = trim_ascii_white(amount);
    std::uint64_t scale = 1;
    if (!amount.empty())
        if (const std::uint64_t letter = scale_of(static_cast<unsigned char>(amount.back()))) {
            scale = letter;
            amount.remove_suffix(1);
        }
    if (amount.starts_with('+'))
        amount.remove_prefix(1);
    if (amount.empty() || leading_digits(amount) != amount.size())
        return std::nullopt;
    return unsigned_value(amount) * scale;
}

} // namespace tavro::normaliser::ar
