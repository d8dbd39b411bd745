// Addresses around an address keyword ("रोड", "सेक्टर", "फ्लॅट", ...): the
// span is cut into its cheapest segments (words as written, numbers in
// words, single Latin letters by name, codes and ordinals by their readers)
// and spoken in order.

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/span_white.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>
#include <limits>

namespace tavro::normaliser::mr {
namespace {

// Reads a span that holds an address keyword and offers it as one measure candidate.
// mr_find_address_keyword scans raw text and reports how far such a span can reach.
// mr_tag_keyword_address takes one span, drops it early if no keyword fits, then decodes it into
// Chars and looks for the cheapest way to cut it. offer_edges proposes the segments that begin at
// one position and Segmentation keeps the best one ending at each position, so positions must be
// visited from left to right. The cost of the last position goes into the candidate's weight.
constexpr std::int64_t keyword_address_weight = 1100000;
constexpr std::int64_t word_segment_cost = 100000;
// Five times a word segment, so splitting a number is dear: "12" cut into "1" and "2" pays 1000000
// before scores, while one number pays 500000.
constexpr std::int64_t digit_segment_cost = 500000;
// Taken off a serial candidate's weight before it goes on the path, so that the part above the
// base is what counts: a serial of weight 1110200 would cost 200. ordinal_base does the same for
// ordinals.
constexpr std::int64_t serial_base = 1110000;
constexpr std::int64_t ordinal_base = 1100100;
constexpr std::size_t most_words_beside = 5;
// One more than most_words_beside: a keyword with five words before it is itself the sixth word.
// The same number marks the sixth word after a keyword, where the window stops.
constexpr std::size_t words_examined = 6;

bool is_lower_letter(char32_t c)
{
    return c >= U'a' && c <= U'z';
}

// The characters of a text with their byte offsets, the end included.
struct Chars {
    std::u32string cps;
    std::vector<std::size_t> at;
    explicit Chars(std::string_view text)
    {
        for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
            cps += decode_at(text, i, length);
            at.push_back(i);
        }
        // The extra entry lets a segment run to the end of the text, where at[to] is read with to
        // equal to cps.size().
        at.push_back(text.size());
    }
};

// Counts runs of non-separators in [from, to). A run cut by the range would still count as a word,
// but keyword_accepted passes ranges that meet the keyword at a separator or at an end of the
// text.
std::size_t words_in(const std::u32string& cps, std::size_t from, std::size_t to)
{
    std::size_t words = 0;
    bool inside = false;
    for (std::size_t i = from; i < to; ++i) {
        const bool separator = mr_is_address_separator(cps[i]);
        words += !separator && !inside ? 1 : 0;
        inside = !separator;
    }
    return words;
}

// The words between the head and tail of a reader's text, no-break spaces
// as spaces; none for another form.
std::optional<std::string> reader_words(const std::string& text, std::string_view head, std::string_view tail)
{
    // The size test keeps head and tail from sharing bytes and the length below from wrapping: a
    // text of just the head name: " also ends with the tail ", yet has no closing quote.
    if (text.size() < head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail))
        return std::nullopt;
    return nbsp_to_space(std::string_view(text).substr(head.size(), text.size() - head.size() - tail.size()));
}

// The cheapest path over character positions; each cell keeps its cost,
// where it came from and (when text is wanted) what its segment says.
class Segmentation {
public:
    // One cell for each position between characters, both ends included. The start is reached at
    // cost 0; the others wait for an offer.
    explicit Segmentation(std::size_t size) : cells_(size + 1) { cells_[0].reached = true; }

    // Keeps an offer if it is the first for this end or strictly cheaper. On equal cost the
    // earlier one stays, so the order of the calls settles ties and offer_edges relies on it. say
    // runs inside this call or not at all, so it may capture the caller's locals by reference.
    template <class Say>
    void offer(std::size_t from, std::size_t to, std::int64_t cost, Say&& say)
    {
        Cell& cell = cells_[to];
        if (cell.reached && cell.cost <= cost)
            return;
        cell.reached = true;
        cell.cost = cost;
        cell.from = from;
        if (mr_wants_text())
            cell.said = say();
    }
    bool reached(std::size_t at) const { return cells_[at].reached; }
    std::int64_t cost(std::size_t at) const { return cells_[at].cost; }
    // Follows from back to position 0, then joins the pieces the other way round. Call it once the
    // last cell is reached; an unreached one would give an empty text. Words carry a space in
    // front, and the one at the very start is dropped.
    std::string spoken() const
    {
        std::vector<const std::string*> parts;
        for (std::size_t at = cells_.size() - 1; at > 0; at = cells_[at].from)
            parts.push_back(&cells_[at].said);
        std::string out;
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            out += **part;
        return out.starts_with(' ') ? out.substr(1) : out;
    }

private:
    struct Cell {
        bool reached = false;
        std::int64_t cost = 0;
        std::size_t from = 0;
        std::string said;
    };
    std::vector<Cell> cells_;
};

// Offers the segments that start at p, priced on top of the cost of getting to p, so p must be
// reached and lie before the end of the text.
void offer_edges(const Chars& chars, std::string_view text, std::size_t p, Segmentation& path)
{
    const std::u32string& cps = chars.cps;
    const std::int64_t c = path.cost(p);
    const char32_t ch = cps[p];
    const auto segment = [&](std::size_t to) { return text.substr(chars.at[p], chars.at[to] - chars.at[p]); };
    if (ch == U' ')
        path.offer(p, p + 1, c, [] { return std::string(" "); });
    // White before a comma is swallowed. In "x ,y" the space offers both " " and, one further, ","
    // at no cost; the comma's own offer comes later, ties and loses. White characters other than
    // the plain space have an edge only when a comma follows them.
    std::size_t q = p;
    while (q < cps.size() && is_span_white(cps[q]) && cps[q] != U',')
        ++q;
    if (q < cps.size() && cps[q] == U',')
        path.offer(p, q + 1, c, [] { return std::string(","); });
    // Offered before the letter runs below, which tie with it at one character, so a lone "b" is
    // named. "ab" is offered whole from "a" before "b" is visited and keeps its place on equal
    // cost. The name table must hold a to z, since the result is used directly.
    if (is_lower_letter(ch))
        path.offer(p, p + 1, c, [&] {
            const char letter = static_cast<char>(ch);
            return " " + std::string(*mr_letter_names().find(std::string_view(&letter, 1)));
        });
    if (ch == U'-' || ch == U'/')
        path.offer(p, p + 1, c, [&] { return std::string(ch == U'-' ? " हायफन" : " बटे"); });
    // Latin capitals count as word characters here, small letters do not. Each further cut costs
    // another 100000, so "रोड", three characters, passes whole at 100000 rather than in pieces at
    // 200000 or 300000.
    const auto plain_word = [](char32_t x) {
        return !is_span_white(x) && x != U',' && !mr_is_digit(x) && !is_lower_letter(x) && x != U'-' && x != U'/';
    };
    if (plain_word(ch))
        for (std::size_t e = p; e < cps.size() && plain_word(cps[e]); ++e)
            path.offer(p, e + 1, c + word_segment_cost, [&] { return " " + std::string(segment(e + 1)); });
    if (is_lower_letter(ch))
        for (std::size_t e = p; e < cps.size() && is_lower_letter(cps[e]); ++e)
            path.offer(p, e + 1, c, [&] { return " " + std::string(segment(e + 1)); });
    if (mr_is_digit(ch)) {
        for (std::size_t e = p; e < cps.size() && mr_is_digit(cps[e]); ++e) {
            const std::size_t k = e - p + 1;
            // From four digits on the cost is flat and a leading zero is allowed. Shorter numbers
            // add the reading's score, and a leading zero bars two or three digits together: "05"
            // goes as "0" and "5", at 1000000 plus their scores.
            if (k >= 4) {
                path.offer(p, e + 1, c + digit_segment_cost, [&] { return " " + mr_spell_number_or_digits(segment(e + 1)).value_or(std::string()); });
            } else if (k == 1 || !mr_is_zero_digit(ch)) {
                if (const auto reading = mr_spell_number_text(segment(e + 1)))
                    path.offer(p, e + 1, c + digit_segment_cost + reading->score,
                               [&] { return " " + mr_spell_number_or_digits(segment(e + 1)).value_or(std::string()); });
            }
        }
    }
    if (!mr_is_digit(ch) && !mr_is_code_letter(ch))
        return;
    // Codes and ordinals: chunks without whitespace or commas that hold a
    // digit and a letter.
    bool digit = false;
    bool letter = false;
    // Once false it stays false: the longer chunks are then no serials, though from a leading
    // digit they are still tried as ordinals.
    bool code_chars = true;
    for (std::size_t e = p; e < cps.size() && !is_span_white(cps[e]) && cps[e] != U','; ++e) {
        const char32_t x = cps[e];
        digit = digit || mr_is_digit(x);
        letter = letter || mr_is_code_letter(x);
        code_chars = code_chars && (mr_is_digit(x) || mr_is_code_letter(x) || x == U'-' || x == U'/');
        if (!digit || !letter)
            continue;
        const std::string_view chunk = segment(e + 1);
        if (code_chars) {
            Candidates found;
            // The candidates land in a local list and lend their rank, weight and text to the
            // path; the end of 0 given here is not read back.
            mr_tag_serial(chunk, 0, found);
            for (const SpanCandidate& serial : found)
                if (serial.rank == kind::serial)
                    path.offer(p, e + 1, c + serial.weight - serial_base, [&] {
                        return " " + reader_words(serial.text, "name: \"", "\"").value_or(std::string());
                    });
        }
        if (mr_is_digit(ch)) {
            Candidates found;
            mr_tag_numeric(chunk, 0, found);
            for (const SpanCandidate& ordinal : found)
                if (ordinal.rank == kind::ordinal)
                    path.offer(p, e + 1, c + ordinal.weight - ordinal_base, [&] {
                        return " " + reader_words(ordinal.text, "ordinal { integer: \"", "\" }").value_or(std::string());
                    });
        }
    }
}

// The first occurrence of a keyword, in list order, with a separator or
// the text's start before it, a separator after it (or the end, after a
// separator) and at most five words on either side.
bool keyword_accepted(const Chars& chars)
{
    const std::u32string& cps = chars.cps;
    // Decoded on first use and kept, because this function runs for each span that contains the
    // bytes of a keyword.
    static const BuiltOnce<std::vector<std::u32string>> keywords([] {
        std::vector<std::u32string> built;
        for (const TsvRow& row : mr_address_keywords().rows())
            built.push_back(code_point_string(row[0]));
        return built;
    });
    for (const std::u32string& keyword : keywords.get()) {
        for (std::size_t at = cps.find(keyword); at != std::u32string::npos; at = cps.find(keyword, at + 1)) {
            const std::size_t after = at + keyword.size();
            const bool separated_before = at > 0 && mr_is_address_separator(cps[at - 1]);
            if (at > 0 && !separated_before)
                continue;
            // A keyword that closes the text needs a separator before it, so "रोड" alone is
            // refused while "12 रोड" and "रोड 12" pass.
            if (after < cps.size() ? !mr_is_address_separator(cps[after]) : !separated_before)
                continue;
            if (words_in(cps, 0, at) <= most_words_beside && words_in(cps, after, cps.size()) <= most_words_beside)
                return true;
        }
    }
    return false;
}

} // namespace

// Keywords are matched by prefix at word starts, through buckets on the first character. The
// result joins the matches: the smallest keyword end and the largest window, which may come from
// different keywords. No match gives nothing.
std::optional<KeywordWindow> mr_find_address_keyword(std::string_view text)
{
    std::optional<KeywordWindow> found;
    std::size_t words = 0;
    bool inside = false;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        const bool starts = !mr_is_address_separator(c) && !inside;
        inside = !mr_is_address_separator(c);
        if (!starts)
            continue;
        // words holds the starts seen before this one. With six behind it, the seventh start ends
        // the scan, as a keyword there would have more than five words before it.
        if (words++ == words_examined)
            break;
        const std::string_view rest = text.substr(at);
        for (const std::string_view keyword : mr_address_keyword_index().bucket(c)) {
            if (!rest.starts_with(keyword))
                continue;
            const std::size_t e = at + keyword.size();
            std::size_t window = e;
            std::size_t next_length = 0;
            // Without a separator after it, a keyword can count only as the last thing in a span,
            // so its window stays at its own end.
            if (e < text.size() && mr_is_address_separator(decode_at(text, e, next_length))) {
                // At most five words after the keyword, and the separators
                // after the fifth.
                window = text.size();
                std::size_t seen = 0;
                bool in_word = false;
                for (std::size_t j = e, step = 0; j < text.size(); j += step) {
                    const bool separator = mr_is_address_separator(decode_at(text, j, step));
                    if (!separator && !in_word && ++seen == words_examined) {
                        window = j;
                        break;
                    }
                    in_word = !separator;
                }
            }
            if (!found)
                found = KeywordWindow{e, window};
            found->keyword_end = std::min(found->keyword_end, e);
            found->window_end = std::max(found->window_end, window);
        }
    }
    return found;
}

void mr_tag_keyword_address(std::string_view text, std::uint32_t end, Candidates& out)
{
    // The words are copied as written: a quote could end the value.
    if (text.find('"') != std::string_view::npos)
        return;
    const auto& keywords = mr_address_keywords().rows();
    // A byte search that spares decoding for most spans without a keyword. It is just a filter: a
    // keyword inside a longer word passes here and can still be turned down by keyword_accepted.
    if (std::none_of(keywords.begin(), keywords.end(),
                     [&](const TsvRow& row) { return text.find(row[0]) != std::string_view::npos; }))
        return;
    const Chars chars(text);
    if (!keyword_accepted(chars))
        return;
    Segmentation path(chars.cps.size());
    // Segments lead to later positions, so the cost of p is final when p is visited. That holds
    // even if a weight below its base makes a step negative.
    for (std::size_t p = 0; p < chars.cps.size(); ++p)
        if (path.reached(p))
            offer_edges(chars, text, p, path);
    if (!path.reached(chars.cps.size()))
        return;
    // For "रोड 12" with 12 read as one number, the path costs 100000 for the word, 0 for the space
    // and 500000 plus the score for the number, so the weight is 1700000 plus that score.
    mr_push(out, end, keyword_address_weight + path.cost(chars.cps.size()), kind::measure, [&] {
        return "measure { units: \"address\" cardinal { " + field_text("integer", path.spoken()) +
               " } preserve_order: true }";
    });
}

} // namespace tavro::normaliser::mr
