/*
 * Finds electronic readings (e-mail and web addresses, paths, IPv4 numbers, domain and file names,
 * chemical formulas) in one span of text, and later turns the fields of such a reading into spoken
 * Hindi. hi_read_electronic tests the whole span against each form in turn, and every form that
 * fits goes to the sink under the same rank with its own weight. hi_verbalize_electronic takes the
 * fields in their order and spells their characters through the Hindi tables. Both halves must
 * agree on the field keys. The characters allowed inside addresses come from a separator table
 * that is parsed once and then shared.
 */
#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/hi/hindi.h"
#include "lang/common/span_matcher.h"
#include "tables/shared_rows.h"
#include "text/utf8.h"

#include <algorithm>
#include <cmath>

namespace tavro::normaliser::hi {
namespace {

constexpr std::int64_t address_weight = 2100000;
constexpr std::int64_t name_weight = 2200000;
constexpr std::int64_t formula_weight = 2300000;
// Base for web prefixes: the prefix's own weight_over_first is added to it, so a prefix with 5
// there is emitted at 3100005.
constexpr std::int64_t first_prefix_weight = 3100000;

bool is_alnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool is_subscript_digit(char32_t c)
{
    return c >= 0x2080 && c <= 0x2089;
}

// Adds Devanagari digits and subscript digits to the ASCII set. Web addresses and paths accept
// these; e-mail parts, domain labels and file names keep to is_alnum.
bool is_wide_alnum(char32_t c)
{
    return is_alnum(c) || (c >= 0x0966 && c <= 0x096F) || is_subscript_digit(c);
}

// The kinds of address a separator joins, as the separator table names them.
enum class Joins : std::uint8_t { email, url, unix_path, windows_path, chem };
// The order must match Joins: a name's index here is the enum value that separates() looks up, so
// "unix" at 2 fills the set for Joins::unix_path.
constexpr std::array<std::string_view, 5> join_names{"email", "url", "unix", "windows", "chem"};

// The characters that join each kind of address, from the separator table.
const std::array<CharSet, 5>& joining_chars()
{
    static const BuiltOnce<std::array<CharSet, 5>> kinds(+[] {
        std::array<std::u32string, 5> chars;
        for (const HindiPair& row : hi_electronic_separators()) {
            // A set holds single characters, so longer keys are skipped; the test also keeps
            // row.key[0] valid for an empty key.
            if (row.key.size() != 1)
                continue;
            // The row's spoken column holds kind names apart by commas. "email,url" adds the
            // character to sets 0 and 1. Names are compared exactly, with no trimming, and an
            // unknown one is passed over.
            std::string_view names = row.spoken;
            while (!names.empty()) {
                const std::size_t comma = names.find(',');
                const auto kind = std::find(join_names.begin(), join_names.end(), names.substr(0, comma));
                if (kind != join_names.end())
                    chars[static_cast<std::size_t>(kind - join_names.begin())] += row.key[0];
                // Without a comma this was the last name, so everything goes and the loop ends;
                // otherwise the name goes with its comma.
                names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
            }
        }
        std::array<CharSet, 5> out;
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = char_set_of(std::span(chars[k].data(), chars[k].size()));
        return out;
    });
    return kinds.get();
}

// Whether c joins addresses of the kind.
bool separates(char32_t c, Joins kind)
{
    return char_set_contains(joining_chars()[static_cast<std::size_t>(kind)], c);
}

template <class Test>
bool all_of(std::u32string_view text, Test test)
{
    return std::all_of(text.begin(), text.end(), test);
}

// Pieces apart by full stops, each non-empty letters, digits and "-".
bool labels(std::u32string_view text)
{
    // An empty label fails, so "a..b", ".a", "a." and empty text are all refused, while "a.b-c"
    // passes.
    while (true) {
        const std::size_t dot = text.find(U'.');
        const std::u32string_view label = text.substr(0, dot);
        if (label.empty() || !all_of(label, [](char32_t c) { return is_alnum(c) || c == U'-'; }))
            return false;
        if (dot == std::u32string_view::npos)
            return true;
        text.remove_prefix(dot + 1);
    }
}

bool unix_char(char32_t c)
{
    return is_wide_alnum(c) || separates(c, Joins::unix_path);
}

// Walks the text by reachable positions: reach[p] says that the first p characters can be split
// into symbols, digits and separators, element[p] that such a split holds a symbol. In "H₂O", "H"
// reaches 1, "₂" reaches 2 because a symbol came before, and "O" reaches 3, the end.
bool chemical_formula(std::u32string_view text)
{
    // At least one subscript digit is required, which keeps ordinary words made of symbol letters
    // out. Empty text also returns here, so back() below has a character to read.
    if (std::none_of(text.begin(), text.end(), is_subscript_digit))
        return false;
    if (text.back() == U')' && text.find(U'(') == std::u32string_view::npos)
        return false;
    const std::size_t n = text.size();
    std::vector<bool> reach(n + 1, false);
    std::vector<bool> element(n + 1, false);
    reach[0] = true;
    for (std::size_t p = 0; p < n; ++p) {
        if (!reach[p])
            continue;
        const char32_t c = text[p];
        const bool separator = separates(c, Joins::chem);
        // A separator may stand anywhere, even first, but a digit needs a symbol somewhere before
        // it.
        if ((separator || ((c >= U'0' && c <= U'9') || is_subscript_digit(c))) && (separator || element[p])) {
            reach[p + 1] = true;
            element[p + 1] = element[p + 1] || element[p];
        }
        // Both symbol lengths are tried from each position, so a short match cannot block a longer
        // one: in "Cl₂", "C" leads nowhere, but "Cl" reaches 2 and the digit then reaches 3.
        for (std::size_t k = 1; k <= 2 && p + k <= n; ++k)
            if (is_chemical_symbol(to_text(text.substr(p, k)))) {
                reach[p + k] = true;
                element[p + k] = true;
            }
    }
    return reach[n] && element[n];
}

// Tries the forms on one span. It owns neither the text nor the sink, so both must outlive it, and
// the text must not be empty: paths() and domain_names() read its first or last character
// unchecked.
class ElectronicReader {
public:
    ElectronicReader(std::u32string_view text, std::size_t end, ReadingSink& sink) : text_(text), end_(end), sink_(sink) {}

    // The forms do not exclude one another; a span that fits several gives several readings, and
    // the weights tell them apart.
    void read() const
    {
        email();
        web_address();
        paths();
        ipv4();
        domain_names();
        file_name();
        if (chemical_formula(text_))
            emit(formula_weight, {{"fragment_id", text_}});
    }

private:
    struct Field {
        std::string_view key;
        std::u32string_view value;
    };
    void emit(std::int64_t weight, std::initializer_list<Field> fields, std::string_view protocol = {}) const
    {
        // Values are copied as written; one that cannot stand in a field is
        // no reading.
        for (const Field& field : fields)
            if (field.value.find(U'"') != std::u32string_view::npos)
                return;
        // The text is built in a callback, which leaves it to the sink whether to make it.
        // HindiTagger::render gets a missing text by running the reader again on the same span, so
        // the readings must depend on the span alone. The protocol is written first because the
        // verbalizer speaks fields in order.
        sink_.emit(end_, weight, rank_electronic, [&] {
            std::string body;
            if (!protocol.empty())
                push_field(body, "protocol", protocol);
            for (const Field& field : fields)
                push_field(body, field.key, to_text(field.value));
            return "electronic { " + body + " }";
        });
    }

    void email() const
    {
        // Splits at the first "@"; a second one falls into the domain, whose character test
        // refuses it.
        const std::size_t at = text_.find(U'@');
        if (at == std::u32string_view::npos)
            return;
        const std::u32string_view user = text_.substr(0, at);
        const std::u32string_view domain = text_.substr(at + 1);
        if (user.empty() || domain.empty())
            return;
        if (!all_of(user, [](char32_t c) { return is_alnum(c) || separates(c, Joins::email); }) ||
            !all_of(domain, [](char32_t c) { return is_alnum(c) || c == U'-' || c == U'.'; }))
            return;
        emit(address_weight, {{"username", user}, {"domain", domain}});
    }

    void web_address() const
    {
        for (const UrlPrefix& prefix : url_prefixes()) {
            // A cheap test before the prefix is converted. It compares one byte with a code point,
            // so a prefix must begin with an ASCII character.
            if (text_.empty() || text_[0] != static_cast<unsigned char>(prefix.written[0]))
                continue;
            const std::u32string written = code_point_string(prefix.written);
            // A prefix with nothing after it is no address.
            if (!text_.starts_with(written) || text_.size() == written.size())
                continue;
            const std::u32string_view rest = text_.substr(written.size());
            if (!all_of(rest, [](char32_t c) { return is_wide_alnum(c) || separates(c, Joins::url); }))
                continue;
            emit(first_prefix_weight + prefix.weight_over_first, {{"domain", rest}}, prefix.protocol_key);
        }
    }

    void paths() const
    {
        const auto path = [&] { emit(address_weight, {{"path", text_}}); };
        // "C:\Program Files\app"
        if (text_.size() >= 4 && ((text_[0] >= U'A' && text_[0] <= U'Z') || (text_[0] >= U'a' && text_[0] <= U'z')) &&
            text_[1] == U':' && text_[2] == U'\\' &&
            all_of(text_.substr(3), [](char32_t c) { return is_wide_alnum(c) || c == U' ' || separates(c, Joins::windows_path); }))
            path();
        // After a leading "/" only the rest is tested, and a lone "/" is no path. Without one, the
        // whole text must pass and must not have the shape of a date.
        if (text_[0] == U'/') {
            if (text_.size() > 1 && all_of(text_.substr(1), unix_char))
                path();
        } else if (const std::size_t slash = text_.find(U'/'); slash != std::u32string_view::npos) {
            if (all_of(text_, unix_char) && !looks_like_date())
                path();
        }
        if (text_.size() >= 2 && text_[0] == U'\\' &&
            all_of(text_.substr(1), [](char32_t c) {
                // Spaces are allowed here, which is why the span scan lets an electronic span run
                // over a space when it starts like a Windows or backslash path.
                return (unix_char(c) && c != U'/') || c == U' ' || c == U'\\';
            }))
            path();
    }

    // "12/05/2024", "2024/5/12": a date, not a path.
    bool looks_like_date() const
    {
        // Only the digit counts matter, not the values: "12/05/2024" gives 2, 2, 4 and is a date,
        // while "24/7" has two pieces and "1/2/3" gives 1, 1, 1, so both stay paths.
        std::vector<std::size_t> sizes;
        std::u32string_view rest = text_;
        while (true) {
            const std::size_t slash = rest.find(U'/');
            const std::u32string_view piece = rest.substr(0, slash);
            if (!hi_all_digits(piece))
                return false;
            sizes.push_back(piece.size());
            if (slash == std::u32string_view::npos)
                break;
            rest.remove_prefix(slash + 1);
        }
        if (sizes.size() != 3)
            return false;
        const auto small = [](std::size_t n) { return n == 1 || n == 2; };
        return (small(sizes[0]) && small(sizes[1]) && sizes[2] == 4) || (sizes[0] == 4 && small(sizes[1]) && small(sizes[2]));
    }

    void ipv4() const
    {
        std::size_t pieces = 0;
        std::u32string_view rest = text_;
        while (true) {
            const std::size_t dot = rest.find(U'.');
            const std::u32string_view piece = rest.substr(0, dot);
            // Each piece is one to three ASCII digits; a full stop at either end or two in a row
            // leaves an empty piece and ends the attempt.
            if (piece.empty() || piece.size() > 3 || !all_of(piece, [](char32_t c) { return c >= U'0' && c <= U'9'; }))
                return;
            ++pieces;
            if (dot == std::u32string_view::npos)
                break;
            rest.remove_prefix(dot + 1);
        }
        if (pieces == 4)
            emit(address_weight, {{"domain", text_}});
    }

    void domain_names() const
    {
        // A closing "/" is dropped for the tests only; the emitted field is text_, which still
        // holds it.
        std::u32string_view s = text_;
        if (s.back() == U'/')
            s.remove_suffix(1);
        const std::size_t last = s.rfind(U'.');
        if (last == std::u32string_view::npos || last == 0 || last + 1 == s.size())
            return;
        const std::string ending = to_text(s.substr(last + 1));
        if (!is_top_level_domain(ending))
            return;
        if (labels(s.substr(0, last)))
            emit(name_weight, {{"domain", text_}});
        // Looks for an ending of two parts. In "ab.co.in" last is 5 and second is 2, so the part
        // between them is the 2 characters from 3, "co".
        const std::size_t second = s.substr(0, last).rfind(U'.');
        if (second == std::u32string_view::npos || second == 0 || second + 1 == last)
            return;
        if (is_top_level_domain(to_text(s.substr(second + 1, last - second - 1))) && labels(s.substr(0, second)))
            emit(name_weight, {{"domain", text_}});
    }

    void file_name() const
    {
        const std::size_t last = text_.rfind(U'.');
        if (last == std::u32string_view::npos || last == 0)
            return;
        // The stem may hold "_" and "-" but no full stop, so "my_file.pdf" can fit and "a.b.pdf"
        // cannot. The key "domain" is spelled by the verbalizer just like "path".
        if (all_of(text_.substr(0, last), [](char32_t c) { return is_alnum(c) || c == U'_' || c == U'-'; }) &&
            is_file_extension(to_text(text_.substr(last + 1))))
            emit(name_weight, {{"domain", text_}});
    }

    std::u32string_view text_;
    std::size_t end_;
    ReadingSink& sink_;
};

// Scans in order, so the first of several equal keys wins. The result views the table's own string
// and must not outlive the table.
std::optional<std::string_view> lookup(const std::vector<HindiPair>& table, std::string_view key)
{
    for (const HindiPair& row : table)
        if (row.written == key)
            return std::string_view(row.spoken);
    return std::nullopt;
}

// Every character through its table, one spoken piece apart from the next
// by a space; none when a character has no name.
std::optional<std::string> spell_address(std::string_view text)
{
    // Empty text gives an empty string, not a failure.
    std::string out;
    for (const char32_t c : to_code_points(text)) {
        // The tables are keyed by UTF-8 text, so the code point is encoded again for the look-ups.
        std::string written;
        append_utf8(written, c);
        std::optional<std::string_view> word;
        if (const auto letter = hi_latin_letter_name(c))
            word = letter;
        else if (hi_is_digit(c))
            word = hi_digit_char_word(c);
        else if (is_subscript_digit(c))
            word = lookup(hi_subscript_digits(), written);
        else
            word = lookup(hi_character_names(), written);
        if (!word)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += *word;
    }
    return out;
}

} // namespace

void hi_read_electronic(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    if (!span.empty())
        ElectronicReader(span, end, sink).read();
}

// All or nothing: a value that is not a string, an unknown key, or a character without a name
// makes the whole result empty rather than partly spoken.
std::optional<std::string> hi_verbalize_electronic(const FieldList& fields)
{
    std::string out;
    const auto add = [&](std::string_view words) {
        if (!out.empty())
            out += ' ';
        out += words;
    };
    bool any = false;
    for (const TokenField& field : fields) {
        const auto value = field_string_value(field);
        if (!value)
            return std::nullopt;
        std::optional<std::string> words;
        if (field.key == "protocol") {
            // The value is looked up whole and spoken as the table gives it, not letter by letter.
            const auto spoken = lookup(hi_protocols(), *value);
            if (spoken)
                words = std::string(*spoken);
        } else if (field.key == "username") {
            // The "@" is in neither field, since email() cut the text there, so its word is added
            // after the user name.
            if (const auto spelled = spell_address(*value))
                words = *spelled + " एट";
        } else if (field.key == "domain" || field.key == "path" || field.key == "fragment_id") {
            words = spell_address(*value);
        }
        if (!words)
            return std::nullopt;
        add(*words);
        any = true;
    }
    // Tells a token without fields, which fails, from one whose fields were all read.
    if (!any)
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::hi
