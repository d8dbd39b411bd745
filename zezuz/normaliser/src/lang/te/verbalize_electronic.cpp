// Verbalisers of electronic addresses, read out character by character,
// and of Roman numerals with their context words.

#include "lang/te/roman.h"
#include "lang/common/code_points.h"
#include "lang/te/tables.h"
#include "lang/te/telugu.h"
#include "lang/te/verbalize.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::te {
namespace {

// Turns the fields of electronic addresses and Roman numerals into speech. Addresses go character
// by character through one of two spellers: spell_text keeps runs of Latin letters whole, and
// letter_by_letter names each letter and serves fragments only. Both take digits from the cardinal
// words and symbols from one table, and a single character that neither knows makes the whole
// token unreadable. Roman numerals are looked up as cardinals unless the token already carries an
// ordinal.
struct SymbolWord {
    char32_t symbol;
    std::string_view word;
};

constexpr std::array<SymbolWord, 36> symbol_words{{
    {U' ', "స్పేస్"},
    {U'!', "ఎక్స్\u200Cక్లమేషన్ మార్క్"},
    {U'"', "డబుల్ కోట్"},
    {U'#', "హ్యాష్"},
    {U'$', "డాలర్"},
    {U'%', "శాతం"},
    {U'&', "అండ్"},
    {U'\'', "సింగిల్ కోట్"},
    {U'(', "ఓపెన్ బ్రాకెట్"},
    {U')', "క్లోజ్ బ్రాకెట్"},
    {U'*', "స్టార్"},
    {U'+', "ప్లస్"},
    {U',', "కామా"},
    {U'-', "హైఫన్"},
    {U'.', "డాట్"},
    {U'/', "స్లాష్"},
    {U':', "కోలన్"},
    {U';', "సెమికోలన్"},
    {U'<', "లెస్ దాన్"},
    {U'=', "ఈక్వల్స్"},
    {U'>', "గ్రేటర్ దాన్"},
    {U'?', "క్వశ్చన్ మార్క్"},
    {U'@', "ఎట్"},
    {U'[', "ఓపెన్ స్క్వేర్ బ్రాకెట్"},
    {U'\\', "బ్యాక్\u200Cస్లాష్"},
    {U']', "క్లోజ్ స్క్వేర్ బ్రాకెట్"},
    {U'^', "క్యారెట్"},
    {U'_', "అండర్\u200Cస్కోర్"},
    {U'`', "బ్యాక్\u200Cటిక్"},
    {U'{', "ఓపెన్ కర్లీ బ్రాకెట్"},
    {U'|', "పైప్"},
    {U'}', "క్లోజ్ కర్లీ బ్రాకెట్"},
    {U'~', "టిల్డ్"},
    {U'\u2013', "మైనస్"},
    {U'\u207A', "ప్లస్"},
    {U'\u207B', "మైనస్"},
}};

// Keys are compared whole, so "http" does not match "httpwww" and the order of the rows is free.
// The words already include the punctuation that the key leaves out.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> web_prefix_words{{
    {"www", "www డాట్"},
    {"http", "http కోలన్ స్లాష్ స్లాష్"},
    {"https", "https కోలన్ స్లాష్ స్లాష్"},
    {"httpwww", "http కోలన్ స్లాష్ స్లాష్ www డాట్"},
    {"httpswww", "https కోలన్ స్లాష్ స్లాష్ www డాట్"},
}};

// An empty result means the symbol has no word; both spellers treat it as failure.
std::string_view symbol_word(char32_t c)
{
    for (const SymbolWord& row : symbol_words)
        if (row.symbol == c)
            return row.word;
    return {};
}

// The value of an ASCII, Telugu or subscript digit.
std::optional<unsigned> any_digit(char32_t c)
{
    // Subscript digits are handled here because te_digit knows only the ASCII and Telugu ones.
    if (c >= 0x2080 && c <= 0x2089)
        return static_cast<unsigned>(c - 0x2080);
    return te_digit(c);
}

// Puts one space between pieces, and none at the start or after a piece that already ends in a
// space.
void add_piece(std::string& out, std::string_view piece)
{
    if (!out.empty() && out.back() != ' ')
        out += ' ';
    out += piece;
}

// "abc12.in" becomes abc, the words of 1 and 2, "డాట్" and in, separated by spaces. Empty text
// gives an empty string, not none, unlike letter_by_letter.
std::optional<std::string> spell_text(std::string_view text)
{
    std::string out;
    const std::u32string chars = code_point_string(text);
    for (std::size_t i = 0; i < chars.size();) {
        if (is_ascii_letter(chars[i])) {
            std::string run;
            // The inner loop advances i itself, hence the continue that skips the increment at the
            // bottom. The narrowing to char loses nothing, as only ASCII letters get here.
            while (i < chars.size() && is_ascii_letter(chars[i]))
                run += static_cast<char>(chars[i++]);
            add_piece(out, run);
            continue;
        }
        if (const std::optional<unsigned> digit = any_digit(chars[i]))
            add_piece(out, te_cardinals_below_hundred()[*digit]);
        else if (const std::string_view word = symbol_word(chars[i]); !word.empty())
            add_piece(out, word);
        else
            return std::nullopt;
        ++i;
    }
    return out;
}

std::optional<std::string> letter_by_letter(std::string_view text)
{
    std::string out;
    for (const char32_t c : code_point_string(text)) {
        std::string_view piece;
        // Setting bit 0x20 folds capitals to small letters: 'B' is 0x42, becomes 0x62, and minus
        // 'a' gives index 1. The name table therefore has to run from a to z.
        if (is_ascii_letter(c))
            piece = te_latin_letter_names()[(c | 0x20) - U'a'].spoken;
        else if (const std::optional<unsigned> digit = any_digit(c))
            piece = te_cardinals_below_hundred()[*digit];
        else
            piece = symbol_word(c);
        if (piece.empty())
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += piece;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> te_verbalize_electronic(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const OptionalText fragment = next_optional_text(cursor, "fragment_id");
    if (fragment.failed)
        return std::nullopt;
    // A fragment must be the only field; anything after it refuses the token.
    if (fragment.value) {
        if (!at_end(cursor))
            return std::nullopt;
        return letter_by_letter(*fragment.value);
    }
    constexpr std::array<std::string_view, 4> keys = {"protocol", "username", "domain", "path"};
    const auto values = te_optional_fields_to_end(cursor, keys);
    if (!values)
        return std::nullopt;
    const auto& [protocol, username, domain, path] = *values;
    // A protocol is spoken only with a domain and nothing else: "www" with "abc.in" gives "www
    // డాట్ abc డాట్ in". An unlisted protocol has no reading.
    if (protocol && domain && !username && !path) {
        for (const auto& [key, words] : web_prefix_words)
            if (key == *protocol) {
                const std::optional<std::string> spelled = spell_text(*domain);
                if (!spelled)
                    return std::nullopt;
                return std::string(words) + " " + *spelled;
            }
        return std::nullopt;
    }
    // From here on each combination not spoken above is ruled out in turn: a protocol with other
    // fields, then a username without a domain or with a path. What remains is a domain or a path
    // alone.
    if (protocol)
        return std::nullopt;
    if (username && domain && !path) {
        const std::optional<std::string> user = spell_text(*username);
        const std::optional<std::string> host = spell_text(*domain);
        if (!user || !host)
            return std::nullopt;
        return *user + " ఎట్ " + *host;
    }
    if (username)
        return std::nullopt;
    if (domain && !path)
        return spell_text(*domain);
    if (path && !domain)
        return spell_text(*path);
    return std::nullopt;
}

// The place of key_cardinal decides the word order. Before the integer it is spoken first, then
// the number; after it, the number or ordinal comes first. A preserve_order flag may stand at
// either end.
std::optional<std::string> te_verbalize_roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    skip_preserve_order(cursor);
    std::optional<std::string> out;
    const OptionalText key_first = next_optional_text(cursor, "key_cardinal");
    if (key_first.failed)
        return std::nullopt;
    const std::optional<std::string_view> integer = next_string_field(cursor, "integer");
    if (!integer)
        return std::nullopt;
    if (key_first.value) {
        const std::optional<std::string_view> number = te_roman_cardinal_lookup(*integer);
        if (!number)
            return std::nullopt;
        out = std::string(*key_first.value) + " " + std::string(*number);
    } else {
        // Without a leading key, at least one of default_ordinal and key_cardinal must follow the
        // integer; a bare numeral is refused.
        const OptionalText ordinal = next_optional_text(cursor, "default_ordinal");
        const OptionalText key = ordinal.failed ? OptionalText{true, {}} : next_optional_text(cursor, "key_cardinal");
        if (key.failed || (!ordinal.value && !key.value))
            return std::nullopt;
        // The ordinal replaces the number, so the integer has to be present but is neither looked
        // up nor spoken.
        if (ordinal.value) {
            out = std::string(*ordinal.value);
            if (key.value)
                *out += " " + std::string(*key.value);
        } else {
            const std::optional<std::string_view> number = te_roman_cardinal_lookup(*integer);
            if (!number)
                return std::nullopt;
            out = std::string(*number) + " " + std::string(*key.value);
        }
    }
    skip_preserve_order(cursor);
    // The phrase is already built, but a leftover field still discards it, for example a
    // default_ordinal after a leading key, which that branch never reads.
    if (!at_end(cursor))
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::te
