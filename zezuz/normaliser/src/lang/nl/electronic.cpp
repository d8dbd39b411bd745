#include "lang/nl/electronic.h"

#include "lang/common/holds_span_white.h"
#include "lang/nl/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <optional>

namespace tavro::normaliser::nl {
namespace {

constexpr double mail_address = 0.95;
constexpr double with_prefix_or_ending = 0.96;
constexpr double plain_host = 0.98;

// Whether a known ending starts at position and ends the name there: "nl"
// in "ab.nlnet.nl" is a label's first letters, not its ending.
bool ending_at(std::string_view text, std::size_t position, std::string_view ending)
{
    if (text.compare(position, ending.size(), ending) != 0)
        return false;
    const std::size_t next = position + ending.size();
    return next == text.size() || !(is_ascii_letter(text[next]) || is_ascii_digit(text[next]) || text[next] == '-');
}

// For each position of text and its end, whether the rest of text from
// there has a spoken form: the search below never enters a branch that
// cannot end, so a character without one ("!") costs a single pass rather
// than every split of the text before it.
std::vector<bool> completing_positions(std::string_view text)
{
    std::vector<bool> completes(text.size() + 1, false);
    completes[text.size()] = true;
    for (std::size_t p = text.size(); p-- > 0;) {
        if ((is_ascii_letter(text[p]) || is_ascii_digit(text[p])) && completes[p + 1]) {
            completes[p] = true;
            continue;
        }
        for (const TsvRow& row : nl_electronic_symbols())
            if (text.compare(p, row[0].size(), row[0]) == 0 && completes[p + row[0].size()])
                completes[p] = true;
        for (const TsvRow& row : nl_domain_endings())
            if (ending_at(text, p, row[0]) && completes[p + row[0].size()])
                completes[p] = true;
    }
    return completes;
}

void spoken_forms_from(std::string_view text, std::size_t position, const std::vector<bool>& completes,
                       std::size_t most, std::string& current, std::vector<std::string>& out)
{
    if (out.size() >= most || !completes[position])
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
        spoken_forms_from(text, position + 1, completes, most, current, out);
        current.resize(kept);
    }
    for (const TsvRow& row : nl_electronic_symbols()) {
        if (text.compare(position, row[0].size(), row[0]) != 0)
            continue;
        current += ' ' + row[1] + ' ';
        spoken_forms_from(text, position + row[0].size(), completes, most, current, out);
        current.resize(kept);
    }
    for (const TsvRow& row : nl_domain_endings()) {
        if (!ending_at(text, position, row[0]))
            continue;
        current += " punt " + row[1];
        spoken_forms_from(text, position + row[0].size(), completes, most, current, out);
        current.resize(kept);
    }
}

// The first spoken form of text, in the order the forms are searched.
std::optional<std::string> first_spoken_form(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    spoken_forms_from(text, 0, completing_positions(text), 1, current, out);
    if (out.empty())
        return std::nullopt;
    return std::move(out.front());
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

} // namespace

void nl_electronic_spoken_forms(std::string_view text, std::size_t position, std::string& current,
                                std::vector<std::string>& out)
{
    spoken_forms_from(text, position, completing_positions(text), most_combined_readings, current, out);
}

Readings nl_electronic_readings(std::string_view text)
{
    Readings out;
    const bool web = text.starts_with("http://") || text.starts_with("https://") || text.starts_with("ftp://");
    // A full stop after an address ends the sentence; read as "punt" the
    // sentence would lose it.
    if (holds_span_white(text) || text.ends_with('.') || (text.find_first_of(".@") == std::string_view::npos && !web))
        return out;
    // The lattice tells readings of one span apart by weight alone, and a
    // rerun renders the first of equal weight: so each kind (a mail address,
    // a spelled address, a plain host) gives its first reading only, and the
    // others are never made.
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos && at != 0) {
        if (const auto user = user_name_words(text.substr(0, at))) {
            const std::string_view domain = text.substr(at + 1);
            for (const TsvRow& ending : nl_domain_endings()) {
                if (!domain.ends_with(ending[0]))
                    continue;
                const std::string_view name = domain.substr(0, domain.size() - ending[0].size());
                if (is_ascii_word(name)) {
                    out.push_back({*user + " apenstaartje " + std::string(name) + " punt " + ending[1], mail_address});
                    break;
                }
            }
        }
    }
    const auto spelled = [&]() -> std::optional<std::string> {
        for (const TsvRow& prefix : nl_web_prefixes()) {
            if (!text.starts_with(prefix[0]) || text.size() == prefix[0].size())
                continue;
            if (const auto form = first_spoken_form(text.substr(prefix[0].size())))
                return prefix[1] + " " + *form;
        }
        for (const TsvRow& ending : nl_domain_endings()) {
            for (std::size_t place = text.find(ending[0]); place != std::string_view::npos;
                 place = text.find(ending[0], place + 1)) {
                if (!ending_at(text, place, ending[0]))
                    continue;
                const auto before = first_spoken_form(text.substr(0, place));
                const auto after = before ? first_spoken_form(text.substr(place + ending[0].size())) : std::nullopt;
                if (after)
                    return *before + " punt " + ending[1] + *after;
            }
        }
        return std::nullopt;
    }();
    if (spelled)
        out.push_back({*spelled, with_prefix_or_ending});
    for (const TsvRow& ending : nl_domain_endings()) {
        const std::string_view before = text.substr(0, text.size() - std::min(text.size(), ending[0].size()));
        if (text.ends_with(ending[0]) && is_ascii_word(before)) {
            out.push_back({std::string(before) + " punt " + ending[1], plain_host});
            break;
        }
    }
    return out;
}

} // namespace tavro::normaliser::nl
