/*
 * Tries each accepted end of an address from one start and reports what fits to the sink as an
 * address token. Two independent readings are tried at an end: one splits the text before a place
 * name into words and numbers, the other needs a street word and takes the cheapest chain of steps
 * over the characters. The window, its word counts, its street words and the table of steps are
 * worked out once and shared by all ends.
 */
#include "lang/ur/address.h"

#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/ur/code_spelling.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/measure_tables.h"
#include "lang/ur/number_words.h"
#include "lang/ur/ordinal.h"
#include "lang/ur/state.h"
#include "lang/ur/text_match.h"
#include "text/ascii_chars.h"

#include <functional>

namespace tavro::normaliser::ur {
namespace {

constexpr std::int64_t place_weight = 2'100'000;
constexpr std::int64_t street_weight = 1'100'000;
// Costs add up along a chain: "گلی 5" as a word, a space and a cardinal costs 100,000 + 0 +
// 500,000 plus the weight of 5, and street_weight brings it to 1,700,000 plus that weight.
constexpr std::int64_t word_cost = 100'000;
constexpr std::int64_t cardinal_cost = 500'000;
constexpr std::int64_t ordinal_saving = 100;
constexpr std::size_t most_words_around = 5;
// An address holds at most eleven words around its street word, or
// seven before a place name of two and a postal code.
constexpr std::size_t most_address_words = 13;
constexpr std::size_t longest_ordinal = 8;
// A code inside an address is read over at most this many characters.
constexpr std::size_t longest_code = 32;

// Hyphen and slash are not separators, so "12-A" counts as one word.
bool is_separator(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U',' || c == U'.' || c == U'\u00A0' ||
           c == U'\u060C' || c == U'\u06D4';
}

// The gap from U+0660 to U+066F leaves out the Arabic-Indic digits, and the end at U+06D3 leaves
// out the full stop U+06D4, which is a separator.
bool is_arabic_range(char32_t c)
{
    return (c >= U'\u0621' && c <= U'\u065F') || (c >= U'\u0670' && c <= U'\u06D3');
}

bool is_serial_char(char32_t c)
{
    return is_ascii_digit(c) || is_ascii_letter(c) || c == U'-' || c == U'/' || is_arabic_range(c);
}

std::string address_token(const std::string& text)
{
    return "measure { units: \"address\" cardinal { integer: \"" + text + "\" } preserve_order: true }";
}

enum class Step : std::uint8_t { none, space, comma, dash, serial, ordinal, cardinal, letter, letter_word, word };

// The cheapest way found so far to one position: its last step, where that step began and the
// total cost. No text is kept; ordinal_weight lets step_text find the same ordinal reading again.
struct PathEntry {
    bool reached = false;
    std::int64_t cost = 0;
    Step step = Step::none;
    std::int64_t ordinal_weight = 0;
    std::size_t from = 0;
};

class AddressReader {
public:
    AddressReader(std::span<const char32_t> chars, std::size_t s0, ReadingSink& sink) : chars_(chars), s0_(s0), sink_(sink)
    {
        std::size_t words = 0;
        end_ = s0;
        while (end_ < chars.size() && end_ - s0 < ur_longest_address) {
            // A word counts at its first character, so the fourteenth ends the window just before
            // itself, and separators after the thirteenth stay inside.
            if (!is_separator(chars[end_]) && (end_ == s0 || is_separator(chars[end_ - 1])) &&
                ++words > most_address_words)
                break;
            if (chars[end_] == U'"')
                break; // a quote copied into the address could not be spoken
            ++end_;
        }
        // Entry k counts the words that begin in chars[s0 + 1, s0 + k); a word at s0 is left out,
        // and words() adds it. For "ab cd" the entries are 0, 0, 0, 0, 1, 1.
        word_starts_.assign(end_ - s0 + 1, 0);
        for (std::size_t x = s0 + 1; x <= end_; ++x)
            word_starts_[x - s0] = word_starts_[x - 1 - s0] +
                                   (x - 1 > s0 && !is_separator(chars[x - 1]) && is_separator(chars[x - 2]) ? 1 : 0);
        for (std::size_t i = s0; i < end_; ++i)
            if (const auto* candidates = ur_street_words_at(chars[i]))
                for (const std::u32string& word : *candidates)
                    if (holds_at(chars.first(end_), i, word))
                        street_words_.push_back({i, i + word.size()});
    }

    void read(const std::function<bool(std::size_t)>& ends_here)
    {
        for (std::size_t l = s0_ + 1; l <= end_; ++l) {
            if (!ends_here(l))
                continue;
            place(l);
            street(l);
        }
    }

private:
    // Words of chars[a, b): runs of non-separators, a run cut at a
    // counting once.
    std::size_t words(std::size_t a, std::size_t b) const
    {
        if (a >= b)
            return 0;
        return (is_separator(chars_[a]) ? 0 : 1) + word_starts_[b - s0_] - word_starts_[a + 1 - s0_];
    }

    bool place_ends(std::size_t l) const
    {
        return l > s0_ && ur_ends_with_place_name(chars_.subspan(s0_, l - s0_), l - s0_);
    }

    // "گلی 5، لاہور", "کراچی 74000".
    void place(std::size_t l)
    {
        std::size_t b = l;
        while (b > s0_ && chars_[b - 1] != U' ')
            --b;
        const bool postal_shape = b > s0_ + 1 && l - b == 6 && ur_digit_run(chars_, b) == 6;
        if (!place_ends(l) && !(postal_shape && place_ends(b - 1)))
            return;
        const std::string whole = ur_utf8(chars_, s0_, l);
        for (const std::string& name : ur_place_names()) {
            if (whole.ends_with(name))
                place_variant(l, std::string_view(whole).substr(0, whole.size() - name.size()), name, {});
            const std::size_t space = whole.rfind(' ');
            if (space == std::string::npos)
                continue;
            const std::string_view code = std::string_view(whole).substr(space + 1);
            const std::string_view before = std::string_view(whole).substr(0, space);
            if (code.size() == 6 && is_ascii_digits(code) &&
                before.ends_with(name))
                place_variant(l, before.substr(0, before.size() - name.size()), name, code);
        }
    }

    // Splits body into pieces, each closed by one space, and reports nothing as soon as one does
    // not fit. An empty body is accepted: a place name alone reads as an address at 2,100,000.
    void place_variant(std::size_t l, std::string_view body, std::string_view name, std::string_view code)
    {
        struct Piece {
            std::string_view word;
            bool comma;
            bool number;
        };
        std::vector<Piece> pieces;
        std::int64_t weight = place_weight;
        while (!body.empty()) {
            const std::size_t space = body.find(' ');
            if (space == std::string_view::npos)
                return; // a name glued to the word before it
            std::string_view word = body.substr(0, space);
            body.remove_prefix(space + 1);
            // A comma belongs to the word before it: "5, " gives the piece "5" with comma set, so
            // the digit test sees digits alone. A lone comma or a second space leaves an empty
            // word and ends the attempt.
            const bool comma = !word.empty() && word.back() == ',';
            if (comma)
                word.remove_suffix(1);
            if (word.empty())
                return;
            const bool number = is_ascii_digits(word);
            if (number) {
                if (word.size() <= 3) {
                    const std::u32string digits(word.begin(), word.end());
                    const auto reading = ur_cardinal_readings(digits);
                    if (!reading)
                        return;
                    weight += reading->weight;
                }
            } else {
                // A digit inside a word, as in "5A", rules this reading out; only the street
                // search reads such codes.
                for (const char32_t c : code_point_string(word))
                    if (is_ascii_digit(c) || is_separator(c))
                        return;
            }
            pieces.push_back({word, comma, number});
        }
        if (pieces.size() > 6 || (pieces.size() == 6 && !pieces.front().number))
            return;
        // The callable holds locals of this call by reference, so it must not run after emit
        // returns.
        sink_.emit(l, weight, rank_of(UrKind::measure), [&] {
            std::string text;
            for (const Piece& piece : pieces) {
                text += piece.number ? ur_read_short_number(piece.word)->words : std::string(piece.word);
                if (piece.comma)
                    text += ",";
                text += " ";
            }
            text += name;
            if (!code.empty())
                text += " " + *ur_digit_words(code);
            return address_token(text);
        });
    }

    // Whether a street word accepted for the end l stands in chars[s0, l).
    bool street_word_accepted(std::size_t l) const
    {
        for (const auto& [i, e] : street_words_) {
            {
                if (e > l)
                    continue;
                // At the start a street word needs a separator after it, then at most five words:
                // "گلی" alone is not an address.
                if (i == s0_) {
                    if (e < l && is_separator(chars_[e]) && words(e, l) <= most_words_around)
                        return true;
                    continue;
                }
                if (!is_separator(chars_[i - 1]) || words(s0_, i) > most_words_around)
                    continue;
                if (is_separator(chars_[s0_]) &&
                    !std::all_of(chars_.begin() + s0_, chars_.begin() + i, is_separator))
                    continue;
                // Further on it may also close the span: "5 گلی" has one word before it and ends
                // at l.
                if (e == l || (is_separator(chars_[e]) && words(e, l) <= most_words_around))
                    return true;
            }
        }
        return false;
    }

    void reach(std::size_t to, std::int64_t cost, Step step, std::size_t from, std::int64_t ordinal_weight = 0)
    {
        PathEntry& entry = path_[to - s0_];
        // On equal cost the earlier step stays, so the order of calls in search() decides ties.
        // "AB" costs the same as one letter_word or as two letters; the letter_word is tried
        // first, from the A, and is kept.
        if (entry.reached && cost >= entry.cost)
            return;
        entry = {true, cost, step, ordinal_weight, from};
    }

    // The cheapest steps from s0 to every position up to the window's
    // end; no step looks past the position it reaches, so one search
    // serves every end.
    void search()
    {
        const UrRenderScope weighing(false);
        path_.assign(end_ - s0_ + 1, PathEntry{});
        path_[0].reached = true;
        for (std::size_t i = s0_; i < end_; ++i) {
            // Every step goes forward, so the entry at i is final once the loop gets here.
            const PathEntry here = path_[i - s0_];
            if (!here.reached)
                continue;
            const std::int64_t c = here.cost;
            const char32_t ch = chars_[i];
            if (ch == U' ')
                reach(i + 1, c, Step::space, i);
            // White space before a comma joins the comma step, so "A ," is read without it. That
            // step is tried from the earlier position and so wins the tie against a space and then
            // a comma.
            std::size_t j = i;
            while (j < end_ && is_span_white(chars_[j]))
                ++j;
            if (j < end_ && chars_[j] == U',')
                reach(j + 1, c, Step::comma, i);
            if (ch == U'-' || ch == U'/')
                reach(i + 1, c, Step::dash, i);
            serial_steps(i, c);
            if (is_ascii_digit(ch)) {
                // Each ordinal reading competes at its weight less 100; w itself is passed on too,
                // because step_text finds the reading by it.
                for (std::size_t k = i + 1; k <= std::min(end_, i + longest_ordinal); ++k)
                    ur_ordinal_readings(chars_.subspan(i, k - i), [&](const std::string&, std::int64_t w) {
                        reach(k, c + w - ordinal_saving, Step::ordinal, i, w);
                    });
                for (std::size_t k = i + 1; k <= end_ && is_ascii_digit(chars_[k - 1]); ++k)
                    if (const auto reading = ur_read_short_number(std::string(chars_.begin() + i, chars_.begin() + k)))
                        reach(k, c + reading->weight + cardinal_cost, Step::cardinal, i);
            }
            if (is_ascii_letter(ch)) {
                reach(i + 1, c, Step::letter, i);
                for (std::size_t k = i + 2; k <= end_ && is_ascii_letter(chars_[k - 1]); ++k)
                    reach(k, c, Step::letter_word, i);
            }
            // A step costs the same however long it is: a run of three characters costs 100,000 in
            // one step and 300,000 cut into three.
            if (is_word_char(ch))
                for (std::size_t k = i + 1; k <= end_ && is_word_char(chars_[k - 1]); ++k)
                    reach(k, c + word_cost, Step::word, i);
        }
    }

    // "." and "،" pass here, though is_separator splits words at them, so one word step can run
    // across them and copy them into the text.
    static bool is_word_char(char32_t c)
    {
        return !is_span_white(c) && !is_ascii_digit(c) && !is_ascii_letter(c) && c != U',' && c != U'-' && c != U'/';
    }

    void serial_steps(std::size_t i, std::int64_t c)
    {
        bool digit = false;
        bool letter = false;
        for (std::size_t j = i + 1; j <= std::min(end_, i + longest_code) && is_serial_char(chars_[j - 1]); ++j) {
            const char32_t ch = chars_[j - 1];
            digit = digit || is_ascii_digit(ch);
            letter = letter || is_ascii_letter(ch) || is_arabic_range(ch);
            // In "12-A" the spans "1", "12" and "12-" have no letter and are passed over; only
            // "12-A" goes to ur_spell_code. Plain numbers and plain words are left to their own
            // steps.
            if (!digit || !letter)
                continue;
            if (const auto code = ur_spell_code(std::u32string_view(chars_.data() + i, j - i)))
                reach(j, c + code->weight, Step::serial, i);
        }
    }

    // "گلی 5": the whole of chars[s0, l) as steps around a street word.
    void street(std::size_t l)
    {
        if (!street_word_accepted(l))
            return;
        // path_ has at least one entry after a search, so the search runs at most once for a
        // start, and not at all without an accepted street word.
        if (path_.empty())
            search();
        const PathEntry& last = path_[l - s0_];
        if (!last.reached)
            return;
        sink_.emit(l, street_weight + last.cost, rank_of(UrKind::measure), [&] { return address_token(street_text(l)); });
    }

    // Renders one step by asking its reader again over the same characters, so the readers must
    // answer as they did in the search. Each step but space and comma brings its own leading
    // space: "گلی 5" comes out with one space in front and two before the number.
    std::string step_text(const PathEntry& entry, std::size_t to) const
    {
        const std::size_t from = entry.from;
        const auto span = chars_.subspan(from, to - from);
        switch (entry.step) {
        case Step::space:
            return " ";
        case Step::comma:
            return ",";
        case Step::dash:
            return chars_[from] == U'-' ? " ہائفن" : " بٹا";
        case Step::serial:
            return " " + ur_spell_code(std::u32string_view(span.data(), span.size()))->words;
        case Step::ordinal: {
            std::string words;
            bool found = false;
            ur_ordinal_readings(span, [&](const std::string& spoken, std::int64_t w) {
                if (!found && w == entry.ordinal_weight) {
                    words = spoken;
                    found = true;
                }
            });
            return " " + words;
        }
        case Step::cardinal:
            return " " + ur_read_short_number(std::string(span.begin(), span.end()))->words;
        case Step::letter:
            return " " + std::string(*ur_letter_name(chars_[from]));
        case Step::letter_word:
        case Step::word:
            return " " + ur_utf8(chars_, from, to);
        case Step::none:
            break;
        }
        return {};
    }

    std::string street_text(std::size_t l) const
    {
        std::vector<std::string> pieces;
        // Goes back from l through from; each step begins before its end, so the walk arrives at
        // s0. The pieces come out last first and are joined in reverse.
        for (std::size_t at = l; at > s0_;) {
            const PathEntry& entry = path_[at - s0_];
            pieces.push_back(step_text(entry, at));
            at = entry.from;
        }
        std::string text;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            text += *it;
        return text;
    }

    // Borrowed, like the sink, so both must outlive the reader.
    std::span<const char32_t> chars_;
    std::size_t s0_;
    ReadingSink& sink_;
    std::size_t end_ = 0;
    std::vector<std::size_t> word_starts_;
    std::vector<std::pair<std::size_t, std::size_t>> street_words_; // start and end, longest first at a start
    std::vector<PathEntry> path_; // searched when a street word is first accepted
};

} // namespace

void ur_address_readings(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink,
                         const std::function<bool(std::size_t)>& ends_here)
{
    if (pos >= chars.size())
        return;
    AddressReader(chars, pos, sink).read(ends_here);
}

} // namespace tavro::normaliser::ur
