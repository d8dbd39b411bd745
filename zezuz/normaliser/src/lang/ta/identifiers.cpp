#include "lang/ta/identifiers.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ta/date_time.h"
#include "lang/ta/embedded_tables.h"
#include "lang/ta/number.h"
#include "lang/ta/ordinal.h"
#include "lang/ta/quantity.h"
#include "lang/ta/tables.h"
#include "lang/ta/text.h"
#include "text/ascii_chars.h"
#include "text/split.h"

namespace tavro::normaliser::ta {
namespace {

} // namespace

std::optional<std::string> ta_spell_letters(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    Chars chars(text);
    for (char32_t c = 0; chars.next(c);) {
        if (!is_ascii_letter(c))
            return std::nullopt;
        const char key[2] = {static_cast<char>(c >= U'a' ? c : c - U'A' + U'a'), 0};
        const auto name = ta_tsv_lookup(tables::letter_names_tsv(), key);
        if (!name)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += *name;
    }
    return out;
}

bool ta_is_tamil_sign(char32_t c)
{
    return c >= 0x0B82 && c <= 0x0BD7;
}

std::optional<std::string> ta_read_number_group(std::string_view text)
{
    const std::size_t k = code_point_count(text);
    if (k == 0)
        return std::nullopt;
    if (k > 3)
        return ta_spell_digits(text);
    auto spelled = ta_spell_number(text);
    if (!spelled || spelled->digit_by_digit)
        return std::nullopt;
    return std::move(spelled->words);
}

std::optional<std::string> ta_read_dotted_number(std::string_view text, std::size_t minimum_parts)
{
    const std::vector<std::string_view> parts = split_all(text, '.');
    for (std::string_view part : parts)
        if (part.empty() || !all_digits(part) || ta_classify_number(part) != NumberClass::whole_number)
            return std::nullopt;
    if (parts.size() < minimum_parts)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += " டாட் ";
        ta_append_number(out, parts[i]);
    }
    return out;
}

} // namespace tavro::normaliser::ta
