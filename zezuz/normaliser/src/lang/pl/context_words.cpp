/*
 * Spells short codes and the tails of references in Polish words. pl_spell_chars works one
 * character at a time; pl_reference_tail_words uses it through spelled_path for a "/" part and
 * reads a port itself. One character that has no spoken form fails the whole text.
 */
#include "lang/pl/context_words.h"

#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::pl {
namespace {

std::optional<std::string_view> sign_name(char c)
{
    switch (c) {
    case '-': return "myślnik";
    case '.': return "kropka";
    case '/': return "ukośnik";
    case ':': return "dwukropek";
    case '@': return "małpa";
    case '_': return "podkreślenie";
    default: return std::nullopt;
    }
}

std::optional<std::string> spelled_path(std::string_view part)
{
    // A lone "/" with nothing after it is refused. The result starts with a space so that it can
    // be appended directly to what stands before it.
    if (part.size() < 2)
        return std::nullopt;
    const auto spelled = pl_spell_chars(part);
    return spelled ? std::optional<std::string>(" " + *spelled) : std::nullopt;
}

} // namespace

std::optional<std::string> pl_spell_chars(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (!out.empty())
            out += ' ';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += c;
        } else if (c >= '0' && c <= '9') {
            out += *pl_digit_words(std::string_view(&c, 1));
        } else if (const auto name = sign_name(c)) {
            out += *name;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::string> pl_reference_tail_words(std::string_view tail)
{
    if (tail.empty())
        return std::string();
    if (tail.front() == '/')
        return spelled_path(tail);
    if (tail.front() != ':')
        return std::nullopt;
    const std::size_t slash = tail.find('/');
    // In ":8080/a" the slash is at 5, so the port is the 4 characters from 1, "8080", and the path
    // is "/a".
    const std::string_view port = tail.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
    if (port.empty() || port.size() > 5 || !is_ascii_digits(port))
        return std::nullopt;
    std::string out = " dwukropek " + *pl_digit_words(port);
    if (slash == std::string_view::npos)
        return out;
    const auto path = spelled_path(tail.substr(slash));
    if (!path)
        return std::nullopt;
    return out + *path;
}

} // namespace tavro::normaliser::pl
