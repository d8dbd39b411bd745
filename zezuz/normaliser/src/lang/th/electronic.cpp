/*
 * Builds Thai readings of web addresses, e-mail addresses, domain names and dotted numeric
 * addresses. electronic_readings checks the shape of the text and calls the builder for each kind
 * that fits, adding a fixed cost per kind. Web, e-mail and domain readings all speak their pieces
 * through say_label, which relies on electronic_part for each run of letters or digits. A piece
 * that can't be spoken makes its builder return nothing, so no partial address is proposed.
 */
#include "lang/th/electronic.h"

#include "lang/th/number_words.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::th {
namespace {

constexpr std::array<std::string_view, 4> schemes{"http://", "https://", "HTTP://", "HTTPS://"};
constexpr std::array<std::string_view, 16> top_level_domains{".com",   ".org",   ".net",   ".edu",  ".gov",   ".io",
                                                             ".ai",    ".dev",   ".app",   ".co.th", ".go.th", ".ac.th",
                                                             ".in.th", ".co.jp", ".cn",    ".th"};
constexpr std::string_view dot = " ดอท ";

// True for empty text, so callers that need content test for emptiness first.
template <class Test>
bool all_of(std::string_view text, Test test)
{
    for (const char c : text)
        if (!test(c))
            return false;
    return true;
}

// A part must be all letters or all digits. Letters pass through unchanged, digits become words,
// and a mix such as "abc1" is refused.
std::optional<std::string> electronic_part(std::string_view part)
{
    if (part.empty())
        return std::nullopt;
    if (all_of(part, is_ascii_letter))
        return std::string(part);
    if (!all_of(part, is_ascii_digit))
        return std::nullopt;
    return read_digits(part);
}

// Splits at hyphens and underscores, and at points only if split_dots is set, which is done for
// the user part of an e-mail address. "my-shop" becomes "my ขีด shop". A leading, trailing or
// doubled separator leaves an empty part, and that refuses the whole label.
std::optional<std::string> say_label(std::string_view label, bool split_dots)
{
    if (label.empty())
        return std::nullopt;
    std::string out;
    std::size_t from = 0;
    while (true) {
        std::size_t at = from;
        while (at < label.size() && label[at] != '-' && label[at] != '_' && !(split_dots && label[at] == '.'))
            ++at;
        const auto part = electronic_part(label.substr(from, at - from));
        if (!part)
            return std::nullopt;
        out += *part;
        if (at == label.size())
            return out;
        out += label[at] == '-' ? " ขีด " : label[at] == '_' ? " อันเดอร์สโกร " : dot;
        // After a final separator this equals label.size(), where substr is still valid and
        // returns the empty part that ends the loop with a refusal.
        from = at + 1;
    }
}

std::vector<std::string> domain_readings(std::string_view domain)
{
    std::vector<std::string> out;
    for (const std::string_view ending : top_level_domains) {
        if (!domain.ends_with(ending))
            continue;
        // Only one label may stand before the ending, as a point inside it is refused. This also
        // settles overlapping endings: "abc.co.th" matches ".th" too, but the name "abc.co" fails,
        // leaving only the ".co.th" reading.
        const auto name = say_label(domain.substr(0, domain.size() - ending.size()), false);
        if (!name)
            continue;
        std::string spoken = *name;
        // The ending's first point is cut off so that the split starts with a word: ".co.th" adds
        // " ดอท co ดอท th".
        for (const std::string_view piece : split_at_any(ending.substr(1), "."))
            spoken += std::string(dot) + std::string(piece);
        out.push_back(std::move(spoken));
    }
    return out;
}

std::optional<std::string> web_address(std::string_view text)
{
    if (text.size() < 7)
        return std::nullopt;
    for (const std::string_view scheme : schemes) {
        if (!text.starts_with(scheme))
            continue;
        // Drops the three characters "://", which are spoken as words on the next line.
        std::string out(scheme.substr(0, scheme.size() - 3));
        out += " โคลอน สแลช สแลช ";
        const std::string_view rest = text.substr(scheme.size());
        const std::size_t slash = rest.find('/');
        // Without a slash the position is npos and substr takes the whole rest. What precedes the
        // first colon is the host; each piece after it must be digits. Unlike a bare domain, the
        // host needs no known ending.
        const auto pieces = split_at_any(rest.substr(0, slash), ":");
        const auto labels = split_at_any(pieces[0], ".");
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto label = say_label(labels[i], false);
            if (!label)
                return std::nullopt;
            out += (i == 0 ? "" : std::string(dot)) + *label;
        }
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            if (pieces[i].empty() || !all_of(pieces[i], is_ascii_digit))
                return std::nullopt;
            out += " โคลอน " + *electronic_part(pieces[i]);
        }
        if (slash != std::string_view::npos) {
            for (const std::string_view segment : split_at_any(rest.substr(slash + 1), "/")) {
                out += " สแลช ";
                // A version segment such as "v2" mixes a letter and a digit, which say_label would
                // refuse, so it is handled here. "v0" refuses the whole address, and "v10" is too
                // long for this case and fails in say_label.
                if (segment.size() == 2 && segment[0] == 'v' && is_ascii_digit(segment[1])) {
                    if (segment[1] == '0')
                        return std::nullopt;
                    out += "v " + *say_digit_string(segment.substr(1));
                    continue;
                }
                const auto label = say_label(segment, false);
                if (!label)
                    return std::nullopt;
                out += *label;
            }
        }
        return out;
    }
    return std::nullopt;
}

// Needs four parts of one to three digits each, read digit by digit. Only the length of a part is
// checked, not its value.
std::optional<std::string> numeric_address(std::string_view text)
{
    const auto parts = split_at_any(text, ".");
    if (parts.size() != 4)
        return std::nullopt;
    std::string out;
    for (const std::string_view part : parts) {
        if (part.empty() || part.size() > 3 || !all_of(part, is_ascii_digit))
            return std::nullopt;
        out += (out.empty() ? "" : "จุด") + *read_digits(part);
    }
    return out;
}

} // namespace

Readings electronic_readings(std::string_view text)
{
    Readings out;
    if (text.empty())
        return out;
    // Each kind's shape before its words: a scheme leads a web address, a
    // domain's ending and so an e-mail address end with a letter, and a
    // numeric address is at most fifteen digits and dots.
    if (text[0] == 'h' || text[0] == 'H')
        if (auto web = web_address(text))
            out.push_back({std::move(*web), 1010000});
    if (is_ascii_letter(text.back())) {
        // Splits at the first "@". A second one would fall into the domain, where say_label
        // refuses it; for the same reason an e-mail address gets no plain domain reading below.
        if (const std::size_t at = text.find('@'); at != std::string_view::npos)
            if (const auto user = say_label(text.substr(0, at), true))
                for (const std::string& domain : domain_readings(text.substr(at + 1)))
                    out.push_back({*user + " แอท " + domain, 1020000});
        for (std::string& domain : domain_readings(text))
            out.push_back({std::move(domain), 1030000});
    }
    if (text.size() <= 15 && is_ascii_digit(text.back()))
        if (auto numeric = numeric_address(text))
            out.push_back({std::move(*numeric), 1040000});
    return out;
}

} // namespace tavro::normaliser::th
