/*
 * Reads a span of Hindi text as a postal address in two independent ways. One looks for a state or
 * capital at the end, perhaps with a PIN code after it, and reads the few words before it. The
 * other needs an address word in the span and then finds the cheapest way to cut the whole span
 * into speakable pieces. HindiAddressCuts holds that search as a table of lowest costs by
 * position, which can be kept between calls while a span grows from the same start. Both ways hand
 * their result to the sink through emit_address.
 */
#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/hi/hindi.h"
#include "text/ascii_chars.h"
#include "text/char_keyed_index.h"

#include <algorithm>
#include <limits>

namespace tavro::normaliser::hi {
namespace {

// The first two are added once per reading, the next two once per piece, and the discount is taken
// off each ordinal. The discount exceeds address_words_weight by 100, so a span read as one
// ordinal with score s would come to s - 100.
constexpr std::int64_t named_place_weight = 2100000;
constexpr std::int64_t address_words_weight = 1100000;
constexpr std::int64_t digit_run_cost = 500000;
constexpr std::int64_t written_word_cost = 100000;
constexpr std::int64_t ordinal_discount = 1100100;

bool is_separator(char32_t c)
{
    // U+0964 is the danda, the full stop of Devanagari text.
    return is_span_white(c) || c == U',' || c == U'.' || c == U'\u0964';
}

// Fewer than six words apart by separators, not led by one.
bool short_phrase(std::u32string_view text)
{
    if (text.empty())
        return true;
    if (is_separator(text[0]))
        return false;
    std::size_t pieces = 0;
    bool in_piece = false;
    // A run of separators counts as one break, so "a, b" is two words. Five words pass and six do
    // not.
    for (char32_t c : text) {
        if (is_separator(c)) {
            in_piece = false;
        } else if (!in_piece) {
            in_piece = true;
            ++pieces;
        }
    }
    return pieces < 6;
}

// The words come as a callable that runs only inside the sink's callback. That callback captures
// by reference, so it has to run before emit returns.
void emit_address(ReadingSink& sink, std::size_t end, std::int64_t weight, auto words)
{
    sink.emit(end, weight, rank_measure, [&] {
        std::string body;
        push_field(body, "integer", words());
        return "measure { units: \"address\" cardinal { " + body + " } preserve_order: true }";
    });
}

// The rows of the place names, in order, filed under their last character.
const CharKeyedIndex<std::size_t>& place_rows_by_last_char()
{
    static const BuiltOnce<CharKeyedIndex<std::size_t>> index(+[] {
        CharKeyedIndex<std::size_t> out(0x0900);
        const HindiKeys& keys = hi_place_name_keys();
        // Empty keys are skipped because they have no last character to file them under. Rows go
        // in by rising number, which keeps their order within a bucket.
        for (std::size_t row = 0; row < keys.size(); ++row)
            if (!keys[row].empty())
                out.add(keys[row].back(), row);
        return out;
    });
    return index.get();
}

// "नई दिल्ली 110001": a state or capital at the end of the span, or before
// its PIN code, after at most five words.
void named_places(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    const bool want_text = sink.wants_text();
    // The PIN is the last six characters after a space, seven in all. Requiring more than seven
    // leaves at least one character for the place.
    const bool pin = span.size() > 7 && span[span.size() - 7] == U' ' && hi_all_digits(span.substr(span.size() - 6));
    const std::u32string_view place = pin ? span.substr(0, span.size() - 7) : span;
    if (place.empty())
        return;
    const HindiKeys& keys = hi_place_name_keys();
    for (const std::size_t row : place_rows_by_last_char().bucket(place.back())) {
        const std::u32string& n = keys[row];
        if (!place.ends_with(n))
            continue;
        // The keys list the states first and the capitals after them, so a row past the states has
        // their count taken off to index the capitals. Both name lists must stay in step with the
        // keys.
        const std::string& name = row < hi_state_names().size() ? hi_state_names()[row]
                                                                 : hi_capital_names()[row - hi_state_names().size()];
        // The name has to start the span or follow a space, so a name that is merely the tail of a
        // longer word is refused.
        std::u32string_view before = place.substr(0, place.size() - n.size());
        if (!before.empty() && before.back() != U' ')
            continue;
        // The words before the name, each with its readings.
        std::vector<std::pair<std::vector<SpokenReading>, bool>> words;
        bool readable = true;
        bool digits_first = false;
        while (!before.empty() && readable) {
            const std::size_t space = before.find(U' ');
            std::u32string_view word = before.substr(0, space);
            before.remove_prefix(space == std::u32string_view::npos ? before.size() : space + 1);
            if (word.empty())
                continue;
            // The comma is taken off so that it doesn't spoil the digit and separator tests, and
            // is remembered so it can be put back after the spoken word.
            const bool comma = word.back() == U',';
            if (comma)
                word.remove_suffix(1);
            if (words.empty())
                digits_first = hi_all_digits(word);
            // A word of digits gets a number reading, and a word without digits or separators is
            // kept as written at score 0. A mixed word such as "12A" gets no reading, which
            // rejects this place name.
            std::vector<SpokenReading> readings;
            if (hi_all_digits(word)) {
                if (auto reading = hi_digits_or_number_words(word, want_text))
                    readings.push_back(std::move(*reading));
            } else if (std::none_of(word.begin(), word.end(), [](char32_t c) { return hi_is_digit(c) || is_separator(c); }))
                readings = {{want_text ? to_text(word) : std::string(), 0}};
            // The size is taken before the word is added, so five words fit, or six when the first
            // is a number such as a house number.
            readable = !readings.empty() && words.size() < (digits_first ? 6u : 5u);
            words.push_back({std::move(readings), comma});
        }
        if (!readable)
            continue;
        // Starts from one empty reading, so a place with no words before it still gives one
        // result. Each step appends a word with its comma and a space, and the scores add up.
        std::vector<SpokenReading> combined{{std::string(), 0}};
        for (const auto& [readings, comma] : words) {
            std::vector<SpokenReading> next;
            for (const SpokenReading& so_far : combined)
                for (const SpokenReading& reading : readings)
                    next.push_back({want_text ? so_far.text + reading.text + (comma ? "," : "") + " " : std::string(),
                                    so_far.score + reading.score});
            combined = std::move(next);
        }
        for (const SpokenReading& c : combined)
            emit_address(sink, end, c.score + named_place_weight, [&] {
                // The text before the name already ends in a space, so the name follows directly;
                // the PIN is spelled digit by digit.
                return c.text + name + (pin ? " " + hi_spell_digits(span.substr(span.size() - 6)) : std::string());
            });
    }
}

} // namespace

// Extends the table to a longer span and computes only the ends not covered yet. It recognises the
// span by its start address and length alone, so the characters already read must not change
// between calls. A different start or a shorter span begins the table afresh.
void HindiAddressCuts::grow(std::u32string_view span)
{
    if (span.data() != span_.data() || span.size() < span_.size())
        *this = HindiAddressCuts(want_text_);
    const std::size_t from = span_.size();
    span_ = span;
    // weight_[i] is the lowest cost of reading the first i characters, so there is one entry more
    // than there are characters. Position 0 costs nothing, and a position that no piece reaches
    // stays unreached.
    weight_.resize(span.size() + 1, unreached);
    if (want_text_)
        text_.resize(span.size() + 1);
    if (from == 0)
        weight_[0] = 0;
    // Only pieces that start in the last word, or in the whitespace before
    // it, can end past from: any other ends at whitespace or a comma.
    std::size_t first = from;
    // For "ab 12" growing by one character, from is 5; this goes back to 3, the start of "12", and
    // the next loop to 2, the space before it.
    while (first > 0 && !is_span_white(span_[first - 1]) && span_[first - 1] != U',')
        --first;
    while (first > 0 && is_span_white(span_[first - 1]))
        --first;
    // Ends up to here already have their lowest cost, and add ignores pieces that stop there.
    settled_ = from;
    // Pieces run forward only, so by the time p is reached its own cost is final.
    for (std::size_t p = first; p < span_.size(); ++p)
        if (weight_[p] != unreached)
            segments_at(p);
}

std::optional<std::int64_t> HindiAddressCuts::weight() const
{
    // Empty before the first grow, and also when no chain of pieces reaches the end of the span.
    return weight_.empty() || weight_.back() == unreached ? std::nullopt : std::optional<std::int64_t>(weight_.back());
}

void HindiAddressCuts::add(std::size_t p, std::size_t q, std::int64_t weight, auto text)
{
    if (q <= settled_)
        return;
    const std::int64_t total = weight_[p] + weight;
    // On equal cost the piece found first stays, so the order of the calls in segments_at decides
    // ties. The text is built only for a piece that wins.
    if (total >= weight_[q])
        return;
    weight_[q] = total;
    if (want_text_)
        text_[q] = text_[p] + text();
}

std::string HindiAddressCuts::words(std::u32string_view text) const
{
    return want_text_ ? " " + to_text(text) : std::string();
}

// Offers each piece that can start at p, which must already be reached. Every piece brings its own
// leading space where it needs one.
void HindiAddressCuts::segments_at(std::size_t p)
{
    const char32_t c = span_[p];
    if (c == U' ')
        add(p, p + 1, 0, [] { return std::string(" "); });
    // Takes whitespace and a following comma as one piece. It is recorded before the route through
    // the separate space, which costs the same, so " ," is written as "," without the space.
    std::size_t k = p;
    while (k < span_.size() && is_span_white(span_[k]))
        ++k;
    if (k < span_.size() && span_[k] == U',')
        add(p, k + 1, 0, [] { return std::string(","); });
    for (const HindiPair& separator : hi_serial_separators())
        if (separator.key == std::u32string_view(&c, 1))
            add(p, p + 1, 0, [&] { return " " + separator.spoken; });
    if (is_ascii_letter(c)) {
        add(p, p + 1, 0, [&] { return " " + std::string(*hi_latin_letter_name(c)); });
        // A run of two or more letters costs nothing, just like naming its letters singly. The run
        // is recorded first, so "MG" stays a word at equal cost, and a lone letter gets its name.
        for (std::size_t q = p + 2; q <= span_.size() && is_ascii_letter(span_[q - 1]); ++q)
            add(p, q, 0, [&] { return words(span_.substr(p, q - p)); });
    }
    // The cost is charged per run, so "12" read whole pays 500,000 once and read as two digits
    // pays it twice, on top of the scores. Settled ends are skipped before the reading is worked
    // out.
    for (std::size_t q = p + 1; q <= span_.size() && hi_is_digit(span_[q - 1]); ++q)
        if (q > settled_)
            if (const auto reading = hi_digits_or_number_words(span_.substr(p, q - p), want_text_))
                add(p, q, reading->score + digit_run_cost, [&] { return " " + reading->text; });
    std::size_t word_end = p;
    bool digit_in_word = false;
    while (word_end < span_.size() && !is_span_white(span_[word_end]) && span_[word_end] != U',') {
        digit_in_word = digit_in_word || hi_is_digit(span_[word_end]);
        ++word_end;
    }
    // An ordinal starts with a digit and may end anywhere up to the end of its word. The discount
    // is large enough to outweigh a digit run's cost.
    if (hi_is_digit(c))
        for (std::size_t q = std::max(p, settled_) + 1; q <= word_end; ++q)
            for (const SpokenReading& reading : hi_ordinal_readings(span_.substr(p, q - p), want_text_))
                add(p, q, reading.score - ordinal_discount, [&] { return " " + reading.text; });
    // A code needs a digit and a letter.
    if (digit_in_word && word_end > settled_)
        serial_codes(p, word_end);
    // Other text is copied as written at 100,000 a piece, so splitting a word in two costs
    // 200,000. Each end up to the next whitespace, comma, dash or slash is offered, which lets
    // another kind of piece take over inside the word.
    if (!is_span_white(c) && !hi_is_digit(c) && !is_ascii_letter(c) && c != U',' && c != U'-' && c != U'/')
        for (std::size_t q = p + 1; q <= span_.size(); ++q) {
            add(p, q, written_word_cost, [&] { return words(span_.substr(p, q - p)); });
            if (q < span_.size() && (is_span_white(span_[q]) || span_[q] == U',' || span_[q] == U'-' || span_[q] == U'/'))
                break;
        }
}

// Codes of letters and digits: readable where both have been seen.
void HindiAddressCuts::serial_codes(std::size_t p, std::size_t word_end)
{
    // The states reached at each position: bit 0 nothing, 1 digits,
    // 2 letters, 3 both.
    std::vector<std::uint8_t> states(word_end - p + 1, 0);
    // Each entry is a set of states held as bits, because one position can be reached in several
    // ways. The start holds only state 0.
    states[0] = 1;
    const auto move = [](std::uint8_t from, bool digit) {
        std::uint8_t to = 0;
        for (int s = 0; s < 4; ++s) {
            if (!(from & (1 << s)))
                continue;
            // A digit leads to state 1 from nothing or digits, and a letter to state 2 from
            // nothing or letters; every other move leads to 3, which is never left.
            const int next = digit ? (s <= 1 ? 1 : 3) : (s == 0 || s == 2 ? 2 : 3);
            to |= static_cast<std::uint8_t>(1 << next);
        }
        return to;
    };
    for (std::size_t i = p; i < word_end; ++i) {
        const std::uint8_t here = states[i - p];
        if (here == 0)
            continue;
        const char32_t c = span_[i];
        if (hi_is_digit(c))
            states[i - p + 1] |= move(here, true);
        else if (is_ascii_letter(c))
            states[i - p + 1] |= move(here, false);
        else if (c == U'-' || c == U'/')
            states[i - p + 1] |= here;
        // A letter's name written out in Hindi counts as one letter but may cover several
        // characters, so the state moves straight to the end of the name.
        HindiTrie::Walk piece;
        for (std::size_t q = i + 1; q <= word_end; ++q) {
            hi_letter_trie().step(piece, span_[q - 1]);
            if (!piece.on_path)
                break;
            if (piece.at_word)
                states[q - p] |= move(here, false);
        }
    }
    // Only ends that have seen both kinds are passed to hi_serial_readings. In "B-12" the dash
    // keeps the letter state, so "B-1" and "B-12" are tried but "B-" is not.
    for (std::size_t e = std::max(p, settled_) + 1; e <= word_end; ++e)
        if (states[e - p] & (1 << 3))
            if (const auto reading = hi_serial_readings(span_.substr(p, e - p), want_text_))
                add(p, e, reading->score, [&] { return " " + reading->text; });
}

namespace {

// The word that starts at or after from past separators, up to the next one.
std::u32string_view word_at(std::u32string_view span, std::size_t from)
{
    // The result is empty when nothing but separators is left, and an empty word matches no
    // postposition.
    while (from < span.size() && is_separator(span[from]))
        ++from;
    std::size_t to = from;
    while (to < span.size() && !is_separator(span[to]))
        ++to;
    return span.substr(from, to - from);
}

// A postposition or the hour's word: after an address word it makes the word
// a plain noun of the sentence ("गली में"), after a year a time of it.
bool is_postposition(std::u32string_view word)
{
    static constexpr std::u32string_view words[] = {U"में", U"से", U"तक", U"को", U"का", U"की", U"के", U"पर", U"ने", U"बजे"};
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// A year (four digits from 1000 to 2099) ending the span or before a
// postposition: "फ्लैट 2015 में खरीदा" tells of a year, not a flat's number.
bool holds_year(std::u32string_view span)
{
    for (std::size_t at = 0; at + 4 <= span.size(); ++at) {
        // The four characters must stand alone between separators or the ends of the span, so the
        // first four digits of a PIN code don't count as a year.
        if ((at > 0 && !is_separator(span[at - 1])) || (at + 4 < span.size() && !is_separator(span[at + 4])))
            continue;
        const std::u32string_view run = span.substr(at, 4);
        // Only ASCII digits count here, so a year in Devanagari digits is not recognised.
        if (!std::all_of(run.begin(), run.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; }))
            continue;
        if ((run[0] != U'1' && run[0] != U'2') || (run[0] == U'2' && run[1] != U'0'))
            continue;
        if (at + 4 == span.size() || is_postposition(word_at(span, at + 4)))
            return true;
    }
    return false;
}

// Whether an address word stands in the span between separators, with few
// enough words around it, and no postposition after it; which one does not
// change the reading.
bool holds_address_word(std::u32string_view span)
{
    // A year rules out only the reading by address words; named_places has its own tests and is
    // not affected.
    if (holds_year(span))
        return false;
    for (std::size_t at = 0; at < span.size(); ++at) {
        if (at > 0 && !is_separator(span[at - 1]))
            continue;
        HindiTrie::Walk word;
        // Walks the trie from the start of a word and goes on past a match, so a longer entry can
        // still fit where a shorter one is cut off mid-word or followed by a postposition.
        for (std::size_t after = at + 1; after <= span.size(); ++after) {
            hi_address_word_trie().step(word, span[after - 1]);
            if (!word.on_path)
                break;
            if (!word.at_word || (after < span.size() && !is_separator(span[after])))
                continue;
            if (is_postposition(word_at(span, after)))
                continue;
            std::u32string_view before = span.substr(0, at);
            while (!before.empty() && is_separator(before.back()))
                before.remove_suffix(1);
            // short_phrase refuses text that starts with a separator, so those after the address
            // word are removed first. Each side may then hold up to five words.
            std::u32string_view rest = span.substr(after);
            while (!rest.empty() && is_separator(rest.front()))
                rest.remove_prefix(1);
            if (short_phrase(before) && short_phrase(rest))
                return true;
        }
    }
    return false;
}

void address_words(std::u32string_view span, std::size_t end, ReadingSink& sink, HindiAddressCuts* grown)
{
    if (!holds_address_word(span))
        return;
    HindiAddressCuts own(sink.wants_text());
    // The caller's table serves only when no text is wanted; otherwise a fresh one is filled with
    // texts as well as weights. Spans turned away above never reach the shared table, and grow
    // later catches up from the last length it saw.
    HindiAddressCuts& cuts = grown != nullptr && !sink.wants_text() ? *grown : own;
    cuts.grow(span);
    // Two written words with a space between them cost 200,000 and are emitted at 1,300,000. If
    // the span can't be cut through to its end, nothing is emitted.
    if (const auto weight = cuts.weight())
        emit_address(sink, end, *weight + address_words_weight, [&] { return cuts.text(); });
}

} // namespace

// One call may emit several readings for the same end, or none. cuts may be null; passing the same
// object while a span grows only saves work.
void hi_read_address(std::u32string_view span, std::size_t end, ReadingSink& sink, HindiAddressCuts* cuts)
{
    // Both readings copy the span's words as written.
    if (holds_quote(span))
        return;
    named_places(span, end, sink);
    address_words(span, end, sink, cuts);
}

} // namespace tavro::normaliser::hi
