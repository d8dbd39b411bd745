/*
 * Reads street addresses that begin with a house number and adds every place where one may end,
 * with its words, to the caller's readings. AddressScan::run reads the number and a direction
 * letter, street_names the first word of the name, and suffix_search further capitalised words up
 * to a suffix such as "St". after_suffix, endings and zip_after then extend the address by city,
 * state and ZIP. The words spoken so far travel along as a string that each stage appends to, and
 * in propose mode they are dropped when a reading is added.
 */
#include "lang/en/taggers/street_address.h"

#include "built_once.h"
#include "lang/en/number_words.h"
#include "lang/en/taggers/ordinal.h"
#include "lang/en/whitelist_tables.h"
#include "lang/en/word_tables.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::en {
namespace {

// One suffix per line, the written form and the spoken one with a tab between. The keys are lower
// case without a dot; the other spellings are derived when the table is built.
constexpr std::string_view street_suffix_text = "st\tStreet\nstreet\tStreet\nexpy\tExpressway\nfwy\tFreeway\n"
                                                "hwy\tHighway\ndr\tDrive\nct\tCourt\nave\tAvenue\nav\tAvenue\n"
                                                "cir\tCircle\nblvd\tBoulevard\nalley\tAlley\nway\tWay\njct\tJunction";
// An address is never longer than this; the bound keeps a long run of
// numbers and words from costing the square of its length.
constexpr std::size_t max_address_length = 256;

std::string capitalise_first(const std::string& word)
{
    std::string out = word;
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

WordTable build_street_suffix_table()
{
    const auto pairs = load_tsv_pairs(street_suffix_text);
    std::vector<WordTableEntry> entries;
    for (const TsvRow& row : pairs)
        entries.push_back({row.at(0), row.at(1), 0});
    // "ave" also yields "ave.", "Ave" and "Ave.", all spoken "Avenue". No entry is made for a
    // fully capital "AVE".
    for (const TsvRow& row : pairs) {
        const std::string capital = capitalise_first(row[0]), word = capitalise_first(row[1]);
        entries.push_back({row[0] + ".", row[1], 0});
        entries.push_back({capital, word, 0});
        entries.push_back({capital + ".", word, 0});
    }
    return word_table_build(std::move(entries));
}

bool is_capital(char32_t c)
{
    return c >= 'A' && c <= 'Z';
}

// Five digits must stand at from; zip_after checks this before calling.
std::string spell_five_digits(Chars chars, std::size_t from)
{
    return en_spell_digit_by_digit(ascii_text(chars, from, from + 5)).value_or(std::string());
}

std::optional<std::string> house_number_words(const std::string& digits)
{
    if (digits.size() >= 16)
        return std::nullopt;
    // Three and four digits are read in two parts: "1234" as "12" and "34", "305" as "3" and then
    // "zero" with the word for 5. If either part has no words, the number falls through to a plain
    // cardinal.
    if (digits.size() == 3 || digits.size() == 4) {
        const std::string head = digits.substr(0, digits.size() - 2), tail = digits.substr(digits.size() - 2);
        const auto first = en_small_cardinal_words(head);
        std::optional<std::string> second;
        if (tail[0] == '0') {
            if (const auto last = en_small_cardinal_words(tail.substr(1)))
                second = "zero " + *last;
        } else {
            second = en_small_cardinal_words(tail);
        }
        if (first && second)
            return *first + " " + *second;
    }
    return en_cardinal_words(digits);
}

// Holds one scan from one house number. The readings are kept by reference, so they must outlive
// the scan, and the mode is fixed at construction.
class AddressScan {
public:
    AddressScan(Chars chars, std::size_t pos, PhraseReadings& out)
        : chars_(chars), pos_(pos), out_(out), text_(!in_propose_mode())
    {
    }

    void run()
    {
        const std::size_t h = digit_run_end(chars_, pos_);
        // One space must follow the number. suffix_ahead comes before the words are made, because
        // most numbers in running text have no street suffix after them.
        if (h == pos_ || peek(chars_, h) != ' ' || !suffix_ahead(h))
            return;
        const auto number = house_number_words(ascii_text(chars_, pos_, h));
        if (!number)
            return;
        // A direction letter is read as a direction before it is read as the
        // first word of the street's name: both readings cost the same, and
        // the first one found keeps its end.
        std::vector<std::pair<std::size_t, std::string>> starts;
        static constexpr std::array<std::pair<char32_t, std::string_view>, 4> directions{
            {{'E', "East"}, {'N', "North"}, {'S', "South"}, {'W', "West"}}};
        for (const auto& [letter, word] : directions) {
            if (peek(chars_, h + 1) != letter)
                continue;
            // Each start pairs the words so far with the position where the space before the name
            // should be. In "12 N Main St" the number ends at 2 and the direction gives 4. With
            // "N." position 4 holds the dot, so the loop below drops it and goes on from 5.
            starts.emplace_back(h + 2, *number + " " + std::string(word));
            if (peek(chars_, h + 2) == '.')
                starts.emplace_back(h + 3, *number + " " + std::string(word));
        }
        starts.emplace_back(h, *number);
        for (const auto& [e, words] : starts)
            if (peek(chars_, e) == ' ')
                street_names(e, words);
    }

private:
    void add(std::size_t end, std::string text, std::int64_t cost)
    {
        out_.insert(u32(end), cost, text_ ? std::move(text) : std::string(), 0);
    }

    std::string written(std::size_t from, std::size_t to) const { return text_ ? utf8_text(chars_, from, to) : std::string(); }

    // Looks for a space followed by a suffix, giving up at the first character that cannot stand
    // between number and suffix, such as a comma. In "12 Main St" the space at 2 leads to no
    // suffix and the one at 7 does.
    bool suffix_ahead(std::size_t h) const
    {
        const std::size_t limit = std::min(chars_.size(), pos_ + max_address_length);
        for (std::size_t i = h; i < limit; ++i) {
            const char32_t c = chars_[i];
            if (!(is_ascii_digit(c) || is_ascii_letter(c) || c == '.' || c == ' '))
                return false;
            if (c == ' ' && table_key_at(en_street_suffix_table(), chars_, i + 1))
                return true;
        }
        return false;
    }

    void street_names(std::size_t e, const std::string& t)
    {
        // e is the space after the number or direction. A second space there is read as an empty
        // name, and both spaces are kept in the words.
        if (peek(chars_, e + 1) == ' ')
            suffix_search(e + 2, t + "  ");
        // Covers numbered streets such as "5th Ave". The ordinal is turned into its spoken word in
        // text mode alone.
        en_match_ordinal(chars_, e + 1, [&](std::size_t end, std::size_t, const std::string& words) {
            if (peek(chars_, end) == ' ')
                suffix_search(end + 1, t + " " + (text_ ? en_ordinal_word(words) : std::string()) + " ");
        });
        // An ordinary name must begin with a capital. In "12 Main St" the word runs from 3 to 7
        // and the suffix is looked for from 8.
        if (is_capital(peek(chars_, e + 1)) && e + 2 < chars_.size()) {
            std::size_t w = e + 1;
            while (is_ascii_letter(peek(chars_, w)))
                ++w;
            if (peek(chars_, w) == ' ')
                suffix_search(w + 1, t + " " + written(e + 1, w) + " ");
        }
    }

    void suffix_search(std::size_t s, const std::string& t)
    {
        const std::size_t limit = std::min(chars_.size(), pos_ + max_address_length);
        // The suffix is tried at every word, and a capitalised word that may be one is also passed
        // over as part of the name. In "12 Main Park Dr" s is 8, "Park" is copied as written, and
        // "Dr" matches at 13. A word in lower case can be a suffix but ends the search.
        for (std::size_t p = s; p < limit;) {
            PrefixWalk w = word_table_prefix_walk(en_street_suffix_table(), chars_, p);
            while (auto m = word_table_prefix_next(w)) {
                const std::size_t a = p + m->consumed;
                const std::string x = t + written(s, p) + m->entry->spoken;
                if (en_span_end_ok(chars_, a))
                    add(a, x, 0);
                // Runs even when the address may not end at a, since what follows the suffix has
                // end checks of its own.
                after_suffix(a, x);
            }
            if (!is_capital(chars_[p]))
                return;
            std::size_t q = p + 1;
            while (is_ascii_letter(peek(chars_, q)))
                ++q;
            if (peek(chars_, q) != ' ' || q + 1 >= chars_.size())
                return;
            p = q + 1;
        }
    }

    void after_suffix(std::size_t a, const std::string& x)
    {
        // Reached when the matched entry stops before the dot. An entry that includes it, like
        // "St.", leaves a after the dot and takes the path for city and ZIP below.
        if (peek(chars_, a) == '.') {
            if (en_span_end_ok(chars_, a + 1))
                add(a + 1, x, 0);
            for (std::size_t k = 1; k <= 2; ++k) {
                bool spaces = true;
                for (std::size_t i = 1; i <= k; ++i)
                    spaces = spaces && peek(chars_, a + i) == ' ';
                const std::size_t q = a + k + 1;
                if (!spaces || !is_capital(peek(chars_, q)))
                    continue;
                // After the dot and one or two spaces, a capitalised word may join the address as
                // written, dot included. Its cost of -1000 sets it below the 0 of the other
                // readings. The word may contain hyphens, and each allowed end inside it is
                // offered.
                for (std::size_t end = q + 1;; ++end) {
                    if (en_span_end_ok(chars_, end))
                        add(end, x + written(a, end), -1000);
                    const char32_t next = peek(chars_, end);
                    if (!is_ascii_letter(next) && next != '-')
                        break;
                }
            }
            return;
        }
        // b is the farthest point a city of letters and spaces after ", " can reach. Without that
        // comma it stays at a, and the loop below does not run.
        std::size_t b = a;
        if (peek(chars_, a) == ',' && peek(chars_, a + 1) == ' ') {
            b = a + 2;
            while (b < chars_.size() && b < pos_ + max_address_length && (chars_[b] == ' ' || is_ascii_letter(chars_[b])))
                ++b;
        }
        endings(a, a, x);
        // The first city end is a + 3: comma, space and one letter. In "St, Austin, TX", counting
        // from a, b is 8, and at = 8 is where the comma before the state is seen.
        for (std::size_t at = a + 3; at <= b; ++at)
            endings(a, at, x);
    }

    // The city, state and ZIP readings that end at or follow at.
    void endings(std::size_t a, std::size_t at, const std::string& x)
    {
        const std::string head = x + written(a, at);
        // With at equal to a there is no city, and suffix_search has already added that end.
        if (at != a && en_span_end_ok(chars_, at))
            add(at, head, 0);
        zip_after(at, head);
        if (peek(chars_, at) == ',' && peek(chars_, at + 1) == ' ') {
            const WordTable& states = en_us_state_table();
            PrefixWalk w = word_table_prefix_walk(states, chars_, at + 2);
            while (auto m = word_table_prefix_next(w)) {
                const std::size_t g = at + 2 + m->consumed;
                const std::string with_state = head + ", " + m->entry->spoken;
                if (g != a && en_span_end_ok(chars_, g))
                    add(g, with_state, 0);
                // Lets a ZIP follow the state, as the call above lets one follow the street or
                // city directly.
                zip_after(g, with_state);
            }
        }
    }

    void zip_after(std::size_t at, const std::string& head)
    {
        // Asks for at least five digits; the end check after the fifth decides whether the address
        // may stop there. After a space the digits fill at + 1 to at + 5 and the end is at + 6,
        // and a comma moves all of this by one.
        const auto five = [&](std::size_t from) { return digit_run_end(chars_, from) >= from + 5; };
        if (peek(chars_, at) == ' ' && five(at + 1) && en_span_end_ok(chars_, at + 6))
            add(at + 6, head + " " + (text_ ? spell_five_digits(chars_, at + 1) : std::string()), 0);
        else if (peek(chars_, at) == ',' && peek(chars_, at + 1) == ' ' && five(at + 2) && en_span_end_ok(chars_, at + 7))
            add(at + 7, head + ", " + (text_ ? spell_five_digits(chars_, at + 2) : std::string()), 0);
    }

    Chars chars_;
    std::size_t pos_;
    PhraseReadings& out_;
    bool text_;
};

} // namespace

const WordTable& en_street_suffix_table()
{
    return built_once<WordTable, build_street_suffix_table>();
}

// Adds nothing unless pos holds an ASCII digit. New readings go into out beside those the caller
// has already gathered.
void en_street_address_readings(Chars chars, std::size_t pos, PhraseReadings& out)
{
    if (is_ascii_digit(peek(chars, pos)))
        AddressScan(chars, pos, out).run();
}

} // namespace tavro::normaliser::en
