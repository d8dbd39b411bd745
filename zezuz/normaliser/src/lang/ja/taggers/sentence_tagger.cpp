/*
 * Prepares the character tables of the tagger once, at construction, and passes a sentence to the
 * whole-sentence walk when asked at position 0. The punctuation set comes first, then its ASCII
 * copy, then the bitmap of plain characters. That order matters, because the bitmap is filled by
 * asking is_punctuation, which reads the other two.
 */
#include "lang/ja/taggers/sentence_tagger.h"

#include "lang/ja/tables.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::ja {
namespace {

// Marks read as punctuation besides Unicode's; "[" and "]" are not among
// them and never become punctuation.
constexpr std::string_view extra_punctuation =
    "!#$%&'()*+,-./:;<=>?@^_`{|}。，；：《》“”·~【】！？、‘’.<>-——_、。.「」『』‘`／・；’”“”‷･〔〕々〃ゝゞヽ〲〱〳〴〵ヾ〆，~";

bool is_named_symbol(char32_t c)
{
    std::string text;
    append_utf8(text, c);
    const auto& rows = ja_symbol_rows();
    return std::any_of(rows.begin(), rows.end(), [&](const TsvRow& row) { return !row.empty() && row[0] == text; });
}

CharSet punctuation_set()
{
    std::vector<char32_t> members;
    for (const auto& [first, last] : unicode_punctuation_ranges())
        for (char32_t c = first; c <= last; ++c)
            if (c != U'[' && c != U']')
                members.push_back(c);
    for (char32_t c : to_code_points(extra_punctuation))
        members.push_back(c);
    // Erasing after both sources are joined also removes a named symbol that extra_punctuation
    // lists.
    std::erase_if(members, is_named_symbol);
    return char_set_of(members);
}


} // namespace

JaSentenceTagger::JaSentenceTagger() : punct_set_(punctuation_set()), plain_chars_(1024, 0)
{
    for (char32_t c = 0; c < 128; ++c)
        ascii_punct_[c] = char_set_contains(punct_set_, c);
    std::vector<bool> starts(0x10000, false);
    // Words that start above U+FFFF need no mark, since is_plain is false for all those
    // characters.
    for (const WordTable* table : {&ja_whitelist_table(), &ja_time_word_table()})
        for (const WordTableEntry& entry : table->entries)
            if (!entry.written.empty() && first_code_point(entry.written) < 0x10000)
                starts[first_code_point(entry.written)] = true;
    // A class reader that gains a new first character needs it in one of these sources, or
    // is_plain will wrongly rule that reading out.
    constexpr std::u32string_view other_starts = U"0123456789半\t\n\r -<\u00A0√〜かマ第";
    for (char32_t c : other_starts)
        starts[c] = true;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (zezuz::utf8::is_surrogate(c))
            continue;
        if (starts[c] || ja_date_start_char(c) || is_punctuation(c))
            continue;
        // One bit per character in 1024 words of 64: U+3042 is bit 2 of word 193.
        plain_chars_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
}

void JaSentenceTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos == 0)
        tokenize_and_classify(*this, chars, out);
}

std::unique_ptr<const JaSentenceTagger> ja_tagger_new()
{
    return std::make_unique<const JaSentenceTagger>();
}

} // namespace tavro::normaliser::ja
