// The gender a counted noun asks of the "one" and "two" before it:
// "двадесет и една котки", "два дни", "един град".

#include "lang/bg/numeric.h"

#include "lang/common/counted_noun.h"
#include "text/split.h"

#include <array>

namespace tavro::normaliser::bg {
namespace {

// Nouns whose ending misleads: masculine ones in -а, -я and -о, feminine
// ones that end in a consonant.
constexpr std::array<std::string_view, 10> masculine_vowel_nouns = {
    "баща", "съдия", "слуга", "юноша", "владика", "дядо", "чичо", "вуйчо", "тате", "паша"};
constexpr std::array<std::string_view, 22> feminine_consonant_nouns = {
    "нощ",   "част",  "вест",   "смърт",  "сол",   "кръв",   "мисъл",  "песен", "есен",  "пролет", "любов",
    "пещ",   "помощ", "вечер",  "кост",   "власт", "страст", "област", "болест", "прелест", "възраст", "захар"};
// Masculine plurals in -и (most plurals in -и are feminine: "котки",
// "минути", "години").
constexpr std::array<std::string_view, 30> masculine_plurals = {
    "дни",       "пъти",      "ученици",   "учители",  "приятели", "лекари",   "зрители",   "войници",
    "работници", "служители", "участници", "студенти", "автори",   "филми",    "документи", "билети",
    "проекти",   "клиенти",   "долари",    "месеци",   "часове",   "метри",    "километри", "центове",
    "гласове",   "отбори",    "мачове",    "компютри", "телефони", "роботи"};
// Neuter plurals in -а, where the counted form of a masculine noun ends
// alike ("два града", "два билета", "две села", "две момчета").
constexpr std::array<std::string_view, 31> neuter_plurals = {
    "деца",    "яйца",   "лица",   "места",   "села",    "писма",  "неща",   "числа",
    "кила",    "слова",  "легла",  "езера",   "крила",   "тела",   "пера",   "вина",
    "масла",   "сърца",  "стъкла", "колела",  "имена",   "времена", "семена", "момчета",
    "момичета", "кучета", "кафета", "пилета", "прасета", "котета", "яйцета"};

// The first letter of a Cyrillic capital made small (А to Я).
std::string lower_first(std::string_view word)
{
    std::string out(word);
    if (out.size() >= 2 && static_cast<unsigned char>(out[0]) == 0xD0) {
        const auto second = static_cast<unsigned char>(out[1]);
        if (second >= 0x90 && second <= 0x9F)
            out[1] = static_cast<char>(second + 0x20);
        else if (second >= 0xA0 && second <= 0xAF) {
            out[0] = static_cast<char>(0xD1);
            out[1] = static_cast<char>(second - 0x20);
        }
    }
    return out;
}

std::optional<BgGender> singular_gender(std::string_view noun)
{
    if (is_listed(masculine_vowel_nouns, noun))
        return BgGender::masculine;
    if (is_listed(feminine_consonant_nouns, noun) || (noun.size() >= 12 && noun.ends_with("ост")))
        return BgGender::feminine;
    if (ends_with_any(noun, {"а", "я"}))
        return BgGender::feminine;
    if (ends_with_any(noun, {"о", "е", "и", "у", "ю"}))
        return BgGender::neuter;
    return BgGender::masculine;
}

std::optional<BgGender> plural_gender(std::string_view noun)
{
    if (is_listed(masculine_plurals, noun) || ends_with_any(noun, {"ове", "еве"}))
        return BgGender::masculine;
    if (is_listed(neuter_plurals, noun) || noun.ends_with("ия"))
        return BgGender::neuter;
    if (noun.ends_with("и"))
        return BgGender::feminine;
    if (ends_with_any(noun, {"а", "я"}))
        return BgGender::masculine;
    return std::nullopt;
}

} // namespace

std::optional<BgGender> bg_counted_noun_gender(std::string_view noun, bool singular)
{
    // A noun is at least three Cyrillic letters; a preposition ("от", "до")
    // or a shorter word counts nothing.
    if (noun.size() < 6 || static_cast<unsigned char>(noun[0]) < 0xD0 || static_cast<unsigned char>(noun[0]) > 0xD1)
        return std::nullopt;
    const std::string word = lower_first(noun);
    return singular ? singular_gender(word) : plural_gender(word);
}

std::string bg_number_words_in_gender(std::string_view words, BgGender gender)
{
    if (gender == BgGender::neuter)
        return std::string(words);
    const std::vector<std::string_view> parts = split_all(words, ' ');
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view word = parts[i];
        // The last word of each number: before "до" or at the end.
        if (i + 1 == parts.size() || parts[i + 1] == "до") {
            if (word == "едно")
                word = gender == BgGender::masculine ? "един" : "една";
            else if (word == "две" && gender == BgGender::masculine)
                word = "два";
        }
        if (i > 0)
            out += ' ';
        out += word;
    }
    return out;
}

} // namespace tavro::normaliser::bg
