// Vietnamese e-mail and web addresses: known endings and protocols become
// phrases, digits and symbols are named, letters stay as written for the
// speech engine to read.

#include "lang/vi/verbalizers/shape.h"
#include "lang/vi/tables/word_lists.h"
#include "lang/vi/verbalizers/verbalizers.h"

#include "lang/vi/graph_utils.h"
#include "text/utf8.h"

namespace tavro::normaliser::vi {
namespace {

// The words of the text apart by single spaces.
std::string collapse_spaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const bool nbsp = text.substr(i, 2) == "\xC2\xA0";
        const char c = text[i];
        if (nbsp || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            i += nbsp ? 2 : 1;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r' &&
               text.substr(i, 2) != "\xC2\xA0")
            ++i;
        if (!out.empty())
            out += ' ';
        out.append(text.substr(start, i - start));
    }
    return out;
}

// The match is on the whole UTF-8 character, not one byte, so a multi-byte sign can have its own
// row. Rows with fewer than two columns are passed over, which lets the caller read the second
// column unchecked; null means the character is written as it stands.
const TsvRow* symbol_row(std::string_view character)
{
    for (const TsvRow& row : vi_address_symbol_words())
        if (row.size() >= 2 && row[0] == character)
            return &row;
    return nullptr;
}

// Keeps an ending from matching inside a longer label: with a row for ".com", "a.com/x" matches
// because '/' follows, while "a.community" does not because 'm' follows.
bool ends_label(std::string_view rest)
{
    return rest.empty() || rest[0] == '.' || rest[0] == '/' || rest[0] == ':';
}

std::optional<std::string> spoken_protocol(std::string_view protocol)
{
    const TsvRow* www = nullptr;
    for (const TsvRow& row : vi_address_prefix_words())
        if (row.size() >= 2 && row[0] == "www.")
            www = &row;
    if (www == nullptr)
        return std::nullopt;
    for (const TsvRow& row : vi_address_prefix_words()) {
        if (row.size() < 2)
            continue;
        if (row[0] == protocol)
            return row[1];
        // The prefix test must come before the substr call, which throws when its start lies past
        // the end of the protocol.
        if (to_code_points(row[0]).size() > 3 && row[0].starts_with("http") && protocol.starts_with(row[0]) &&
            protocol.substr(row[0].size()) == "www.")
            return row[1] + " " + (*www)[1];
    }
    return std::nullopt;
}

} // namespace

// Digit words and symbol words are padded with a space on both sides without looking at their
// neighbours; collapse_spaces then reduces doubled spaces and trims the ends. For "a1b" this gives
// "a", the word for 1 and "b", with single spaces between them.
std::string vi_spell_electronic_text(std::string_view text)
{
    std::string scratch;
    scratch.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        decode_at(text, i, length);
        const std::string_view character = text.substr(i, length);
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            scratch += ' ';
            scratch += vi_digit_words[static_cast<std::size_t>(c - '0')];
            scratch += ' ';
        } else if (const TsvRow* row = symbol_row(character)) {
            scratch += ' ';
            scratch += (*row)[1];
            scratch += ' ';
        } else {
            scratch += character;
        }
        i += length;
    }
    return collapse_spaces(scratch);
}

// Endings are replaced while the text is still raw, because the spelling step that follows may
// turn their characters into words. That step also runs over the inserted phrases, so a digit or
// listed symbol in a phrase would be spelled too.
std::string vi_spell_domain(std::string_view text)
{
    std::string scratch;
    scratch.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        for (const TsvRow& row : vi_verbalizer_domain_endings()) {
            // The first row that fits wins, so table order matters. An empty ending has to be
            // skipped: it would match without advancing the position and the loop would not
            // finish.
            if (row.size() < 2 || row[0].empty() || !text.substr(i).starts_with(row[0]) ||
                !ends_label(text.substr(i + row[0].size())))
                continue;
            scratch += ' ';
            scratch += row[1];
            scratch += ' ';
            i += row[0].size();
            matched = true;
            break;
        }
        if (matched)
            continue;
        std::size_t length = 1;
        decode_at(text, i, length);
        scratch += text.substr(i, length);
        i += length;
    }
    return vi_spell_electronic_text(scratch);
}

std::optional<std::string> vi_verbalize_electronic(const FieldList& c)
{
    if (vi_has_shape(c, {"value"}))
        return c[0].value;
    // Known endings become phrases in the domain alone; the same characters in the user name are
    // spelled one by one.
    if (vi_has_shape(c, {"username", "domain"}))
        return vi_spell_electronic_text(c[0].value) + " a còng " + vi_spell_domain(c[1].value);
    if (vi_has_shape(c, {"domain"}))
        return vi_spell_domain(c[0].value);
    if (vi_has_shape(c, {"protocol", "domain"})) {
        const std::optional<std::string> protocol = spoken_protocol(c[0].value);
        if (!protocol)
            return std::nullopt;
        return *protocol + " " + vi_spell_domain(c[1].value);
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::vi
