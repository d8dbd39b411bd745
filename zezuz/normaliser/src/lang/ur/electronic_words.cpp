/*
 * Turns the fields of an electronic token into spoken words. The field keys pick the route: a
 * fragment identifier is spelled letter by letter, while paths, user names and domains keep runs
 * of Latin letters whole. Digits and symbols go through the same lookups on both routes. One
 * character without a name makes the whole token fail, so no partly spoken text is returned.
 */
#include "lang/ur/electronic_words.h"

#include "lang/common/append_word.h"
#include "lang/ur/chars.h"
#include "lang/ur/code_spelling.h"
#include "lang/ur/number_words.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::ur {
namespace {

struct SymbolName {
    char32_t symbol;
    std::string_view name;
};

// Searched from the top by character. The array size must equal the number of rows, because a
// larger one would add rows with a zero symbol and an empty name.
constexpr std::array<SymbolName, 36> symbol_names = {{
    {U' ', "اسپیس"},          {U'!', "ایکسکلیمیشن مارک"}, {U'"', "ڈبل کوٹ"},
    {U'#', "ہیش ٹیگ"},        {U'$', "ڈالر"},              {U'%', "فیصد"},
    {U'&', "اینڈ"},           {U'\'', "سنگل کوٹ"},         {U'(', "اوپن بریکٹ"},
    {U')', "کلوز بریکٹ"},     {U'*', "اسٹار"},             {U'+', "پلس"},
    {U',', "کوما"},           {U'-', "ہائفن"},             {U'.', "ڈاٹ"},
    {U'/', "سلیش"},           {U':', "کولن"},              {U';', "سیمی کولن"},
    {U'<', "لیس دین"},        {U'=', "ایکول"},             {U'>', "گریٹر دین"},
    {U'?', "سوالیہ نشان"},    {U'@', "ایٹ"},               {U'[', "اوپن اسکوائر بریکٹ"},
    {U'\\', "بیک سلیش"},      {U']', "کلوز اسکوائر بریکٹ"}, {U'^', "کیرٹ"},
    {U'_', "انڈر اسکور"},     {U'`', "بیک ٹک"},            {U'{', "اوپن کرلی بریکٹ"},
    {U'|', "پائپ"},           {U'}', "کلوز کرلی بریکٹ"},   {U'~', "ٹلڈ"},
    {U'\u2013', "مائنس"},     {U'\u207A', "پلس"},          {U'\u207B', "مائنس"},
}};

struct Protocol {
    std::string_view value;
    std::string_view spoken;
};

// Matched on the whole value. The spoken form includes the separators and any "www", so the domain
// that follows is spelled without them.
constexpr std::array<Protocol, 5> protocols = {{
    {"www", "www ڈاٹ"},
    {"http", "http کولن سلیش سلیش"},
    {"https", "https کولن سلیش سلیش"},
    {"httpwww", "http کولن سلیش سلیش www ڈاٹ"},
    {"httpswww", "https کولن سلیش سلیش www ڈاٹ"},
}};

// The word of an ASCII or subscript digit.
std::optional<std::string_view> digit_name(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return ur_digit_word(c - U'0');
    // The ten subscript digits are consecutive, so "₂", U+2082, gives 2.
    if (c >= U'\u2080' && c <= U'\u2089')
        return ur_digit_word(c - U'\u2080');
    return std::nullopt;
}

// Every character by its name, letters one by one.
std::optional<std::string> spell_by_names(std::string_view text)
{
    std::string out;
    for (const char32_t c : to_code_points(text)) {
        // Letters are looked up first, then digits, then symbols. "H₂O" becomes the name of H, the
        // word for 2 and the name of O.
        auto name = ur_letter_name(c);
        if (!name)
            name = digit_name(c);
        if (!name)
            name = ur_symbol_name(c);
        if (!name)
            return std::nullopt;
        append_word(out, *name);
    }
    return out;
}

// Turns down a value that holds a double quote, even though the symbol table has a name for that
// character.
bool usable(const TokenField& field)
{
    return field.kind == TokenField::Kind::text && !field.value.empty() && field.value.find('"') == std::string::npos;
}

} // namespace

std::optional<std::string_view> ur_symbol_name(char32_t c)
{
    for (const SymbolName& row : symbol_names)
        if (row.symbol == c)
            return row.name;
    return std::nullopt;
}

// Collects Latin letters in run and writes them out as one word when another character or the end
// comes. An empty text gives an empty string, not none.
std::optional<std::string> ur_spell_text(std::string_view text)
{
    std::string out;
    std::string run;
    for (const char32_t c : to_code_points(text)) {
        if (is_ascii_letter(c)) {
            // The cast loses nothing, as only ASCII letters get here.
            run.push_back(static_cast<char>(c));
            continue;
        }
        if (!run.empty()) {
            append_word(out, run);
            run.clear();
        }
        auto name = digit_name(c);
        if (!name)
            name = ur_symbol_name(c);
        if (!name)
            return std::nullopt;
        append_word(out, *name);
    }
    // Letters at the very end have no later character to flush them.
    if (!run.empty())
        append_word(out, run);
    return out;
}

std::optional<std::string> ur_verbalize_electronic(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    const TokenField& first = fields.front();
    // Either of these must be the token's only field.
    if (first.key == "fragment_id" || first.key == "path") {
        if (fields.size() != 1 || !usable(first))
            return std::nullopt;
        return first.key == "path" ? ur_spell_text(first.value) : spell_by_names(first.value);
    }
    // i moves past an optional protocol or user name, after which exactly one field, the domain,
    // must be left. The order is fixed, so a user name written after the domain fails.
    std::size_t i = 0;
    const TokenField* protocol = nullptr;
    const TokenField* username = nullptr;
    if (i < fields.size() && fields[i].key == "protocol")
        protocol = &fields[i++];
    if (i < fields.size() && fields[i].key == "username")
        username = &fields[i++];
    // The count is compared first, which keeps fields[i] in range when no field is left. A
    // protocol and a user name together are refused.
    if (i + 1 != fields.size() || fields[i].key != "domain" || !usable(fields[i]) || (protocol && username) ||
        (protocol && !usable(*protocol)) || (username && !usable(*username)))
        return std::nullopt;
    std::string out;
    if (protocol) {
        const Protocol* row = nullptr;
        for (const Protocol& p : protocols)
            if (p.value == protocol->value)
                row = &p;
        // A protocol value outside the table fails the token instead of being spelled out.
        if (!row)
            return std::nullopt;
        append_word(out, row->spoken);
    }
    if (username) {
        const auto user = ur_spell_text(username->value);
        if (!user)
            return std::nullopt;
        append_word(out, *user);
        // The "@" is not part of either field, so its word is added between them.
        append_word(out, "ایٹ");
    }
    const auto domain = ur_spell_text(fields[i].value);
    if (!domain)
        return std::nullopt;
    append_word(out, *domain);
    return out;
}

} // namespace tavro::normaliser::ur
