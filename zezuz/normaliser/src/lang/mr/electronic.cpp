// Electronic addresses in Marathi text: e-mail and web addresses, paths,
// dotted quads, host names, file names and chemical formulas, each a whole
// span; and how their tokens are spoken (digits and marks in Marathi words,
// Latin letters as written, or named in formulas).

#include "lang/common/address_symbols.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/number_signs.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "tables/shared_rows.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::mr {
namespace {

// Recognises addresses, paths, file names and formulas as whole spans and later puts their fields
// into words. mr_tag_electronic is the reader: it decodes a span and tries form after form.
// MrElectronicWalk follows a growing span instead: add rules forms out character by character, and
// propose pushes from those flags or, when text is wanted or the flags cannot decide, calls the
// reader. Both must accept the same texts with the same weights in the same order.
// mr_verbalize_electronic takes the finished fields and spells their values through
// mr_spell_electronic_text.
constexpr std::int64_t electronic_weight = 2100000;
constexpr std::int64_t domain_weight = 2200000;
constexpr std::int64_t formula_weight = 2300000;

bool has(char32_t c, std::uint8_t kind)
{
    return (address_symbol_kinds(c) & kind) != 0;
}

// Used for paths and addresses with a prefix. E-mail, host and file names have ASCII tests of
// their own, so a subscript digit that passes here does not pass there.
bool word_char(char32_t c)
{
    return is_ascii_letter(c) || mr_is_digit(c) || is_subscript_digit(c);
}

// True for an empty view, so a caller that needs at least one character has to check the length
// itself.
template <class Test>
bool all_chars(std::u32string_view chars, Test&& test)
{
    return std::all_of(chars.begin(), chars.end(), test);
}

// The caller builds the fields beforehand and passes an empty string when no text is wanted.
void push_electronic(Candidates& out, std::uint32_t end, std::int64_t weight, const std::string& fields)
{
    mr_push(out, end, weight, kind::electronic, [&] { return "electronic { " + fields + " }"; });
}

bool is_path(std::u32string_view s)
{
    const auto unix_char = [](char32_t c) { return word_char(c) || has(c, address_kind::unix_path); };
    // A drive letter, colon and backslash need at least one character after them, hence the length
    // of 4.
    if (s.size() >= 4 && is_ascii_letter(s[0]) && s[1] == U':' && s[2] == U'\\' &&
        all_chars(s.substr(3), [](char32_t c) { return word_char(c) || c == U' ' || has(c, address_kind::windows_path); }))
        return true;
    if (s.size() >= 2 && s[0] == U'/' && all_chars(s.substr(1), unix_char))
        return true;
    // A relative path such as "src/lang". Nothing has to follow the slash, so "src/" fits too. A
    // slash in front belongs to the form above, and a leading "$" rules this one out.
    const std::size_t slash = s.find(U'/');
    if (slash != std::u32string_view::npos && slash > 0 && s[0] != U'$' && all_chars(s.substr(0, slash), unix_char) &&
        all_chars(s.substr(slash + 1), unix_char))
        return true;
    // Rooted at a backslash: spaces and further backslashes may follow, a forward slash may not.
    return s.size() > 1 && s[0] == U'\\' && all_chars(s.substr(1), [](char32_t c) {
               return word_char(c) || c == U' ' || c == U'\\' || (has(c, address_kind::unix_path) && c != U'/');
           });
}

// Empty pieces are kept: "a..b" gives "a", "" and "b". The callers count the pieces and refuse
// empty ones, which is how doubled, leading and closing dots are caught.
std::vector<std::u32string_view> pieces(std::u32string_view s, char32_t separator)
{
    std::vector<std::u32string_view> out;
    std::size_t start = 0;
    for (std::size_t at = s.find(separator); at != std::u32string_view::npos; at = s.find(separator, start)) {
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(s.substr(start));
    return out;
}

// Characters are looked up singly. In "H₂O" the H sets symbol, ₂ is allowed because a symbol came
// before it, and O is a symbol again; "2H₂" fails at the leading 2. At least one subscript digit
// is required, so a plain word in capitals is no formula.
bool is_formula(std::u32string_view s)
{
    if (!std::any_of(s.begin(), s.end(), is_subscript_digit) ||
        !all_chars(s, [](char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || is_subscript_digit(c) || has(c, address_kind::formula); }))
        return false;
    // Turns down a closing bracket that was opened before the span, as in "H₂O)".
    if (!s.empty() && s.back() == U')' && s.find(U'(') == std::u32string_view::npos)
        return false;
    bool symbol = false;
    for (const char32_t c : s) {
        std::string one;
        append_utf8(one, c);
        if (is_chemical_symbol(one))
            symbol = true;
        else if (has(c, address_kind::formula))
            continue;
        else if (!symbol || !(is_ascii_digit(c) || is_subscript_digit(c)))
            return false;
    }
    return symbol;
}

// Subscripts are read by their distance from U+2080: "₂" is U+2082 and gives 2. A character
// without a word gives nothing, and mr_spell_electronic_text then gives up the whole text.
std::optional<std::string> symbol_word(char32_t c)
{
    if (const auto digit = mr_digit(c))
        return std::string(mr_number_word(*digit));
    if (is_subscript_digit(c))
        return std::string(mr_number_word(static_cast<unsigned>(c - 0x2080)));
    std::string one;
    append_utf8(one, c);
    if (const auto word = mr_electronic_symbols().find(one))
        return std::string(*word);
    return std::nullopt;
}

// Whether a stage can fit the text at all, tested on its bytes before any
// character is read: a dotted name is tested at every span end.
bool may_be_electronic(std::string_view text)
{
    // The bytes E2 82 open the UTF-8 form of U+2080 to U+20BF, which takes in the subscript digits
    // a formula needs. Passing promises no match, but failing is final, so a form added to
    // mr_tag_electronic has to get through here as well.
    if (text.find_first_of("@/\\") != std::string_view::npos || text.find("\xE2\x82") != std::string_view::npos ||
        text.starts_with("www."))
        return true;
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string_view last = text.substr(dot + 1);
    if (last.ends_with('/'))
        last.remove_suffix(1);
    // Digits and dots alone are read only as a dotted quad, at most 15 long.
    return is_top_level_domain(last) || is_file_extension(last) ||
           (text.size() <= 15 && text.find_first_not_of("0123456789.") == std::string_view::npos);
}

// The length in bytes of the longest of the rows.
std::size_t longest_of(const std::vector<std::string>& rows)
{
    std::size_t longest = 0;
    for (const std::string& row : rows)
        longest = std::max(longest, row.size());
    return longest;
}

} // namespace

// Call it once per character, in order, with text as the span so far, already ending in c. After
// the first character a form that is ruled out stays out, since each new flag is combined with its
// old value.
void MrElectronicWalk::add(std::string_view text, char32_t c)
{
    const std::size_t i = count_++;
    const std::uint8_t bits = address_symbol_kinds(c);
    const bool word = word_char(c);
    const bool unix_char = word || (bits & address_kind::unix_path) != 0;
    const auto& prefixes = url_prefixes();
    // Bit p stands for prefix p; a prefix past the bits stays the reader's.
    const bool untracked_prefixes = prefixes.size() > 32;
    if (i == 0)
        prefixes_ = untracked_prefixes ? ~0u : (1u << prefixes.size()) - 1;
    for (std::size_t p = 0; prefixes_ != 0 && p < prefixes.size() && p < 32; ++p) {
        const std::string& written = prefixes[p].written;
        const bool alive = text.size() <= written.size()
                               ? std::string_view(written).starts_with(text)
                               : text.starts_with(written) && (word || (bits & address_kind::url) != 0);
        if (!alive)
            prefixes_ &= ~(1u << p);
    }
    // A name before the first "@", a domain after it; a second "@" or one
    // first is no address.
    if (c == U'@') {
        email_ = email_ && !at_sign_ && i > 0;
        at_sign_ = true;
    } else if (at_sign_) {
        email_ = email_ && (is_ascii_letter(c) || is_ascii_digit(c) || c == U'-' || c == U'.');
    } else {
        email_ = email_ && (is_ascii_digit(c) || is_ascii_letter(c) || (bits & address_kind::email) != 0);
    }
    // Labels of letters, digits and "-" apart by single dots, and at most a
    // "/" at the very end.
    host_ = host_ && !host_slash_ && (is_ascii_letter(c) || is_ascii_digit(c) || c == U'-' || c == U'.' || c == U'/') &&
            !(c == U'.' && (i == 0 || last_dot_)) && !(c == U'/' && (i == 0 || last_dot_));
    // Kept for the next character, since nothing may follow the slash: "a.com/" still fits a host
    // name, "a.com/x" does not.
    host_slash_ = c == U'/';
    // One dot after a name of letters, digits, "_" and "-", then the extension.
    if (c == U'.') {
        // A leading dot or a second one rules the file name out. What comes after the dot is not
        // tested here; propose looks the extension up.
        file_ = file_ && !file_dot_ && i > 0;
        file_dot_ = true;
    } else if (!file_dot_) {
        file_ = file_ && (is_ascii_letter(c) || is_ascii_digit(c) || c == U'_' || c == U'-');
    }
    last_dot_ = c == U'.';
    // The byte just past the dot, where the last label or extension begins. It moves on with each
    // dot, so host and file names can share it.
    if (last_dot_)
        label_start_ = text.size();
    // Tells propose that the domain is still empty.
    last_at_ = c == U'@';
    quad_ = quad_ && count_ <= 15 && (is_ascii_digit(c) || c == U'.');
    formula_ = formula_ && (is_ascii_letter(c) || is_ascii_digit(c) || is_subscript_digit(c) || (bits & address_kind::formula) != 0);
    others_ = prefixes_ != 0 || untracked_prefixes || email_ || host_ || file_ || quad_ || formula_;
    // Web addresses, dotted quads and formulas are left to the reader.
    undecided_ = prefixes_ != 0 || untracked_prefixes || quad_ || formula_;

    // From here on the flags repeat is_path one character at a time. Least lengths and the
    // presence of a slash are left for propose to check.
    if (i == 0)
        windows_ = is_ascii_letter(c);
    else if (i == 1)
        windows_ = windows_ && c == U':';
    else if (i == 2)
        windows_ = windows_ && c == U'\\';
    else
        windows_ = windows_ && (word || c == U' ' || (bits & address_kind::windows_path) != 0);
    rooted_ = rooted_ && (i == 0 ? c == U'/' : unix_char);
    // A slash at position 0 ends this form, which matches the reader's demand that the first slash
    // come later. Whether there is a slash at all is kept in slash_seen_.
    split_ = split_ && unix_char && !(i == 0 && (c == U'$' || c == U'/'));
    slash_seen_ = slash_seen_ || c == U'/';
    backslashed_ = backslashed_ && (i == 0 ? c == U'\\'
                                           : word || c == U' ' || c == U'\\' ||
                                                 ((bits & address_kind::unix_path) != 0 && c != U'/'));
}

// text must be the span last given to add, because the flags and label_start_ describe that one.
void MrElectronicWalk::propose(std::string_view text, std::uint32_t end, Candidates& out) const
{
    // Past this point prefixes_, quad_ and formula_ are all off, so the reader's stages for them
    // would push nothing and have no counterpart below.
    if (mr_wants_text() || undecided_) {
        mr_tag_electronic(text, end, out);
        return;
    }
    // The rest is decided from the characters seen, in the reader's order.
    if (email_ && at_sign_ && !last_at_)
        push_electronic(out, end, electronic_weight, std::string());
    // The counts are the lengths is_path asks for, so a bare root or drive is no path. However
    // many of the four hold, one candidate is pushed, as in the reader.
    const bool path = (windows_ && count_ >= 4) || (rooted_ && count_ >= 2) || (split_ && slash_seen_) ||
                      (backslashed_ && count_ > 1);
    if (path)
        push_electronic(out, end, electronic_weight, std::string());
    // The last label or extension, unless longer than any there is.
    const auto last_piece = [&](std::size_t longest) {
        // Sizes are in bytes. A piece longer than the longest table entry cannot be in the table,
        // so the lookup is skipped.
        std::string_view piece = text.substr(label_start_);
        return piece.size() <= longest ? std::optional<std::string_view>(piece) : std::nullopt;
    };
    // A label_start_ above 0 means a dot was seen, so there are at least two labels. A dot at the
    // very end would leave the last label empty.
    if (host_ && label_start_ > 0 && !last_dot_) {
        static const std::size_t longest_domain = longest_of(top_level_domains());
        // The extra byte leaves room for a closing slash: if the longest domain had six bytes, a
        // piece of seven could still be that domain and "/".
        std::optional<std::string_view> label = last_piece(longest_domain + 1);
        if (label && label->ends_with('/'))
            label->remove_suffix(1);
        if (label && !label->empty() && is_top_level_domain(*label))
            push_electronic(out, end, domain_weight, std::string());
    }
    static const std::size_t longest_extension = longest_of(file_extensions());
    if (file_ && file_dot_)
        if (const auto extension = last_piece(longest_extension); extension && is_file_extension(*extension))
            push_electronic(out, end, domain_weight, std::string());
}

// The stages do not exclude one another. A name whose ending is both a top-level domain and a file
// extension passes two of them and gives two candidates.
void mr_tag_electronic(std::string_view text, std::uint32_t end, Candidates& out)
{
    if (!may_be_electronic(text))
        return;
    const std::u32string chars = code_point_string(text);
    const std::u32string_view s = chars;
    const bool wants = mr_wants_text();
    // The first "@" divides the address. The characters allowed in the domain leave "@" out, so a
    // second one fails the test.
    const std::size_t at_sign = s.find(U'@');
    if (at_sign != std::u32string_view::npos && at_sign > 0 && at_sign + 1 < s.size() &&
        all_chars(s.substr(0, at_sign), [](char32_t c) { return is_ascii_digit(c) || is_ascii_letter(c) || has(c, address_kind::email); }) &&
        all_chars(s.substr(at_sign + 1), [](char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == U'-' || c == U'.'; })) {
        // at_sign counts characters while text is cut in bytes, so the position is looked up
        // again.
        const std::size_t byte = text.find('@');
        push_electronic(out, end, electronic_weight,
                        wants ? field_text("username", text.substr(0, byte)) + ' ' + field_text("domain", text.substr(byte + 1))
                              : std::string());
    }
    const std::int64_t first_prefix_weight = electronic_weight;
    for (const UrlPrefix& prefix : url_prefixes()) {
        // A prefix with nothing after it is no address. Where one prefix begins with another, both
        // can match, and each pushes a candidate with its own weight.
        if (!text.starts_with(prefix.written) || text.size() == prefix.written.size())
            continue;
        const std::u32string rest = code_point_string(text.substr(prefix.written.size()));
        if (!all_chars(rest, [](char32_t c) { return word_char(c) || has(c, address_kind::url); }))
            continue;
        push_electronic(out, end, first_prefix_weight + prefix.weight_over_first,
                        wants ? field_text("protocol", prefix.protocol_key) + ' ' +
                                    field_text("domain", text.substr(prefix.written.size()))
                              : std::string());
    }
    if (is_path(s))
        push_electronic(out, end, electronic_weight, wants ? field_text("path", text) : std::string());
    const auto quad = pieces(s, U'.');
    if (quad.size() == 4 && std::all_of(quad.begin(), quad.end(), [](std::u32string_view p) {
            return !p.empty() && p.size() <= 3 && all_chars(p, is_ascii_digit);
        }))
        push_electronic(out, end, electronic_weight, wants ? field_text("domain", text) : std::string());
    // One closing slash is set aside for the test but stays in the field, which holds the whole
    // text.
    const std::u32string_view host = !s.empty() && s.back() == U'/' ? s.substr(0, s.size() - 1) : s;
    const auto labels = pieces(host, U'.');
    if (labels.size() >= 2 &&
        std::all_of(labels.begin(), labels.end(), [](std::u32string_view p) {
            return !p.empty() && all_chars(p, [](char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == U'-'; });
        }) &&
        is_top_level_domain(to_utf8(labels.back())))
        push_electronic(out, end, domain_weight, wants ? field_text("domain", text) : std::string());
    // The cut is at the last dot and the name before it may hold none, so "notes.txt" fits and
    // "notes.old.txt" does not.
    const std::size_t dot = s.rfind(U'.');
    if (dot != std::u32string_view::npos && dot > 0 &&
        all_chars(s.substr(0, dot), [](char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == U'_' || c == U'-'; }) &&
        is_file_extension(to_utf8(s.substr(dot + 1))))
        push_electronic(out, end, domain_weight, wants ? field_text("domain", text) : std::string());
    if (is_formula(s))
        push_electronic(out, end, formula_weight, wants ? field_text("fragment_id", text) : std::string());
}

// Latin letters gather in run, case kept, until another character comes: "abc1" becomes "abc" and
// the word for 1. With name_letters set, letters are named one by one instead. An empty text gives
// an empty string, which differs from the nothing returned when a character has no word.
std::optional<std::string> mr_spell_electronic_text(std::string_view text, bool name_letters)
{
    std::string out;
    std::string run;
    const auto add = [&](std::string_view word) {
        if (!out.empty())
            out += ' ';
        out += word;
    };
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        if (!name_letters && is_ascii_letter(c)) {
            run += static_cast<char>(c);
            continue;
        }
        if (!run.empty()) {
            add(run);
            run.clear();
        }
        if (name_letters && is_ascii_letter(c)) {
            // Names are looked up by small letter, and the result is used directly, so the table
            // must hold a to z.
            const char lower = static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
            add(*mr_letter_names().find(std::string_view(&lower, 1)));
            continue;
        }
        const auto word = symbol_word(c);
        if (!word)
            return std::nullopt;
        add(*word);
    }
    // A run is flushed when a different character follows, so letters that end the text are still
    // waiting here.
    if (!run.empty())
        add(run);
    return out;
}

// Takes the shapes the reader writes: path, domain or fragment_id alone, or protocol or username
// followed by domain. Other keys, another order or an extra field give nothing.
std::optional<std::string> mr_verbalize_electronic(const FieldList& fields)
{
    const auto value = [&](std::size_t i, std::string_view key) -> std::optional<std::string_view> {
        if (i >= fields.size() || fields[i].key != key)
            return std::nullopt;
        return field_string_value(fields[i]);
    };
    if (fields.empty())
        return std::nullopt;
    const std::string& key = fields[0].key;
    if ((key == "path" || key == "domain" || key == "fragment_id") && fields.size() == 1) {
        // An empty value is spoken as an empty string rather than refused.
        if (fields[0].kind == TokenField::Kind::empty)
            return std::string();
        const auto text = value(0, key);
        if (!text || text->find('"') != std::string_view::npos)
            return std::nullopt;
        // The reader writes fragment_id for formulas, the one form whose letters are named: "H₂O"
        // becomes the name of h, the word for 2 and the name of o.
        return mr_spell_electronic_text(*text, key == "fragment_id");
    }
    if ((key != "protocol" && key != "username") || fields.size() != 2)
        return std::nullopt;
    const auto first = value(0, key);
    const auto domain = value(1, "domain");
    if (!first || !domain || first->find('"') != std::string_view::npos || domain->find('"') != std::string_view::npos)
        return std::nullopt;
    const auto spoken_domain = mr_spell_electronic_text(*domain, false);
    if (!spoken_domain)
        return std::nullopt;
    if (key == "protocol") {
        // The value is a key the reader took from the prefix, not text to spell. A key without an
        // entry refuses the whole token.
        const auto protocol = mr_protocol_words().find(*first);
        if (!protocol)
            return std::nullopt;
        return std::string(*protocol) + ' ' + *spoken_domain;
    }
    const auto user = mr_spell_electronic_text(*first, false);
    if (!user)
        return std::nullopt;
    // The "@" was lost when the address was cut into two fields, so its word is put back between
    // them.
    return *user + " ॲट " + *spoken_domain;
}

} // namespace tavro::normaliser::mr
