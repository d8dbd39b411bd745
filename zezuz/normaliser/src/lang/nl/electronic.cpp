#include "lang/nl/electronic.h"

#include "lang/nl/tables.h"

namespace tavro::normaliser::nl {
namespace {

constexpr double mail_address = 0.95;
constexpr double with_prefix_or_ending = 0.96;
constexpr double plain_host = 0.98;

std::vector<std::string> spoken_forms(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    nl_electronic_spoken_forms(text, 0, current, out);
    return out;
}

bool ascii_letters_only(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!is_ascii_letter(c))
            return false;
    return true;
}

// The user name of a mail address spelled, or none when a character has
// no spoken form there.
std::optional<std::string> user_name_words(std::string_view user)
{
    std::string out;
    for (char c : user) {
        if (is_ascii_letter(c))
            out += c;
        else if (is_ascii_digit(c))
            out += nl_unit_word(static_cast<unsigned>(c - '0'));
        else if (c == '-')
            out += " streepje ";
        else if (c == '.')
            out += " punt ";
        else if (c == '_')
            out += " laag streepje ";
        else
            return std::nullopt;
    }
    return out;
}

bool has_whitespace(std::string_view text)
{
    return text.find_first_of(" \t\n\r") != std::string_view::npos || text.find("\u00A0") != std::string_view::npos;
}

} // namespace

void nl_electronic_spoken_forms(std::string_view text, std::size_t position, std::string& current,
                                std::vector<std::string>& out)
{
    if (out.size() >= most_combined_readings)
        return;
    if (position == text.size()) {
        out.push_back(current);
        return;
    }
    const std::size_t kept = current.size();
    const char c = text[position];
    if (is_ascii_letter(c) || is_ascii_digit(c)) {
        if (is_ascii_letter(c))
            current += c;
        else
            current += nl_unit_word(static_cast<unsigned>(c - '0'));
        nl_electronic_spoken_forms(text, position + 1, current, out);
        current.resize(kept);
    }
    for (const TsvRow& row : nl_electronic_symbols()) {
        if (text.compare(position, row[0].size(), row[0]) != 0)
            continue;
        current += ' ' + row[1] + ' ';
        nl_electronic_spoken_forms(text, position + row[0].size(), current, out);
        current.resize(kept);
    }
    for (const TsvRow& row : nl_domain_endings()) {
        if (text.compare(position, row[0].size(), row[0]) != 0)
            continue;
        current += " punt " + row[1];
        nl_electronic_spoken_forms(text, position + row[0].size(), current, out);
        current.resize(kept);
    }
}

Readings nl_electronic_readings(std::string_view text)
{
    Readings out;
    const bool web = text.starts_with("http://") || text.starts_with("https://") || text.starts_with("ftp://");
    // A full stop after an address ends the sentence; read as "punt" the
    // sentence would lose it.
    if (has_whitespace(text) || text.ends_with('.') || (text.find_first_of(".@") == std::string_view::npos && !web))
        return out;
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos && at != 0) {
        if (const auto user = user_name_words(text.substr(0, at))) {
            const std::string_view domain = text.substr(at + 1);
            for (const TsvRow& ending : nl_domain_endings()) {
                if (!domain.ends_with(ending[0]))
                    continue;
                const std::string_view name = domain.substr(0, domain.size() - ending[0].size());
                if (ascii_letters_only(name))
                    out.push_back({*user + " apenstaartje " + std::string(name) + " punt " + ending[1], mail_address});
            }
        }
    }
    for (const TsvRow& prefix : nl_web_prefixes()) {
        if (!text.starts_with(prefix[0]) || text.size() == prefix[0].size())
            continue;
        for (const std::string& form : spoken_forms(text.substr(prefix[0].size())))
            out.push_back({prefix[1] + " " + form, with_prefix_or_ending});
    }
    for (const TsvRow& ending : nl_domain_endings()) {
        for (std::size_t place = text.find(ending[0]); place != std::string_view::npos;
             place = text.find(ending[0], place + 1)) {
            const std::string_view before = text.substr(0, place);
            const std::string_view after = text.substr(place + ending[0].size());
            const std::vector<std::string> afters = spoken_forms(after);
            for (const std::string& f : spoken_forms(before))
                for (const std::string& g : afters)
                    if (out.size() < most_combined_readings * 4)
                        out.push_back({f + " punt " + ending[1] + g, with_prefix_or_ending});
            if (after.empty() && ascii_letters_only(before))
                out.push_back({std::string(before) + " punt " + ending[1], plain_host});
        }
    }
    return out;
}

} // namespace tavro::normaliser::nl
