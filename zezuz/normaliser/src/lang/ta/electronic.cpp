#include "lang/ta/identifiers.h"

#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/ta/date_time.h"
#include "lang/ta/text.h"
#include "tables/shared_rows.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <string>

namespace tavro::normaliser::ta {
namespace {

bool is_user_char(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || contains(U"._-", c);
}
bool is_host_char(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || contains(U".-", c);
}
bool is_label_char(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || c == U'-';
}
bool is_address_char(char32_t c)
{
    return is_ascii_letter(c) || is_digit(c) || is_subscript_digit(c) || contains(U"#%&+-./:=?_", c);
}
bool is_name_char(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || contains(U"_-", c);
}
bool is_drive_path_char(char32_t c)
{
    return c == U' ' || is_ascii_letter(c) || is_digit(c) || is_subscript_digit(c) || contains(U"()-.:\\_", c);
}
bool is_formula_sign(char32_t c)
{
    return contains(U"()+-\u2013", c);
}

template <class Test>
bool every(std::u32string_view text, Test test)
{
    for (char32_t c : text)
        if (!test(c))
            return false;
    return true;
}

std::string utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        append_utf8(out, c);
    return out;
}

bool is_formula(std::u32string_view text)
{
    if (!std::any_of(text.begin(), text.end(), is_subscript_digit))
        return false;
    bool symbol_read = false, opened = false;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (is_subscript_digit(c) || is_ascii_digit(c)) {
            if (!symbol_read)
                return false;
            ++i;
        } else if (is_formula_sign(c)) {
            opened = opened || c == U'(';
            ++i;
        } else {
            std::size_t longest = 0;
            for (const std::string& symbol : chemical_symbols()) {
                const std::size_t k = symbol.size(); // ASCII symbols
                if (k > longest && i + k <= text.size()) {
                    bool match = true;
                    for (std::size_t j = 0; j < k && match; ++j)
                        match = text[i + j] == static_cast<char32_t>(symbol[j]);
                    if (match)
                        longest = k;
                }
            }
            if (longest == 0)
                return false;
            symbol_read = true;
            i += longest;
        }
    }
    return symbol_read && (opened || text.back() != U')');
}

bool is_path(std::u32string_view text)
{
    if (text.size() > 3 && is_ascii_letter(text[0]) && text[1] == U':' && text[2] == U'\\' &&
        every(text.substr(3), is_drive_path_char))
        return true;
    if (text.size() > 1 && text[0] == U'\\' &&
        every(text.substr(1), [](char32_t c) { return c == U' ' || c == U'\\' || (ta_is_path_char(c) && c != U'/'); }))
        return true;
    const std::size_t slash = text.find(U'/');
    return slash != std::u32string_view::npos && text.size() > 1 && every(text, ta_is_path_char);
}

} // namespace

bool ta_is_path_char(char32_t c)
{
    return is_ascii_letter(c) || is_digit(c) || is_subscript_digit(c) || contains(U".-_/$", c);
}

std::vector<TaReading> ta_electronic_readings(std::string_view written)
{
    std::vector<TaReading> out;
    // Only a path from a drive or a backslash holds a space.
    if (written.find(' ') != std::string_view::npos && !written.starts_with('\\') &&
        !(written.size() > 3 && written.substr(1, 2) == ":\\"))
        return out;
    const std::u32string chars = code_point_string(written);
    const std::u32string_view text(chars);
    if (const std::size_t at = text.find(U'@'); at != std::u32string_view::npos) {
        const std::u32string_view user = text.substr(0, at), host = text.substr(at + 1);
        // A full stop after the host or the address ends the sentence, not the address.
        if (!user.empty() && !host.empty() && host.back() != U'.' && every(user, is_user_char) && every(host, is_host_char))
            out.push_back({field_text("username", utf8(user)) + " " + field_text("domain", utf8(host)), 1.0});
    }
    if (is_formula(text))
        out.push_back({field_text("fragment_id", written), 1.2});
    for (const UrlPrefix& prefix : url_prefixes()) {
        if (!written.starts_with(prefix.written))
            continue;
        const std::u32string_view rest = text.substr(prefix.written.size()); // prefixes are ASCII
        if (!rest.empty() && rest.back() != U'.' && every(rest, is_address_char))
            out.push_back({field_text("protocol", prefix.protocol_key) + " " +
                               field_text("domain", utf8(rest)),
                           2.0 + static_cast<double>(prefix.weight_over_first) / 1e6});
    }
    if (text.find(U'.') != std::u32string_view::npos) {
        const auto parts = split_all(text, U'.');
        if (parts.size() == 4 &&
            std::all_of(parts.begin(), parts.end(), [](std::u32string_view part) {
                return !part.empty() && part.size() <= 3 && every(part, is_ascii_digit);
            }))
            out.push_back({field_text("domain", written), 1.0});
        std::u32string_view host = text;
        if (host.ends_with(U'/'))
            host.remove_suffix(1);
        const auto labels = split_all(host, U'.');
        if (labels.size() >= 2 &&
            std::all_of(labels.begin(), labels.end(),
                        [](std::u32string_view label) { return !label.empty() && every(label, is_label_char); }) &&
            is_top_level_domain(utf8(labels.back())))
            out.push_back({field_text("domain", written), 1.1});
        const std::size_t dot = text.find(U'.');
        const std::u32string_view name = text.substr(0, dot), extension = text.substr(dot + 1);
        if (!name.empty() && every(name, is_name_char) && extension.find(U'.') == std::u32string_view::npos &&
            is_file_extension(utf8(extension)))
            out.push_back({field_text("domain", written), 1.1});
    }
    if (is_path(text))
        out.push_back({field_text("path", written), 1.0});
    return out;
}

} // namespace tavro::normaliser::ta
