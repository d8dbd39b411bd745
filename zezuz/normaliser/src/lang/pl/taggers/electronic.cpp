// IPv4 addresses, e-mail addresses, domain names with a known top-level
// domain and addresses after "http://", "https://" or "www.".

#include "lang/pl/context_words.h"
#include "lang/pl/frame.h"
#include "lang/pl/number_words.h"
#include "lang/pl/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pl {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 15> top_level_domains{{
    {"com", "c o m"}, {"org", "o r g"}, {"net", "n e t"}, {"edu", "e d u"}, {"gov", "g o v"},
    {"pl", "p l"},    {"eu", "e u"},    {"dev", "dev"},   {"ai", "a i"},    {"io", "i o"},
    {"app", "app"},   {"info", "info"}, {"de", "d e"},    {"uk", "u k"},    {"fr", "f r"},
}};

// Each spoken prefix ends with a space because add_prefixed puts the host straight after it.
constexpr std::array<Pair, 3> prefixes{{
    {"http://", "h t t p dwukropek ukośnik ukośnik "},
    {"https://", "h t t p s dwukropek ukośnik ukośnik "},
    {"www.", "w w w kropka "},
}};

// The longest address the tagger reads.
constexpr std::size_t longest_address = 256;

bool is_address_char(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '/' || c == ':' || c == '_' || c == '.' ||
           c == '@';
}

// True for an empty text, so a caller that needs at least one character must check for it, as
// add_email does for the user part. The casts keep bytes above 127 from turning negative where
// char is signed.
bool only(std::string_view text, std::string_view extra)
{
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return is_ascii_letter(static_cast<unsigned char>(c)) || is_ascii_digit(static_cast<unsigned char>(c)) ||
               extra.find(c) != std::string_view::npos;
    });
}

// All or nothing: the reading is pushed only after four parts of one to three characters have all
// turned into words, so "1.2.3" and "1..2.3" add nothing.
void add_ipv4(Readings& out, std::string_view t)
{
    const auto parts = split_all(t, '.');
    if (parts.size() != 4)
        return;
    std::string reading;
    for (std::string_view part : parts) {
        if (part.empty() || part.size() > 3)
            return;
        const auto words = pl_cardinal_words(part, false, false);
        if (!words)
            return;
        reading += (reading.empty() ? "" : " kropka ") + *words;
    }
    out.push_back({reading, 0});
}

void add_email(Readings& out, std::string_view t)
{
    const auto at = t.find('@');
    if (at == std::string_view::npos)
        return;
    const std::string_view user = t.substr(0, at);
    const std::string_view domain = t.substr(at + 1);
    for (const auto& [tld, spoken] : top_level_domains) {
        // The length test must come first: it leaves at least one character for the name and keeps
        // the index from wrapping below zero. For "wp.pl" it compares 5 with 3, and the dot is
        // then looked for at 5 - 2 - 1 = 2.
        if (domain.size() <= tld.size() + 1 || !domain.ends_with(tld) || domain[domain.size() - tld.size() - 1] != '.')
            continue;
        const std::string_view name = domain.substr(0, domain.size() - tld.size() - 1);
        if (user.empty() || !only(user, "-._") || !only(name, "-"))
            continue;
        const auto u = pl_spell_chars(user);
        const auto n = pl_spell_chars(name);
        if (u && n)
            out.push_back({*u + " małpa " + *n + " kropka " + std::string(spoken), 0});
    }
}

void add_domain(Readings& out, std::string_view t)
{
    for (const auto& [tld, spoken] : top_level_domains) {
        std::size_t at = t.find(tld);
        // Skips hits inside the name: in "compl.pl" the "pl" at 3 follows "m", so the search goes
        // on to the one at 6, after the dot. Testing for 0 first avoids reading before the text.
        while (at != std::string_view::npos && (at == 0 || t[at - 1] != '.'))
            at = t.find(tld, at + 1);
        if (at == std::string_view::npos)
            continue;
        // The name cannot be empty, because propose starts only at a letter or digit, never at the
        // dot. It goes into the reading unspelled, unlike in add_email.
        const std::string_view name = t.substr(0, at - 1);
        if (!only(name, "-"))
            continue;
        const auto tail = pl_reference_tail_words(t.substr(at + tld.size()));
        if (tail)
            out.push_back({std::string(name) + " kropka " + std::string(spoken) + *tail, 0});
    }
}

void add_prefixed(Readings& out, std::string_view t)
{
    for (const auto& [written, spoken] : prefixes) {
        if (!t.starts_with(written))
            continue;
        std::string_view rest = t.substr(written.size());
        std::string extra;
        if (rest.size() > 3 && rest.starts_with("www.")) {
            extra = "w w w kropka ";
            rest.remove_prefix(4);
        }
        const auto host_end = rest.find_first_of(":/");
        const std::string_view host = rest.substr(0, host_end);
        if (host.empty())
            continue;
        const auto labels = split_all(host, '.');
        // A digit, a hyphen, a doubled dot or a dot at the end of the host rejects the address.
        // The last label need not be in top_level_domains.
        if (!std::all_of(labels.begin(), labels.end(), [](std::string_view label) {
                return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
                    return is_ascii_letter(static_cast<unsigned char>(c));
                });
            }))
            continue;
        const auto tail = pl_reference_tail_words(rest.substr(host.size()));
        if (!tail)
            continue;
        std::string spoken_host;
        for (std::string_view label : labels)
            spoken_host += (spoken_host.empty() ? "" : " kropka ") + std::string(label);
        out.push_back({std::string(spoken) + extra + spoken_host + *tail, 0});
    }
}

} // namespace

void PlElectronicTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_letter(chars[pos]) && !is_ascii_digit(chars[pos]))
        return;
    const auto accept = [](char32_t c, std::string_view) { return is_address_char(c); };
    const auto evaluate = [&](std::size_t end, std::string_view t, std::vector<SpanCandidate>& found) {
        if (t.find_first_of(".@") == std::string_view::npos && t.find("://") == std::string_view::npos)
            return;
        Readings readings;
        add_ipv4(readings, t);
        add_email(readings, t);
        add_domain(readings, t);
        add_prefixed(readings, t);
        push_readings(found, end, pl_electronic_weight, readings);
    };
    run_frame(chars, pos, out, {pl_electronic_weight, false, longest_address}, accept, evaluate);
}

} // namespace tavro::normaliser::pl
