#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"

#include "built_once.h"
#include "text/utf8.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::ko {
namespace {

// Syllables before which a run of Hangul may be cut, because another reader
// may start there: weekdays, time and range words, card words, and the first
// syllables of abbreviations, day-part words and currency names.
std::vector<char32_t> build_break_syllables()
{
    std::vector<char32_t> list;
    for (char32_t c : std::u32string_view(U"기반정자마부월화수목금토일공카신체결"))
        list.push_back(c);
    for (const WordTable* table : {&ko_abbreviations(), &ko_day_part_words(), &ko_currency_symbols(), &ko_currency_words()}) {
        for (const WordTableEntry& entry : table->entries) {
            for (const std::string* column : {&entry.written, &entry.spoken}) {
                std::size_t length = 0;
                if (!column->empty())
                    list.push_back(decode_at(*column, 0, length));
            }
        }
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

} // namespace

bool ko_is_word_break(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> syllables(build_break_syllables);
    const auto& list = syllables.get();
    return std::binary_search(list.begin(), list.end(), c);
}

} // namespace tavro::normaliser::ko
