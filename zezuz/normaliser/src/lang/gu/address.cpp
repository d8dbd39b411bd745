// Addresses in one span: a city or state with a six-digit PIN code, and a
// short address around a street word spoken as its cheapest sequence of
// pieces; then the measure stage. The street reading is a shortest path over
// the span's positions, so a long run of letters costs a line, not the
// number of its splits.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/gu/gujarati.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::gu {
namespace {

// Weights of whole candidates and costs of the pieces inside a street address. A number and a word
// cost 500000 + 100000, so with the base of 1100000 the address weighs 1700000, plus the number's
// own reading weight.
constexpr std::int64_t address_weight = 1100000;
constexpr std::int64_t pin_weight = 2100000;
constexpr std::int64_t digits_cost = 500000;
constexpr std::int64_t word_cost = 100000;

bool is_separator(char32_t c)
{
    return is_span_white(c) || c == U',' || c == U'.' || c == 0x0964;
}

// The full stop is allowed, though is_separator lists it, so an abbreviation keeps its stop inside
// one word piece. Digits and capitals are shut out because pieces of their own cover them.
bool is_word_char(char32_t c)
{
    return !is_span_white(c) && !gu_is_digit(c) && c != U',' && c != U'-' && c != U'/' && !gu_is_capital(c);
}

bool is_serial_char(char32_t c)
{
    return is_ascii_letter(c) || gu_is_digit(c) || gu_is_letter(c) || c == U'-' || c == U'/';
}

std::string address_text(std::string_view spoken)
{
    return "measure { units: \"address\" cardinal { " + field_text("integer", spoken) + " } preserve_order: true }";
}

// Counts the bytes a character takes in UTF-8, to step through a string_view by decoded
// characters; a Gujarati letter takes 3. It holds only for valid UTF-8, where decoding and
// encoding agree.
std::size_t utf8_size(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void pin_candidates(std::string_view text, GuSink& out)
{
    const std::u32string chars = code_point_string(text);
    // Testing the last six characters first spares other texts the walk over both name tables.
    if (chars.size() < 6 || !gu_all_digits(std::u32string_view(chars).substr(chars.size() - 6)))
        return;
    // The walk goes on after a match, since one name can be the beginning of a longer one; the
    // six-character test below then tells which fits.
    for (const GuTable* names : {&gu_city_names(), &gu_state_names()})
        for (const auto& row : names->rows()) {
            const std::string_view name = row.first;
            if (!text.starts_with(name))
                continue;
            std::string_view rest = text.substr(name.size());
            if (rest.starts_with(","))
                rest.remove_prefix(1);
            while (!rest.empty() && is_span_white(first_code_point(rest)))
                rest.remove_prefix(utf8_size(first_code_point(rest)));
            if (code_point_count(rest) != 6)
                continue;
            const std::optional<std::string> digits = gu_spell_digits(rest, out.text());
            if (!digits)
                continue;
            out.push(pin_weight, class_measure,
                     [&] { return address_text(std::string(name) + " " + *digits); });
        }
}

// Whether a street word stands in the text with a short phrase on each side.
bool street_accepted(std::string_view text)
{
    for (const auto& [word, same] : gu_street_word_list().rows()) {
        for (std::size_t a = text.find(word); a != std::string_view::npos; a = text.find(word, a + 1)) {
            const std::size_t b = a + word.size();
            // The street word alone is no address; it needs text on at least one side.
            if (a == 0 && b == text.size())
                continue;
            if (a > 0) {
                const char32_t before = last_code_point(text.substr(0, a));
                if (!is_separator(before))
                    continue;
                std::string_view head = text.substr(0, a);
                while (!head.empty() && is_separator(last_code_point(head)))
                    head.remove_suffix(utf8_size(last_code_point(head)));
                if (!gu_is_short_phrase(head))
                    continue;
            }
            if (b < text.size()) {
                if (!is_separator(first_code_point(text.substr(b))))
                    continue;
                if (!gu_is_short_phrase(gu_trim_leading_separators(text.substr(b))))
                    continue;
            }
            return true;
        }
    }
    return false;
}

// One step of the path: the span from the start position up to end, counted in characters and with
// end not included, read as text for cost. A joined piece gets a space before its text; blanks and
// commas do not.
struct Piece {
    std::string text;
    std::size_t end;
    std::int64_t cost;
    bool joined;
};

// Every piece that starts at s; texts only when words are wanted.
void pieces_at(std::u32string_view chars, std::size_t s, bool words, std::vector<Piece>& out)
{
    const std::size_t n = chars.size();
    const char32_t c = chars[s];
    if (c == U' ')
        out.push_back({" ", s + 1, 0, false});
    std::size_t p = s;
    while (p < n && is_span_white(chars[p]))
        ++p;
    if (p < n && chars[p] == U',')
        out.push_back({",", p + 1, 0, false});
    // The symbol table has to keep a row for "-", as the value is read without a test.
    if (c == U'-')
        out.push_back({std::string(*gu_address_symbol_names().find("-")), s + 1, 0, true});
    if (auto name = gu_latin_letter_name(c))
        out.push_back({words ? std::string(*name) : std::string(), s + 1, 0, true});
    // Each of the first four flags, and numeric_chars, says whether the whole span from s to e
    // still fits one kind of piece. Once false it stays false, so the loop can stop when all five
    // have failed.
    bool capitals = true, digits = true, word_chars = true, serial_chars = true;
    bool has_digit = false, has_letter = false;
    const bool numeric = gu_is_digit(c);
    bool numeric_chars = numeric;
    for (std::size_t e = s + 1; e <= n; ++e) {
        const char32_t last = chars[e - 1];
        capitals = capitals && gu_is_capital(last);
        digits = digits && gu_is_digit(last);
        word_chars = word_chars && is_word_char(last);
        serial_chars = serial_chars && is_serial_char(last);
        // An ordinal starts with a digit and goes on with numeric characters, characters of the
        // Gujarati block or the letters of "st", "nd", "rd" and "th". The limit on its length
        // keeps long spans from being tried.
        numeric_chars = numeric_chars && e - s <= longest_ordinal &&
                        (gu_is_numeric_char(last) || (last >= 0x0A81 && last <= 0x0AFF) ||
                         std::u32string_view(U"dhnrst").find(last) != std::u32string_view::npos);
        has_digit = has_digit || gu_is_digit(last);
        has_letter = has_letter || is_ascii_letter(last) || gu_is_letter(last);
        if (!capitals && !digits && !word_chars && !serial_chars && !numeric_chars)
            break;
        const std::u32string_view span = chars.substr(s, e - s);
        const auto written = [&] { return words ? gu_utf8(span) : std::string(); };
        if (capitals && span.size() >= 2)
            out.push_back({written(), e, 0, true});
        if (digits) {
            // Up to three digits are read as a number, longer runs digit by digit. digits_cost is
            // paid per piece, so "1234" costs 500000 whole but 1000000 plus reading weights as
            // "12" and "34".
            if (span.size() < 4) {
                GuReadings readings;
                gu_spell_cardinal(span, words, readings);
                for (GuReading& r : readings)
                    out.push_back({std::move(r.words), e, r.weight + digits_cost, true});
            } else {
                out.push_back({*gu_spell_digits(gu_utf8(span), words), e, digits_cost, true});
            }
        }
        // A serial group mixes both kinds: "12/A" qualifies, while "12/3" has no letter and "A/B"
        // no digit.
        if (serial_chars && has_digit && has_letter)
            for (GuReading& r : gu_serial_group_readings(gu_utf8(span), words))
                out.push_back({std::move(r.words), e, r.weight, true});
        if (numeric_chars) {
            std::vector<GuToken> tokens;
            GuSink inner(tokens, words);
            gu_ordinal_candidates(gu_utf8(span), inner);
            constexpr std::string_view open = "ordinal { integer: \"";
            // The words are cut out of the finished token text by length: the opening before them,
            // and the quote, space and brace after them. This layout and the 1100100 taken off the
            // weight must keep in step with gu_ordinal_candidates. Without words nothing is cut,
            // as the text need not hold the opening.
            for (const GuToken& t : tokens)
                out.push_back({words ? t.text.substr(open.size(), t.text.size() - open.size() - 3) : std::string(),
                                   e, t.weight - 1100100, true});
        }
        // The expansion of an abbreviation costs 99999 against 100000 for the same span as a plain
        // word, so it wins where both apply.
        if (word_chars) {
            // An abbreviation of a word of its own reads as that word
            // ("તા. સાણંદ" is "તાલુકો સાણંદ").
            if (last == U'.' && (s == 0 || is_separator(chars[s - 1])) && (e == n || is_separator(chars[e])))
                if (const auto spoken = gu_abbreviations().find(gu_utf8(span)))
                    out.push_back({words ? std::string(*spoken) : std::string(), e, word_cost - 1, true});
            out.push_back({written(), e, word_cost, true});
        }
    }
}

// The cheapest way found so far to reach a position; cost and text mean nothing until reached is
// set.
struct Best {
    std::int64_t cost = 0;
    std::string text;
    bool reached = false;
};

} // namespace

// Entry n is the least cost of reading the first n characters, empty when no pieces reach that
// far. Each piece ends after its start, so one pass from left to right is enough: when s is
// visited, its cost is final.
GuStreetCosts gu_street_costs(std::u32string_view chars)
{
    GuStreetCosts costs(chars.size() + 1);
    costs[0] = 0;
    std::vector<Piece> pieces;
    for (std::size_t s = 0; s < chars.size(); ++s) {
        if (!costs[s])
            continue;
        pieces.clear();
        pieces_at(chars, s, false, pieces);
        for (const Piece& piece : pieces)
            if (!costs[piece.end] || *costs[s] + piece.cost < *costs[piece.end])
                costs[piece.end] = *costs[s] + piece.cost;
    }
    return costs;
}

namespace {

// Finds the cheapest reading of the whole text. When only weights are wanted and the costs are
// known, one lookup replaces the search; known must then come from a text that begins with this
// one.
void street_candidates(std::string_view text, GuSink& out, const GuStreetCosts* known)
{
    if (!street_accepted(text))
        return;
    const bool words = out.text();
    if (!words && known != nullptr) {
        // While proposing only the cost is wanted, and the costs of a
        // longer text hold those of every prefix of it.
        const std::size_t n = code_point_count(text);
        if (n < known->size() && (*known)[n])
            out.push(address_weight + *(*known)[n], class_measure, [] { return std::string(); });
        return;
    }
    const std::u32string chars = code_point_string(text);
    std::vector<Best> best(chars.size() + 1);
    best[0].reached = true;
    std::vector<Piece> pieces;
    for (std::size_t s = 0; s < chars.size(); ++s) {
        if (!best[s].reached)
            continue;
        pieces.clear();
        pieces_at(chars, s, words, pieces);
        for (const Piece& piece : pieces) {
            const std::int64_t cost = best[s].cost + piece.cost;
            Best& target = best[piece.end];
            if (target.reached && cost > target.cost)
                continue;
            std::string joined;
            if (words) {
                joined = best[s].text;
                if (piece.joined)
                    joined += ' ';
                joined += piece.text;
            }
            // On equal cost the text that sorts first wins, so the result does not hang on the
            // order in which pieces_at lists the pieces; without words the first path stays.
            if (target.reached && cost == target.cost && (!words || joined >= target.text))
                continue;
            target = {cost, std::move(joined), true};
        }
    }
    const Best& whole = best[chars.size()];
    if (!whole.reached)
        return;
    const std::int64_t weight = address_weight + whole.cost;
    out.push(weight, class_measure, [&] {
        // A joined piece puts a space before itself even when it is the first, so leading spaces
        // are cut off here.
        const std::size_t first = whole.text.find_first_not_of(' ');
        return address_text(first == std::string::npos ? std::string() : whole.text.substr(first));
    });
}

} // namespace

void gu_address_measure_candidates(std::string_view text, GuSink& out, bool allow_pin, bool street_hint,
                                   bool has_times_sign, const GuStreetCosts* street_costs)
{
    if (allow_pin && !text.empty())
        pin_candidates(text, out);
    if (street_hint)
        street_candidates(text, out, street_costs);
    gu_measure_stage(text, out, has_times_sign);
}

// Looks for street words at the starts of the first six words. The result is a pair of byte
// offsets: the earliest end of a street word found, and the farthest reach, at most the start of
// the sixth word after one.
std::optional<std::pair<std::size_t, std::size_t>> gu_find_street_keyword(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    std::vector<std::size_t> offsets(chars.size() + 1, 0);
    for (std::size_t i = 0; i < chars.size(); ++i)
        offsets[i + 1] = offsets[i] + utf8_size(chars[i]);
    // Where the word that begins at or after a position starts, by words.
    const auto word_starts_after = [&](std::size_t from) {
        std::vector<std::size_t> starts;
        for (std::size_t i = from; i < chars.size(); ++i)
            if (!is_separator(chars[i]) && (i == from || is_separator(chars[i - 1])))
                starts.push_back(i);
        return starts;
    };
    std::optional<std::size_t> smallest_k;
    std::size_t largest_x = 0;
    std::size_t word_index = 0;
    for (std::size_t p = 0; p < chars.size() && word_index < 6; ++p) {
        if (is_separator(chars[p]) || (p > 0 && !is_separator(chars[p - 1])))
            continue;
        ++word_index;
        const std::string_view at = text.substr(offsets[p]);
        for (std::string_view word : gu_street_words().bucket(chars[p])) {
            if (!at.starts_with(word))
                continue;
            const std::size_t k = offsets[p] + word.size();
            std::size_t x = k;
            if (k < text.size() && is_separator(first_code_point(text.substr(k)))) {
                // The offsets rise strictly and k lies on a character boundary, so the search
                // gives back its exact index.
                const std::size_t kc = static_cast<std::size_t>(
                    std::lower_bound(offsets.begin(), offsets.end(), k) - offsets.begin());
                const std::vector<std::size_t> starts = word_starts_after(kc);
                // starts[5] is the sixth word after the street word; with fewer words left the
                // reach is the end of the text.
                x = starts.size() >= 6 ? offsets[starts[5]] : text.size();
            }
            smallest_k = smallest_k ? std::min(*smallest_k, k) : k;
            largest_x = std::max(largest_x, x);
        }
    }
    if (!smallest_k)
        return std::nullopt;
    return std::make_pair(*smallest_k, largest_x);
}

// Gives the byte offset just after the sixth digit, or nothing. One comma and any white space may
// stand between keyword and digits; what follows the digits is not looked at.
std::optional<std::size_t> gu_match_keyword_pin(std::string_view text, std::string_view keyword)
{
    if (!text.starts_with(keyword) || text.size() <= keyword.size())
        return std::nullopt;
    std::size_t at = keyword.size();
    if (text[at] == ',')
        ++at;
    while (at < text.size()) {
        const char32_t c = first_code_point(text.substr(at));
        if (!is_span_white(c))
            break;
        at += utf8_size(c);
    }
    if (at >= text.size())
        return std::nullopt;
    for (int digit = 0; digit < 6; ++digit) {
        if (at >= text.size())
            return std::nullopt;
        const char32_t c = first_code_point(text.substr(at));
        if (!gu_is_digit(c))
            return std::nullopt;
        at += utf8_size(c);
    }
    return at;
}

// Whether the text holds a clock time ("10:30") or a year before a
// postposition ("2020માં", "2015 સુધી"), which no address holds: the
// sentence around a street word is no address then. Preparation may have
// spaced a mark or a postposition off its number.
bool gu_holds_time_or_year(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    // Steps over one plain space at most: "10 : 30" counts like "10:30".
    const auto skip_space = [&](std::size_t at) { return at < chars.size() && chars[at] == U' ' ? at + 1 : at; };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Only the first digit of a run starts a test, so the "2020" inside "12020" is not taken
        // for a year.
        if (!gu_is_digit(chars[i]) || (i > 0 && gu_is_digit(chars[i - 1])))
            continue;
        std::size_t j = i;
        // A long run wraps this unsigned value, but it is read only when the run has four digits.
        unsigned value = 0;
        while (j < chars.size() && gu_is_digit(chars[j]))
            value = value * 10 + *gu_digit(chars[j++]);
        const std::size_t colon = skip_space(j);
        if (colon < chars.size() && chars[colon] == U':' && skip_space(colon + 1) < chars.size() &&
            gu_is_digit(chars[skip_space(colon + 1)]))
            return true;
        if (j - i != 4 || value < 1000 || value > 2099)
            continue;
        const std::u32string_view after = std::u32string_view(chars).substr(skip_space(j));
        for (std::u32string_view postposition : {U"માં", U"સુધી", U"થી", U"પછી", U"પહેલા", U"પહેલાં"})
            if (after.starts_with(postposition))
                return true;
    }
    return false;
}

} // namespace tavro::normaliser::gu
