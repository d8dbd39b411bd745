/*
 * Turns the characters of Italian web and mail addresses into words, and tells which characters an
 * address may hold. One list of character readings, built once from the symbol, digit and zero
 * tables, serves all the spelling here; the membership test keeps its own ASCII table, filled from
 * the same symbol rows. Plain spelling walks the value and looks up each character, while a domain
 * goes through a cheapest-cut search over mail hosts and endings that calls back into the same
 * list.
 */
#include "lang/it/address_words.h"

#include "built_once.h"
#include "lang/common/cheapest_spelling.h"
#include "lang/common/embedded_table.h"
#include "lang/it/embedded_tables.h"
#include "shared_tables.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace tavro::normaliser::it {
namespace {

// The number sign's row is written "\#", so that it is no comment.
const WordTable& symbol_words()
{
    return embedded_word_table<tables::address_symbols_tsv>();
}

const WordTable& domain_endings()
{
    return embedded_word_table<tables::domain_endings_tsv>();
}

const WordTable& mail_hosts()
{
    return built_once<WordTable, build_email_provider_table>();
}

struct CharReading {
    char32_t c;
    std::string reading;
    bool digit;
};

std::vector<CharReading> build_char_readings()
{
    std::vector<CharReading> out;
    for (const WordTableEntry& row : symbol_words().entries)
        if (!row.written.empty())
            out.push_back({to_code_points(row.written).front(), row.spoken, false});
    // The digit tables are read backwards: the written side is the word and the spoken side the
    // digit, whose first byte becomes the key. The true flag lets a caller pass these rows over.
    for (const WordTableEntry& row : load_tsv_table(tables::digit_words_tsv()).entries)
        if (!row.spoken.empty())
            out.push_back({static_cast<char32_t>(row.spoken.front()), row.written, true});
    for (const WordTableEntry& row : load_tsv_table(tables::zero_word_tsv()).entries)
        if (!row.spoken.empty())
            out.push_back({static_cast<char32_t>(row.spoken.front()), row.written, true});
    return out;
}

const std::vector<CharReading>& char_readings()
{
    return built_once<std::vector<CharReading>, build_char_readings>();
}

std::array<bool, 128> build_address_chars()
{
    std::array<bool, 128> table{};
    for (char32_t c = 0; c < 128; ++c)
        table[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // A first byte of 128 or more begins a longer UTF-8 sequence, so such a symbol gets no entry
    // in this ASCII table.
    for (const WordTableEntry& row : symbol_words().entries)
        if (!row.written.empty() && static_cast<unsigned char>(row.written.front()) < 128)
            table[static_cast<unsigned char>(row.written.front())] = true;
    return table;
}

} // namespace

bool it_address_char(char32_t c)
{
    static const BuiltOnce<std::array<bool, 128>> table(build_address_chars);
    return c < 128 && table.get()[c];
}

void it_append_char_reading(char32_t c, bool digits_as_words, std::string& out)
{
    // The first match wins. With digits_as_words false a digit's row is skipped, so "7" reaches
    // the append below and stays "7".
    for (const CharReading& r : char_readings())
        if (r.c == c && (digits_as_words || !r.digit)) {
            out += r.reading;
            return;
        }
    append_utf8(out, c);
}

std::optional<std::string> it_spell_chars(std::string_view value, bool digits_as_words)
{
    // An empty value is not refused: it gives an empty string, not none.
    if (value.find(' ') != std::string_view::npos)
        return std::nullopt;
    std::string out;
    for (const char32_t c : to_code_points(value)) {
        if (!out.empty())
            out += ' ';
        it_append_char_reading(c, digits_as_words, out);
    }
    return out;
}

std::string it_read_domain(std::string_view value)
{
    return spell_cheapest_cut(to_code_points(value), {&mail_hosts(), &domain_endings()}, 100,
                              [](char32_t c, std::string& out) { it_append_char_reading(c, true, out); });
}

} // namespace tavro::normaliser::it
