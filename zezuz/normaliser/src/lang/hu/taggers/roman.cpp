// Roman numerals where Hungarian text uses them: an ordinal before a
// ruler's name or a noun ("IV. Béla", "XX. század"), a number after a noun
// ("fejezet IV"), an ordinal after a foreign ruler's name ("Louis XIV").

#include "built_once.h"
#include "lang/common/numbers.h"
#include "lang/hu/graph_utils.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <map>

namespace tavro::normaliser::hu {
namespace {

constexpr std::uint32_t most_read = 100;

struct Word {
    std::u32string written;
    std::string spoken;
};

struct RomanTables {
    std::vector<std::u32string> rulers, nouns, foreign_names;
    std::vector<Word> context_words;
    std::vector<Word> noun_forms; // each noun and its capitalised form
};

bool is_roman_letter(char32_t c) { return std::u32string_view(U"CDILMVX").find(c) != std::u32string_view::npos; }

RomanTables build_roman_tables()
{
    RomanTables t;
    for (const TsvRow& row : roman_ruler_rows())
        t.rulers.push_back(code_point_string(row.at(0)));
    for (const TsvRow& row : roman_foreign_name_rows())
        t.foreign_names.push_back(code_point_string(row.at(0)));
    std::map<std::u32string, bool> seen;
    const auto add_context = [&](const std::string& written, const std::string& spoken) {
        if (seen.emplace(code_point_string(written), true).second)
            t.context_words.push_back({code_point_string(written), spoken});
    };
    for (const TsvRow& row : roman_context_word_rows())
        add_context(row.at(0), row.at(1));
    for (const TsvRow& row : roman_noun_rows()) {
        const std::string& noun = row.at(0);
        t.nouns.push_back(code_point_string(noun));
        for (const std::string& written : {noun, map_first_letter(noun)})
            t.noun_forms.push_back({code_point_string(written), written});
    }
    for (const TsvRow& row : roman_noun_rows()) {
        const std::string& noun = row.at(0);
        FormPairs forms{{noun, noun}};
        for (auto& form : inflect(noun, noun, false))
            forms.push_back(std::move(form));
        // Each form is spoken as it is written.
        for (const auto& form : forms)
            for (const std::string& written : {form.second, map_first_letter(form.second)})
                add_context(written, written);
    }
    return t;
}

const RomanTables& roman_tables()
{
    return built_once<RomanTables, build_roman_tables>();
}

std::optional<RomanNumeral> numeral_at(std::span<const char32_t> chars, std::size_t pos)
{
    const auto numeral = read_roman(chars, pos, {true, 1, most_read, LetterCase::upper});
    if (!numeral)
        return std::nullopt;
    // The whole run of Roman letters must be the numeral.
    if (numeral->end < chars.size() && is_roman_letter(chars[numeral->end]))
        return std::nullopt;
    return numeral;
}

std::string ordinal_of(std::uint32_t value) { return ordinal_word(number_words(value)); }

// The end of a word of Hungarian letters that starts with a capital at
// start, or start itself.
std::size_t capitalised_word_end(std::span<const char32_t> chars, std::size_t start)
{
    if (start >= chars.size() || !is_hu_letter(chars[start]) || lowercase_of(chars[start]).value_or(chars[start]) == chars[start])
        return start;
    std::size_t end = start + 1;
    while (end < chars.size() && is_hu_letter(chars[end]))
        ++end;
    return end;
}

std::string name_token(std::string_view first, std::string_view second)
{
    return *name_field(std::string(first) + " " + std::string(second));
}

// A name or noun, one space and a numeral (with its full stop, if one follows).
void read_after_word(std::span<const char32_t> chars, std::size_t pos, const std::u32string& word, bool ordinal,
                     ReadingSink& sink)
{
    if (!holds_at(chars, pos, word) || pos + word.size() >= chars.size() || chars[pos + word.size()] != ' ')
        return;
    const std::size_t at = pos + word.size() + 1;
    const auto numeral = numeral_at(chars, at);
    if (!numeral || (!ordinal && numeral->end - at == 1 && (chars[at] == 'L' || chars[at] == 'C')))
        return;
    const std::size_t end = numeral->end + (numeral->end < chars.size() && chars[numeral->end] == '.' ? 1 : 0);
    sink.emit(end, roman_weight, 0, [&] {
        const std::string words = ordinal ? ordinal_of(numeral->value) : number_words(numeral->value);
        return name_token(to_utf8(word), words);
    });
}

} // namespace

void roman_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || !is_hu_letter(chars[pos]))
        return;
    const RomanTables& t = roman_tables();
    const char32_t c = chars[pos];
    if (std::u32string_view(U"CEGHJKLPW").find(c) != std::u32string_view::npos)
        for (const std::u32string& name : t.foreign_names)
            read_after_word(chars, pos, name, true, sink);
    for (const Word& noun : t.noun_forms)
        if (noun.written.front() == c)
            read_after_word(chars, pos, noun.written, false, sink);
    if (!is_roman_letter(c))
        return;
    const auto numeral = numeral_at(chars, pos);
    if (!numeral)
        return;
    const std::size_t a = numeral->end;
    if (a + 1 < chars.size() && chars[a] == '.' && chars[a + 1] == ' ') {
        for (const std::u32string& ruler : t.rulers)
            if (holds_at(chars, a + 2, ruler))
                sink.emit(a + 2 + ruler.size(), roman_weight, 0,
                          [&] { return name_token(ordinal_of(numeral->value), to_utf8(ruler)); });
        // A house's name before the ruler's given name ("II. Rákóczi
        // Ferenc", "I. Apafi Mihály").
        const std::size_t house_end = capitalised_word_end(chars, a + 2);
        if (house_end > a + 2 && house_end + 1 < chars.size() && chars[house_end] == ' ')
            for (const std::u32string& ruler : t.rulers) {
                const std::size_t end = house_end + 1 + ruler.size();
                if (holds_at(chars, house_end + 1, ruler) && (end == chars.size() || !is_hu_letter(chars[end])))
                    sink.emit(end, roman_weight, 0, [&] {
                        return name_token(ordinal_of(numeral->value),
                                          to_utf8(std::u32string_view(chars.data() + a + 2, end - a - 2)));
                    });
            }
        for (const Word& word : t.context_words) {
            const std::size_t end = a + 2 + word.written.size();
            if (!holds_at(chars, a + 2, word.written))
                continue;
            if (is_hu_letter(word.written.back()) && end < chars.size() && is_hu_letter(chars[end]))
                continue;
            sink.emit(end, roman_weight, 0, [&] { return name_token(ordinal_of(numeral->value), word.spoken); });
        }
    }
    const bool xl = a - pos == 2 && chars[pos] == 'X' && chars[pos + 1] == 'L';
    if (a - pos >= 2 && !xl && a < chars.size() && chars[a] == ' ')
        for (const std::u32string& noun : t.nouns)
            if (holds_at(chars, a + 1, noun))
                sink.emit(a + 1 + noun.size(), roman_weight, 0,
                          [&] { return name_token(ordinal_of(numeral->value), to_utf8(noun)); });
}

} // namespace tavro::normaliser::hu
