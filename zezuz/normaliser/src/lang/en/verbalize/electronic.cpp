// E-mail and web addresses: digits and symbols as words, the known address
// words kept as written, and the dot that best starts a known domain ending.

#include "lang/en/verbalize/verbalizers.h"

#include "lang/common/spaces.h"
#include "lang/en/word_tables.h"
#include "lang/en/text_scan.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>
#include <span>
#include <vector>

namespace tavro::normaliser::en {
namespace {

constexpr std::array<std::string_view, 10> digit_names{"zero", "one", "two",   "three", "four",
                                                       "five", "six", "seven", "eight", "nine"};

// The longest key of the table that starts at i, or none.
std::optional<PrefixMatch> longest_key(const WordTable& table, std::span<const char32_t> chars, std::size_t i)
{
    // The walk can yield several keys from i; the strict comparison keeps the first among those of
    // equal length.
    std::optional<PrefixMatch> best;
    PrefixWalk walk = word_table_prefix_walk(table, chars, i);
    while (auto m = word_table_prefix_next(walk))
        if (!best || m->consumed > best->consumed)
            best = m;
    return best;
}

// Shortens each run of spaces to one; a single space at the start or the end stays.
std::string collapse_spaces(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out.push_back(c);
    return out;
}

// True for names of ASCII letters and spaces that start with a letter and hold at least one space,
// such as "a b". These count as words already and are not spelled; a name without a space goes
// through en_spell_electronic.
bool plain_user_name(std::string_view name)
{
    if (name.empty() || !is_ascii_letter(static_cast<unsigned char>(name[0])))
        return false;
    bool space = false;
    for (char c : name) {
        if (c == ' ')
            space = true;
        else if (!is_ascii_letter(static_cast<unsigned char>(c)))
            return false;
    }
    return space;
}

} // namespace

std::optional<std::string> en_spell_electronic(std::u32string_view text)
{
    const std::span<const char32_t> c(text.data(), text.size());
    std::string out;
    for (std::size_t i = 0; i < c.size();) {
        // Must be tried before the single digit, which would read the zeros one by one. "2000"
        // gives "two thousand", and "12000" gives "one", then "two thousand". The test on i + 3
        // keeps the look-ahead inside the text.
        if (c[i] >= '1' && c[i] <= '9' && i + 3 < c.size() && c[i + 1] == '0' && c[i + 2] == '0' && c[i + 3] == '0') {
            out += " " + std::string(digit_names[c[i] - '0']) + " thousand ";
            i += 4;
        } else if (is_ascii_digit(c[i])) {
            out += " " + std::string(digit_names[c[i] - '0']) + " ";
            ++i;
        } else if (c[i] == '{' || c[i] == '}') {
            // One brace makes the whole text unreadable, not just this character.
            return std::nullopt;
        } else if (auto key = longest_key(en_electronic_symbol_table(), c, i)) {
            // Spoken words are padded with spaces on both sides, which can double up;
            // en_verbalize_electronic collapses them at the end.
            out += " " + key->entry->spoken + " ";
            i += key->consumed;
        } else {
            append_utf8(out, c[i]);
            ++i;
        }
    }
    return out;
}

// Splits the spelled text into address words and single letters so that it holds as many address
// words as possible. best[g] is the best reading of the first g characters, its score the number
// of address words used; none means that no reading ends there.
std::optional<SegmentedText> en_segment_electronic(std::u32string_view chars)
{
    const auto spelled = en_spell_electronic(chars);
    if (!spelled)
        return std::nullopt;
    const CodePoints t = to_code_points(*spelled);
    const std::size_t m = t.size();
    std::vector<std::optional<SegmentedText>> best(m + 1);
    best[0] = SegmentedText{std::string(), 0};
    auto offer = [&](std::size_t at, SegmentedText candidate) {
        // The strict comparison keeps the earlier candidate when scores are equal.
        if (!best[at] || best[at]->score < candidate.score)
            best[at] = std::move(candidate);
    };
    // Going forward once is enough, because offers from g go to later positions and best[g] is
    // final when it is reached.
    for (std::size_t g = 0; g < m; ++g) {
        if (!best[g])
            continue;
        const SegmentedText here = *best[g];
        PrefixWalk walk = word_table_prefix_walk(en_address_word_keys(), t, g);
        while (auto key = word_table_prefix_next(walk))
            offer(g + key->consumed, {here.text + key->entry->spoken, here.score + 1});
        char32_t c = t[g];
        // Only letters, lowered to small ones, and spaces can be taken singly. Any other character
        // must lie inside an address word, or best[m] stays empty and the text has no reading.
        if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        else if (c != ' ' && !(c >= 'a' && c <= 'z'))
            continue;
        SegmentedText step = here;
        step.text.push_back(static_cast<char>(c));
        offer(g + 1, std::move(step));
    }
    return best[m];
}

// Tries every dot as the start of the domain ending and keeps the cheapest reading. The part
// before the dot is segmented into address words, while the part after the ending is only spelled.
std::optional<std::string> en_domain_text(std::u32string_view d)
{
    const std::span<const char32_t> chars(d.data(), d.size());
    const std::size_t n = d.size();
    std::optional<std::string> kept;
    std::int64_t kept_cost = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] != '.')
            continue;
        const auto prefix = en_segment_electronic(d.substr(0, i));
        if (!prefix)
            continue;
        struct Ending {
            std::string spoken;
            std::size_t end;
            int score;
        };
        std::vector<Ending> endings;
        PrefixWalk walk = word_table_prefix_walk(en_domain_suffix_table(), chars, i);
        while (auto key = word_table_prefix_next(walk))
            endings.push_back({key->entry->spoken, i + key->consumed, 0});
        // A dot that starts no known ending is still readable as "dot", at a cost of 1.
        if (endings.empty())
            endings.push_back({"dot", i + 1, 1});
        for (const Ending& e : endings) {
            std::string rest;
            if (e.end < n) {
                const auto r = en_spell_electronic(d.substr(e.end));
                if (!r)
                    continue;
                rest = " " + *r;
            }
            // Address words before the dot lower the cost. An unknown ending after two address
            // words costs 1 - 2 = -1 and beats a known ending after none, which costs 0. On equal
            // cost the earlier reading stays, so the leftmost dot wins.
            const std::int64_t cost = e.score - prefix->score;
            if (!kept || cost < kept_cost) {
                kept = prefix->text + " " + e.spoken + rest;
                kept_cost = cost;
            }
        }
    }
    if (kept)
        return kept;
    // Reached when there is no dot or none gave a reading; the domain is then segmented as a
    // whole.
    if (auto whole = en_segment_electronic(d))
        return whole->text;
    return std::nullopt;
}

std::optional<std::string> en_verbalize_electronic(const FieldList& fields)
{
    FieldCursor c{&fields};
    std::string text;
    if (c.index < fields.size() && fields[c.index].key == "protocol") {
        const auto protocol = next_string_field(c, "protocol");
        if (!protocol || protocol->empty())
            return std::nullopt;
        text += *protocol;
    }
    if (c.index < fields.size() && fields[c.index].key == "username") {
        const auto user = next_string_field(c, "username");
        if (!user || user->empty())
            return std::nullopt;
        if (plain_user_name(*user)) {
            text += *user;
        } else {
            const CodePoints cps = to_code_points(*user);
            const auto spelled = en_spell_electronic(std::u32string_view(cps.data(), cps.size()));
            if (!spelled)
                return std::nullopt;
            text += *spelled;
        }
        text += " at ";
    }
    const auto domain = next_string_field(c, "domain");
    // The domain is required and must be the last field.
    if (!domain || domain->empty() || c.index != fields.size())
        return std::nullopt;
    const CodePoints cps = to_code_points(trim_trailing_spaces(*domain));
    const auto spoken = en_domain_text(std::u32string_view(cps.data(), cps.size()));
    if (!spoken)
        return std::nullopt;
    text += *spoken;
    return collapse_spaces(text);
}

} // namespace tavro::normaliser::en
