/*
 * Recognises e-mail addresses, web addresses, file paths, domain names, numeric addresses and
 * chemical formulas, and writes them as an "electronic { ... }" token. The forms are tried in a
 * fixed order and the first that accepts the whole text supplies both fields and weight. Which
 * punctuation each form allows comes mostly from a table of character classes, built on first use
 * and then shared by the checks.
 */
#include "lang/pa/electronic.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/pa/embedded_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/table_lines.h"
#include "lang/pa/tables.h"
#include "tables/shared_rows.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace tavro::normaliser::pa {
namespace {

// Flags that share one byte, since a character may belong to several classes. A new class needs a
// bit of its own.
enum ClassBit : std::uint8_t { email = 1, url = 2, unix_path = 4, windows = 8, chem = 16 };

// The weights are handed to the caller as the cost. They play no part in choosing between forms
// here, which the order in parse decides.
constexpr std::int64_t address_weight = 1000000;
constexpr std::int64_t domain_weight = 1100000;
constexpr std::int64_t formula_weight = 1200000;

struct WebPrefix {
    std::string_view written;
    std::string_view protocol;
    std::int64_t weight;
};
constexpr std::array<WebPrefix, 5> web_prefixes{{
    {"https://www.", "httpswww", 2000000},
    {"http://www.", "httpwww", 2000000},
    {"https://", "https", 2010000},
    {"http://", "http", 2010000},
    {"www.", "www", 2020000},
}};

// Each row holds a character, a tab and a list of class names parted by commas. Unknown names add
// nothing, and a later row for the same character replaces the earlier one.
std::map<char32_t, std::uint8_t> build_classes()
{
    static constexpr std::array<std::pair<std::string_view, ClassBit>, 5> names{
        {{"email", email}, {"url", url}, {"unix", unix_path}, {"windows", windows}, {"chem", chem}}};
    std::map<char32_t, std::uint8_t> classes;
    pa_for_each_line(tables::electronic_classes_tsv(), [&](const PaTableLine& line) {
        if (!line.has_tab || line.written.empty())
            return;
        std::uint8_t bits = 0;
        for (const auto& [name, bit] : names) {
            const std::string_view list = line.spoken;
            // A missing comma is cut back to the end of the list, so the last name is compared
            // too. The step past it then ends the loop.
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                if (list.substr(at, comma - at) == name)
                    bits |= bit;
                at = comma + 1;
            }
        }
        classes[first_code_point(line.written)] = bits;
    });
    return classes;
}

// The classes of the ASCII characters, and of the one other (the en dash).
struct ClassIndex {
    // Starts at zero, so a character without a row belongs to no class.
    std::array<std::uint8_t, 128> ascii{};
    std::map<char32_t, std::uint8_t> others;
};

ClassIndex build_class_index()
{
    ClassIndex index;
    for (const auto& [c, bits] : build_classes())
        if (c < 0x80)
            index.ascii[c] = bits;
        else
            index.others[c] = bits;
    return index;
}

bool has_class(char32_t c, std::uint8_t bit)
{
    static const BuiltOnce<ClassIndex> classes(build_class_index);
    const ClassIndex& index = classes.get();
    if (c < 0x80)
        return (index.ascii[c] & bit) != 0;
    const auto it = index.others.find(c);
    return it != index.others.end() && (it->second & bit) != 0;
}

// Wider than the plain ASCII test used for e-mail and domain names, as it also lets in Gurmukhi
// and subscript digits.
bool is_word_char(char32_t c)
{
    return is_ascii_letter(c) || (c >= U'0' && c <= U'9') || pa_is_gurmukhi_digit(c) || is_subscript_digit(c);
}

// Whether a text holds characters and every one passes.
template <class Chars, class Test>
bool every(const Chars& chars, Test&& test)
{
    // Makes an empty text fail, which is how a missing user name, host or domain label gets
    // refused.
    bool any = false;
    for (char32_t c : chars) {
        if (!test(c))
            return false;
        any = true;
    }
    return any;
}

struct Form {
    std::string fields;
    std::int64_t weight;
};

// Splits at the first "@". A second one falls into the host, where it is not allowed, so the text
// is refused. The host needs no point.
std::optional<Form> email_form(std::string_view text)
{
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    const PaChars user(text.substr(0, at));
    const PaChars host(text.substr(at + 1));
    if (!every(user, [](char32_t c) { return is_ascii_alnum(c) || has_class(c, email); }) ||
        !every(host, [](char32_t c) { return is_ascii_alnum(c) || c == U'-' || c == U'.'; }))
        return std::nullopt;
    std::string fields;
    pa_write_field(&fields, "username", text.substr(0, at));
    fields += ' ';
    pa_write_field(&fields, "domain", text.substr(at + 1));
    return Form{fields, address_weight};
}

std::optional<Form> web_form(std::string_view text)
{
    for (const WebPrefix& prefix : web_prefixes) {
        if (text.size() <= prefix.written.size() || !text.starts_with(prefix.written))
            continue;
        const std::string_view rest = text.substr(prefix.written.size());
        // A rest that does not fit moves on to the next prefix instead of ending the search, so a
        // shorter prefix may still match.
        if (!every(PaChars(rest), [](char32_t c) { return is_word_char(c) || has_class(c, url); }))
            continue;
        std::string fields;
        pa_write_field(&fields, "protocol", prefix.protocol);
        fields += ' ';
        pa_write_field(&fields, "domain", rest);
        return Form{fields, prefix.weight};
    }
    return std::nullopt;
}

bool is_path(std::string_view text)
{
    // Letter, colon and backslash make three bytes, so a drive needs at least one more character
    // after them.
    const bool drive = text.size() > 3 && is_ascii_letter(static_cast<unsigned char>(text[0])) &&
                       text.substr(1).starts_with(":\\");
    // Without a leading slash, a leading backslash or a drive, a path must have a slash somewhere
    // after its first character. The test for empty text must come first, because front() needs a
    // character.
    if (text.empty() || (text.front() != '/' && text.front() != '\\' && !drive &&
                         text.find('/', 1) == std::string_view::npos))
        return false;
    const auto unix_char = [](char32_t c) { return is_word_char(c) || has_class(c, unix_path); };
    if (text.front() == '/' && every(PaChars(text.substr(1)), unix_char))
        return true;
    // Paths that start with a backslash may contain spaces and more backslashes, but no forward
    // slash.
    if (text.front() == '\\' && every(PaChars(text.substr(1)), [](char32_t c) {
            return c != U'/' && (is_word_char(c) || c == U' ' || c == U'\\' || has_class(c, unix_path));
        }))
        return true;
    if (drive && every(PaChars(text.substr(3)), [](char32_t c) {
            return is_word_char(c) || c == U' ' || has_class(c, windows);
        }))
        return true;
    // Relative paths such as "a/b" end up here.
    return text.find('/', 1) != std::string_view::npos && every(PaChars(text), unix_char);
}

std::optional<Form> domain_form(std::string_view text)
{
    std::string_view name = text;
    // Closing slashes are ignored for the checks only, and the domain field still gets the text
    // with them.
    while (!name.empty() && name.back() == '/')
        name.remove_suffix(1);
    const std::size_t last_point = name.rfind('.');
    if (last_point == std::string_view::npos)
        return std::nullopt;
    const auto digits_label = [](std::string_view label) {
        return label.size() <= 3 && every(PaChars(label), [](char32_t c) { return c >= U'0' && c <= U'9'; });
    };
    const auto name_label = [](std::string_view label) {
        return every(PaChars(label), [](char32_t c) { return is_ascii_alnum(c) || c == U'-'; });
    };
    const std::string_view last = name.substr(last_point + 1);
    // Three points make the text a candidate for a numeric address, and a known last label makes
    // it one for a name. The loop below then tests each label against both.
    const bool address = std::count(name.begin(), name.end(), '.') == 3;
    const bool named = pa_lookup_word(table::domain_endings(), last) || pa_lookup_word(table::file_extensions(), last);
    if (!address && !named)
        return std::nullopt;
    bool all_digits = address;
    bool all_names = named;
    // Runs up to and including the end so that the last label is tested. An empty label, as in
    // "a..b", rules out both kinds.
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t point = std::min(name.find('.', at), name.size());
        const std::string_view label = name.substr(at, point - at);
        all_digits = all_digits && digits_label(label);
        all_names = all_names && name_label(label);
        at = point + 1;
    }
    if (!all_digits && !all_names)
        return std::nullopt;
    std::string fields;
    pa_write_field(&fields, "domain", text);
    return Form{fields, all_digits ? address_weight : domain_weight};
}

bool is_formula(std::string_view text)
{
    // Every subscript digit begins with these two bytes.
    if (text.find("\xE2\x82") == std::string_view::npos)
        return false;
    // The two bytes also begin other characters, such as the euro sign, so the decoded text is
    // checked for a real subscript digit.
    const std::u32string chars = code_point_string(text);
    if (std::none_of(chars.begin(), chars.end(), is_subscript_digit))
        return false;
    if (chars.back() == U')' && chars.find(U'(') == std::u32string::npos)
        return false;
    bool symbol = false;
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t length = 0;
        // Two characters are tried before one, so that "Na" is taken as a single symbol and not as
        // "N" with a stray letter behind it.
        for (std::size_t candidate : {2, 1}) {
            if (i + candidate > chars.size())
                continue;
            std::string written;
            pa_append(written, std::u32string_view(chars).substr(i, candidate));
            if (is_chemical_symbol(written)) {
                length = candidate;
                break;
            }
        }
        if (length > 0) {
            symbol = true;
            i += length;
            continue;
        }
        const char32_t c = chars[i];
        // Digits count only after a first symbol, so "H₂O" passes and "2H₂O" does not. Other
        // characters need the chemistry class.
        if (((c >= U'0' && c <= U'9') || is_subscript_digit(c)) ? !symbol : !has_class(c, chem))
            return false;
        ++i;
    }
    return symbol;
}

// The order matters where forms overlap: a web address also contains slashes, so it has to be
// tried before paths.
std::optional<Form> parse(std::string_view text)
{
    if (auto form = email_form(text))
        return form;
    if (auto form = web_form(text))
        return form;
    const auto whole = [&](std::string_view key, std::int64_t weight) {
        std::string fields;
        pa_write_field(&fields, key, text);
        return Form{fields, weight};
    };
    if (is_path(text))
        return whole("path", address_weight);
    if (auto form = domain_form(text))
        return form;
    if (is_formula(text))
        return whole("fragment_id", formula_weight);
    return std::nullopt;
}

} // namespace

PaCost pa_read_electronic(std::string_view text, std::string* out)
{
    const auto form = parse(text);
    if (!form)
        return std::nullopt;
    // The output may be null, in which case the caller learns only the weight.
    if (out != nullptr)
        out->append("electronic { ").append(form->fields).append(" }");
    return form->weight;
}

} // namespace tavro::normaliser::pa
