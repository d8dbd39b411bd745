/*
 * Finds chemical formulas, addresses, paths, domains and file names in a span and proposes them as
 * written; a separate function later turns such text into words. ElectronicSpan runs its tests one
 * after another, each emitting on its own, so a span may get several readings. The shape tests
 * come in two kinds: those that decode characters, to let Bengali and subscript digits through,
 * and those that go byte by byte for ASCII text. The two public tests at the end are looser checks
 * on a character or an ending.
 */
#include "lang/bn/electronic.h"

#include "lang/bn/chars.h"
#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"
#include "lang/common/numbers.h"
#include "tables/shared_rows.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <cctype>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t formula_weight = 2300000;
constexpr std::int64_t address_weight = 2100000;
constexpr std::int64_t domain_weight = 2200000;
constexpr std::int64_t web_address_weight = 3100000;
// Two domain endings of at most seven bytes and the dot between them.
constexpr std::size_t longest_domain_tail = 15;

bool is_subscript_digit(char32_t c)
{
    return c >= U'₀' && c <= U'₉';
}

// An ASCII letter or digit, a Bengali digit or a subscript digit.
bool is_letter_or_digit(char32_t c)
{
    return is_ascii_letter(c) || bn_is_digit(c) || is_subscript_digit(c);
}

// Whether every character is a letter or digit or one of the signs given.
bool made_of(std::string_view text, std::u32string_view signs)
{
    // decode_at sets length, which moves the loop on by a whole character. An empty text passes,
    // so callers that need content check the size themselves.
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        if (!is_letter_or_digit(c) && signs.find(c) == std::u32string_view::npos)
            return false;
    }
    return true;
}

// Whether every byte is an ASCII letter or digit or one of the signs given.
bool ascii_made_of(std::string_view text, std::string_view signs)
{
    return std::all_of(text.begin(), text.end(), [&](char c) {
        // The cast matters: isalnum is undefined for a negative char, which a byte of a Bengali
        // letter may be.
        return std::isalnum(static_cast<unsigned char>(c)) || signs.find(c) != std::string_view::npos;
    });
}

bool contains_subscript(std::string_view text)
{
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        if (is_subscript_digit(decode_at(text, at, length)))
            return true;
    return false;
}

// Symbols, brackets and signs, with digits only after a symbol, read from
// the start to the end at least one symbol was read: walked forward over
// the places reachable with and without a symbol so far, in one pass.
bool is_chemical_formula(std::string_view text)
{
    // reached[2 * at + seen]
    std::vector<bool> reached(2 * (text.size() + 1), false);
    // The walk starts at byte 0 with no symbol seen. For "H₂O", H leads to byte 1 with a symbol
    // seen, the three-byte ₂ to byte 4 and O to byte 5, the end. "₂H" gets nowhere, as a digit
    // needs a symbol before it.
    reached[0] = true;
    // Each step writes only to later places, so both states of a place are final when the loop
    // gets there. Bytes inside a character are not reached and are skipped.
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const bool seen : {false, true}) {
            if (!reached[2 * at + (seen ? 1 : 0)])
                continue;
            std::size_t length = 0;
            const char32_t c = decode_at(text, at, length);
            static constexpr std::u32string_view signs = U"()+-–";
            if (signs.find(c) != std::u32string_view::npos)
                reached[2 * (at + length) + (seen ? 1 : 0)] = true;
            if (seen && (is_ascii_digit(c) || is_subscript_digit(c)))
                reached[2 * (at + length) + 1] = true;
            // One and two letters are both tried, because "CO" must split into C and O while "Co"
            // is one symbol. Taking the longer fit alone could lead into a dead end.
            for (std::size_t symbol = 1; symbol <= 2 && at + symbol <= text.size(); ++symbol)
                if (is_chemical_symbol(text.substr(at, symbol)))
                    reached[2 * (at + symbol) + 1] = true;
        }
    }
    return reached[2 * text.size() + 1];
}

bool is_domain_ending(std::string_view text)
{
    if (is_top_level_domain(text))
        return true;
    // Endings kept for Bengali add to the shared list of top-level domains.
    const auto own = bn_domain_endings();
    return std::find(own.begin(), own.end(), text) != own.end();
}

// An ending, or two endings joined by a dot ("co.uk").
bool is_domain_tail(std::string_view tail)
{
    // is_domain asks this at each dot, so an overlong tail is refused before any lookup.
    if (tail.size() > longest_domain_tail)
        return false;
    if (is_domain_ending(tail))
        return true;
    for (std::size_t dot = tail.find('.'); dot != std::string_view::npos; dot = tail.find('.', dot + 1))
        if (is_domain_ending(tail.substr(0, dot)) && is_domain_ending(tail.substr(dot + 1)))
            return true;
    return false;
}

// Labels of ASCII letters, digits and "-" before a known ending.
bool is_domain(std::string_view text)
{
    if (text.ends_with('/'))
        text.remove_suffix(1);
    // The labels before a dot are whole while every one so far is.
    std::size_t label = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '.') {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                return false;
            ++label;
            continue;
        }
        // An empty label refuses the whole text, as in ".com" or "a..com".
        if (label == 0)
            return false;
        label = 0;
        if (is_domain_tail(text.substr(at + 1)))
            return true;
    }
    return false;
}

bool is_file_name(std::string_view text)
{
    // The name ends at the first dot, so everything after it, further dots included, must be a
    // known extension as a whole.
    const std::size_t dot = text.find('.');
    return dot != std::string_view::npos && dot > 0 && ascii_made_of(text.substr(0, dot), "_-") &&
           is_file_extension(text.substr(dot + 1));
}

bool is_ipv4(std::string_view text)
{
    std::size_t parts = 0;
    for (std::size_t from = 0;; ++parts) {
        const std::size_t dot = text.find('.', from);
        const std::string_view part = text.substr(from, dot == std::string_view::npos ? dot : dot - from);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), is_ascii_digit))
            return false;
        if (dot == std::string_view::npos)
            return parts == 3;
        from = dot + 1;
    }
}

class ElectronicSpan : public BnSpanReading<BnKind::electronic> {
public:
    using BnSpanReading::BnSpanReading;

    void read()
    {
        // A subscript is required, so "H2O" in plain digits gets no formula reading. The walk does
        // not pair brackets, so a closing one at the end is accepted only if an opening one stands
        // somewhere in the span.
        if (contains_subscript(span_) && is_chemical_formula(span_) &&
            (!span_.ends_with(')') || span_.find('(') != std::string_view::npos))
            emit(formula_weight, "fragment_id", span_);
        email();
        web_addresses();
        paths();
        if (is_ipv4(span_))
            emit(address_weight, "domain", span_);
        if (is_domain(span_) || is_file_name(span_))
            emit(domain_weight, "domain", span_);
    }

private:
    void emit(std::int64_t weight, std::string_view key, std::string_view value)
    {
        emit(weight, [&] {
            std::string fields;
            bn_add_field(fields, key, value);
            return fields;
        });
    }
    void emit(std::int64_t weight, const auto& fields)
    {
        // The base must be named: the emit members here hide its own, and a plain call would come
        // back to this one.
        BnSpanReading::emit(weight, [&] { return bn_token("electronic", fields()); });
    }

    void email()
    {
        // The first "@" splits the span; a second one would fall in the domain, where it is not
        // allowed. Both sides must hold something.
        const std::size_t at = span_.find('@');
        if (at == std::string_view::npos || at == 0 || at + 1 == span_.size())
            return;
        const std::string_view user = span_.substr(0, at);
        const std::string_view domain = span_.substr(at + 1);
        if (!ascii_made_of(user, "._-") || !ascii_made_of(domain, ".-"))
            return;
        emit(address_weight, [&] {
            std::string fields;
            bn_add_field(fields, "username", user);
            bn_add_field(fields, "domain", domain);
            return fields;
        });
    }

    void web_addresses()
    {
        // The loop does not stop at the first fit, so a span that begins with two of the prefixes
        // gets a reading for each, with a different rest as its domain.
        for (const UrlPrefix& prefix : url_prefixes()) {
            if (!span_.starts_with(prefix.written) || span_.size() == prefix.written.size())
                continue;
            const std::string_view rest = span_.substr(prefix.written.size());
            if (!made_of(rest, U"#%&+-./:=?_"))
                continue;
            emit(web_address_weight + prefix.weight_over_first, [&] {
                std::string fields;
                bn_add_field(fields, "protocol", prefix.protocol_key);
                bn_add_field(fields, "domain", rest);
                return fields;
            });
        }
    }

    void paths()
    {
        // The size test guards the three indexes and asks for at least one character after the
        // drive, as in "C:\a".
        const bool drive = span_.size() > 3 && is_ascii_letter(static_cast<unsigned char>(span_[0])) &&
                           span_[1] == ':' && span_[2] == '\\' && made_of(span_.substr(3), U" ()-.:\\_");
        const bool backslash = span_.size() >= 2 && span_[0] == '\\' && made_of(span_.substr(1), U" $-.\\_");
        if (drive)
            emit(address_weight, "path", span_);
        if (backslash)
            emit(address_weight, "path", span_);
        // Either side of the first slash may be empty, which lets "/usr/bin" and "docs/" through;
        // a lone "/" is ruled out by name. No letter is needed, so "1/2" gets a path reading too.
        const std::size_t slash = span_.find('/');
        if (slash != std::string_view::npos && span_ != "/" && made_of(span_.substr(0, slash), U"$-._") &&
            made_of(span_.substr(slash + 1), U"$-./_"))
            emit(address_weight, "path", span_);
    }
};

} // namespace

void bn_propose_electronic(std::string_view span, std::size_t end, ReadingSink& sink)
{
    ElectronicSpan(span, end, sink).read();
}

std::optional<std::string> bn_spell_electronic(std::string_view text, bool name_letters)
{
    std::string spoken;
    const auto add = [&spoken](std::string_view piece) {
        if (!spoken.empty())
            spoken += ' ';
        spoken += piece;
    };
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        // A run of letters is added as one word, and length is then set to the whole run so that
        // the loop steps past it. With "ab1" this gives "ab" and the word for 1; with name_letters
        // a and b are named apart.
        if (is_ascii_letter(c) && !name_letters) {
            std::size_t run = at;
            while (run < text.size() && is_ascii_letter(static_cast<unsigned char>(text[run])))
                ++run;
            add(text.substr(at, run - at));
            length = run - at;
            continue;
        }
        if (is_ascii_letter(c)) {
            // The table needs an entry for every ASCII letter in both cases: a missing one is not
            // tested for here, while an unknown sign gives none.
            add(bn_letter_names().at(c));
            continue;
        }
        // Subscript digits follow each other in Unicode, so the distance from ₀ is the value: ₂
        // gives 2.
        if (const auto digit = bn_digit(c))
            add(bn_number_words()[*digit]);
        else if (is_subscript_digit(c))
            add(bn_number_words()[c - U'₀']);
        else if (const auto word = bn_symbol_words().find(c); word != bn_symbol_words().end())
            add(word->second);
        else
            return std::nullopt;
    }
    if (name_letters && spoken.empty())
        return std::nullopt;
    return spoken;
}

bool bn_is_electronic_char(char32_t c)
{
    // These are the signs the readers above accept, put together: brackets and the en dash from
    // formulas, "\", "$" and the space from paths, "@" from e-mail. A sign added to a reader
    // belongs here as well.
    static constexpr std::u32string_view signs = U".-_/$\\()+–#?&=%:@ ";
    return is_ascii_letter(c) || bn_is_digit(c) || is_subscript_digit(c) ||
           signs.find(c) != std::u32string_view::npos;
}

bool bn_ends_with_address_ending(std::string_view text)
{
    if (text.ends_with('/'))
        text.remove_suffix(1);
    // Nothing before the last dot is looked at, so ".com" passes here although is_domain refuses
    // it.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view ending = text.substr(dot + 1);
    return is_domain_ending(ending) || is_file_extension(ending);
}

} // namespace tavro::normaliser::bn
