// Danish electronic addresses: web addresses, e-mail addresses, host names
// and IPv4 addresses read part by part.

#include "lang/da/graph_utils.h"
#include "lang/common/append_word.h"
#include "lang/da/numeric.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavro::normaliser::da {
namespace {

// Matched at any position in a label, not just as a whole label, so "firma2" is read as "firma"
// and the digit. The first row that fits wins, so a longer entry must stand before one that is its
// beginning.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> address_words{{
    {"google", "google"},
    {"gmail", "g mail"},
    {"ruvido", "ruvido"},
    {"localhost", "localhost"},
    {"example", "example"},
    {"firma", "firma"},
    {"dr", "d r"},
}};

// Compared with a whole label after the first one. An ending that isn't listed is still read,
// through the label speller.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> tld_words{{
    {"com", "com"},
    {"org", "o r g"},
    {"net", "n e t"},
    {"edu", "e d u"},
    {"gov", "g o v"},
    {"dev", "dev"},
    {"dk", "d k"},
    {"io", "i o"},
    {"ai", "a i"},
    {"se", "s e"},
    {"no", "n o"},
    {"de", "d e"},
    {"sm", "s m"},
    {"es", "e s"},
}};

// Holds a row for each character that the callers of address_part_words pass as a separator. One
// without a row would split the text and then go unspoken.
constexpr std::array<std::pair<char, std::string_view>, 7> separator_words{{
    {'&', "og"},
    {'-', "bindestreg"},
    {'.', "punktum"},
    {'/', "skråstreg"},
    {'=', "er lig med"},
    {'?', "spørgsmålstegn"},
    {'_', "understreg"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> protocols{{
    {"https://", "h t t p s kolon dobbelt skråstreg"},
    {"http://", "h t t p kolon dobbelt skråstreg"},
    {"ftp://", "f t p kolon dobbelt skråstreg"},
}};

// Reads a label from left to right: a known word if one starts here, otherwise one character.
// Digits are read one at a time, so "24" is two and four. An empty label, or a character with no
// spoken form, fails the whole label.
std::optional<std::string> spell_address_label(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool known = false;
        for (const auto& [written, spoken] : address_words)
            if (text.substr(i).starts_with(written)) {
                append_word(out, spoken);
                i += written.size();
                known = true;
                break;
            }
        if (known)
            continue;
        // Steps by whole UTF-8 characters, so a letter such as "ø", two bytes long, reaches the
        // speller in one piece.
        const std::size_t length = char_length(text, i);
        const std::string_view one = text.substr(i, length);
        auto piece = is_ascii_digit(one[0]) ? da_cardinal(one, Gender::neuter) : da_spell_letters(one);
        if (!piece)
            return std::nullopt;
        append_word(out, *piece);
        i += length;
    }
    return out;
}


// Needs at least two labels, each readable: "firma.dk" becomes "firma punktum d k". A full stop at
// the end leaves an empty last label, and the host is refused.
std::optional<std::string> domain_words(std::string_view text)
{
    const std::vector<std::string_view> labels = split_at_any(text, ".");
    if (labels.size() < 2)
        return std::nullopt;
    // Two runs of digits about a point are a number written with a decimal
    // point ("12.5 tons"), no host.
    const auto digits = [](std::string_view label) {
        return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (labels.size() == 2 && digits(labels[0]) && digits(labels[1]))
        return std::nullopt;
    auto out = spell_address_label(labels[0]);
    if (!out)
        return std::nullopt;
    for (std::size_t k = 1; k < labels.size(); ++k) {
        append_word(*out, "punktum");
        std::optional<std::string> label;
        for (const auto& [written, spoken] : tld_words)
            if (labels[k] == written)
                label = std::string(spoken);
        if (!label)
            label = spell_address_label(labels[k]);
        if (!label)
            return std::nullopt;
        append_word(*out, *label);
    }
    return out;
}

// Splits at the given separators and speaks each one between its neighbours. A slash among them
// marks a web path, where a run of digits is read as one number; in the user name of an e-mail
// address the same digits are read singly.
std::optional<std::string> address_part_words(std::string_view text, std::string_view separators)
{
    const bool path = separators.find('/') != std::string_view::npos;
    std::string out;
    std::size_t from = 0;
    // The loop runs one step past the last character so that the final piece is closed like the
    // others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool ends = i == text.size() || separators.find(text[i]) != std::string_view::npos;
        if (!ends)
            continue;
        const std::string_view piece = text.substr(from, i - from);
        auto words = path ? da_cardinal_from_digits(piece, Gender::neuter) : std::nullopt;
        if (!words)
            words = spell_address_label(piece);
        if (!words)
            return std::nullopt;
        append_word(out, *words);
        if (i < text.size())
            for (const auto& [separator, spoken] : separator_words)
                if (separator == text[i])
                    append_word(out, spoken);
        from = i + 1;
    }
    return out;
}

std::optional<std::string> ipv4_words(std::string_view text)
{
    const std::vector<std::string_view> octets = split_at_any(text, ".");
    if (octets.size() != 4)
        return std::nullopt;
    std::string out;
    for (const std::string_view octet : octets) {
        // The order matters: std::stoi throws on text that isn't a number and on values out of
        // range, so the digit and length tests must come first.
        if (octet.empty() || octet.size() > 3 || !all_ascii_digits(octet) || (octet[0] == '0' && octet.size() > 1) ||
            std::stoi(std::string(octet)) > 255)
            return std::nullopt;
        const std::string words = *da_cardinal(octet, Gender::neuter);
        if (!out.empty())
            out += " punktum ";
        // Octets from 100 to 199 get "et " in front of their words; 42 and 200 don't.
        out += octet.size() == 3 && octet[0] == '1' ? "et " + words : words;
    }
    return out;
}

std::optional<std::string> web_address_words(std::string_view text)
{
    std::string out;
    bool protocol = false;
    for (const auto& [written, spoken] : protocols)
        if (text.starts_with(written)) {
            out = spoken;
            text.remove_prefix(written.size());
            protocol = true;
            break;
        }
    if (text.starts_with("www.")) {
        append_word(out, "w w w punktum");
        text.remove_prefix(4);
    }
    const std::size_t slash = text.find('/');
    // Without a slash the position is npos, and substr then takes the whole rest as the host.
    std::string_view host = text.substr(0, slash);
    std::optional<std::string_view> port;
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    // A single label is no domain, so this host needs its own case, and only after a protocol;
    // "localhost:80" alone gives none.
    if (protocol && host == "localhost") {
        append_word(out, "localhost");
    } else {
        const auto domain = domain_words(host);
        if (!domain)
            return std::nullopt;
        append_word(out, *domain);
    }
    if (port) {
        const auto number = da_cardinal_from_digits(*port, Gender::neuter);
        if (!number)
            return std::nullopt;
        append_word(out, "kolon");
        append_word(out, *number);
    }
    if (slash != std::string_view::npos) {
        const auto path = address_part_words(text.substr(slash + 1), "/.-_?=&");
        if (!path)
            return std::nullopt;
        append_word(out, "skråstreg");
        append_word(out, *path);
    }
    return out;
}

} // namespace

// Tries the IPv4 reading first, then e-mail, then web address. The first test turns away ordinary
// words cheaply, since each form needs a full stop, an at sign or "://".
std::optional<WeightedWords> da_electronic_reading(std::string_view text)
{
    const std::size_t at = text.find('@');
    if (text.find('.') == std::string_view::npos && at == std::string_view::npos &&
        text.find("://") == std::string_view::npos)
        return std::nullopt;
    // Must come before the web address, whose host rule would also accept four runs of digits and
    // read them digit by digit.
    if (auto ip = ipv4_words(text))
        return WeightedWords{std::move(*ip), -0.05};
    // Once there is an at sign, the text is an e-mail address or nothing: a second one, or an
    // unreadable side, ends the search without trying the web address.
    if (at != std::string_view::npos) {
        if (text.find('@', at + 1) != std::string_view::npos)
            return std::nullopt;
        const auto user = address_part_words(text.substr(0, at), ".-_");
        const auto domain = domain_words(text.substr(at + 1));
        if (!user || !domain)
            return std::nullopt;
        return WeightedWords{*user + " snabel-a " + *domain, 0};
    }
    if (auto address = web_address_words(text))
        return WeightedWords{std::move(*address), 0};
    return std::nullopt;
}

} // namespace tavro::normaliser::da
