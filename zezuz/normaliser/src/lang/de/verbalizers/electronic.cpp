#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/verbalizers/verbalizers.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t spelled_cost = 100;

void de_spell_char(char32_t c, std::string& out)
{
    if (is_ascii_digit(c)) {
        const char32_t digit[] = {c};
        out += de_digit_words(digit);
        return;
    }
    std::string key;
    append_utf8(key, c);
    WordLookup lookup = word_table_get(de_symbol_table(), key);
    if (const WordTableEntry* entry = lookup.next())
        out += entry->spoken;
    else
        out += key;
}

std::string de_spell_text(std::string_view text)
{
    std::string out;
    for (char32_t c : to_code_points(text)) {
        if (!out.empty())
            out += ' ';
        de_spell_char(c, out);
    }
    return out;
}

struct Cell {
    bool set = false;
    std::int64_t cost = 0;
    std::size_t start = 0;
    const WordTableEntry* piece = nullptr; // none: one spelled character
};

// The domain cut into table words, endings and spelled characters at the
// lowest cost: every spelled character costs 100.
std::optional<std::string> de_speak_domain(std::string_view domain)
{
    const CodePoints chars = to_code_points(domain);
    const std::size_t n = chars.size();
    if (n == 0)
        return std::nullopt;
    std::vector<Cell> cells(n + 1);
    cells[0] = {true, 0, 0, nullptr};
    const auto offer = [&](std::size_t to, Cell cell) {
        if (!cells[to].set || cell.cost < cells[to].cost)
            cells[to] = cell;
    };
    for (std::size_t p = 0; p < n; ++p) {
        if (!cells[p].set)
            continue;
        const std::int64_t c = cells[p].cost;
        offer(p + 1, {true, c + spelled_cost, p, nullptr});
        for (const WordTable* table : {&de_domain_word_table(), &de_domain_suffix_table()}) {
            PrefixWalk walk = word_table_prefix_walk(*table, chars, p);
            while (const auto match = word_table_prefix_next(walk))
                offer(p + match->consumed, {true, c, p, match->entry});
        }
    }
    std::vector<std::string> pieces;
    for (std::size_t at = n; at > 0; at = cells[at].start) {
        std::string piece;
        if (cells[at].piece == nullptr) {
            de_spell_char(chars[cells[at].start], piece);
        } else {
            for (char32_t c : to_code_points(cells[at].piece->spoken))
                de_spell_char(c, piece);
        }
        pieces.push_back(std::move(piece));
    }
    std::string out;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (!out.empty())
            out += ' ';
        out += *it;
    }
    return out;
}

} // namespace

std::optional<DeSpoken> de_verbalize_electronic(const FieldList& children)
{
    FieldCursor cursor{&children};
    std::optional<std::string> text;
    if (const auto domain = next_string_field(cursor, "domain")) {
        text = de_speak_domain(*domain);
    } else if (const auto user = next_string_field(cursor, "username")) {
        const std::string spelled = de_spell_text(*user);
        if (const auto user_domain = next_string_field(cursor, "domain")) {
            const auto spoken = de_speak_domain(*user_domain);
            if (spoken)
                text = spelled + " at " + *spoken;
        } else {
            text = "at " + spelled;
        }
    } else if (const auto protocol = next_string_field(cursor, "protocol")) {
        const auto protocol_domain = next_string_field(cursor, "domain");
        if (!protocol_domain)
            return std::nullopt;
        if (const auto spoken = de_speak_domain(*protocol_domain))
            text = de_spell_text(*protocol) + " " + *spoken;
    }
    if (!text || !de_only_flags_left(cursor))
        return std::nullopt;
    if (text->ends_with(" punkt"))
        text->replace(text->size() - 6, 6, ".");
    return DeSpoken{nbsp_to_space(*text), 0};
}

} // namespace tavro::normaliser::de
