// Electronic addresses: e-mail addresses and web addresses spelled the
// Russian way (Latin letters by their Russian names, "@" as "собака", "."
// as "точка", known words as words), choosing the cheapest split of a mail
// domain into name and ending.

#include "lang/common/code_points.h"
#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/number.h"
#include "lang/ru/tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::ru {
namespace {

constexpr std::int64_t electronic_base = 1100000;
constexpr std::int64_t letter_cost = 1100000;
constexpr std::int64_t digit_cost = 1090000;
constexpr std::int64_t known_cost = 1090000;
constexpr std::int64_t spelled_cost = 1100000;
constexpr std::int64_t known_segment_cost = -100000;
constexpr std::int64_t spelled_segment_cost = 10000;
constexpr std::int64_t bare_domain_cost = 500000;

struct Reading {
    std::int64_t weight = 0;
};

bool named_letter(char c)
{
    return is_ascii_letter(static_cast<unsigned char>(c)) && ru_first_letter_name(static_cast<unsigned char>(c));
}

bool letter_or_digit(char c)
{
    return is_ascii_letter(static_cast<unsigned char>(c)) || is_ascii_digit(static_cast<unsigned char>(c));
}

std::string char_name(char32_t c)
{
    if (const auto name = ru_first_letter_name(c); name && !(c >= U'A' && c <= U'Z'))
        return std::string(*name);
    return ru_cardinal_words(c % 16, false, false);
}

bool spellable(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        if (!(c == U' ' || is_cyrillic(c) || (is_ascii_letter(c) && ru_first_letter_name(c))))
            return false;
        at += length;
    }
    return true;
}

void spell_latin(std::string_view text, std::string& out)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        if (is_ascii_letter(c)) {
            if (const auto name = ru_first_letter_name(c))
                out += *name;
        } else {
            out += text.substr(at, length);
        }
        at += length;
    }
}

const TsvRow* symbol_row(char c)
{
    for (const TsvRow& row : ru_symbol_names())
        if (row.size() >= 2 && row[0].size() == 1 && row[0][0] == c)
            return &row;
    return nullptr;
}

const TsvRow* known_row(const Rows& rows, std::string_view written)
{
    for (const TsvRow& row : rows)
        if (!row.empty() && row[0] == written && spellable(ru_row_spoken(row)))
            return &row;
    return nullptr;
}

// A spelled name: two or more letters and digits, or letters and digits,
// one run of "-" and ".", letters and digits.
bool spelled_name(std::string_view name)
{
    for (char c : name)
        if (is_ascii_letter(static_cast<unsigned char>(c)) && !named_letter(c))
            return false;
    std::size_t at = 0;
    while (at < name.size() && letter_or_digit(name[at]))
        ++at;
    if (at == name.size())
        return name.size() >= 2;
    if (at == 0)
        return false;
    while (at < name.size() && (name[at] == '-' || name[at] == '.'))
        ++at;
    const std::size_t tail = at;
    while (at < name.size() && letter_or_digit(name[at]))
        ++at;
    return at == name.size() && at > tail;
}

bool named_letters(std::string_view text)
{
    for (char c : text)
        if (!named_letter(c))
            return false;
    return true;
}

// A spelled ending: a "." not last, letters before its first "." (or
// none) and letters only after it.
bool spelled_ending(std::string_view rest)
{
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot + 1 == rest.size())
        return false;
    return named_letters(rest.substr(0, dot)) && named_letters(rest.substr(dot + 1));
}

void spell_chars(std::string_view text, std::string& out)
{
    for (char c : text) {
        if (is_ascii_letter(static_cast<unsigned char>(c)))
            out += *ru_first_letter_name(static_cast<unsigned char>(c));
        else if (is_ascii_digit(static_cast<unsigned char>(c)))
            out += char_name(static_cast<unsigned char>(c));
        else if (const TsvRow* row = symbol_row(c))
            spell_latin(ru_row_spoken(*row), out);
        out += ' ';
    }
}

std::optional<Reading> read_email(std::string_view text, std::string* out)
{
    const std::size_t at_sign = text.find('@');
    if (at_sign == std::string_view::npos || at_sign == 0 || !is_ascii_letter(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    const std::string_view user = text.substr(0, at_sign);
    const std::string_view domain = text.substr(at_sign + 1);
    std::int64_t weight = 0;
    bool after_symbol = false;
    for (std::size_t at = 0; at < user.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(user, at, length);
        at += length;
        if (is_ascii_letter(c)) {
            if (!ru_first_letter_name(c))
                return std::nullopt;
            weight += letter_cost;
            after_symbol = false;
        } else if (is_ascii_digit(c)) {
            weight += digit_cost;
            after_symbol = false;
        } else {
            const TsvRow* row = c < 0x80 ? symbol_row(static_cast<char>(c)) : nullptr;
            if (row == nullptr || !spellable(ru_row_spoken(*row)))
                return std::nullopt;
            if (!after_symbol)
                weight += digit_cost;
            after_symbol = true;
        }
    }
    if (domain.size() < 2 || !is_ascii_letter(static_cast<unsigned char>(domain[0])) || !letter_or_digit(text.back()))
        return std::nullopt;
    for (char c : domain)
        if (!(letter_or_digit(c) || c == '-' || c == '.'))
            return std::nullopt;
    struct Split {
        std::size_t k;
        const TsvRow* name_word;
        const TsvRow* ending;
        std::int64_t weight;
    };
    std::optional<Split> best;
    for (std::size_t k = 1; k < domain.size(); ++k) {
        const std::string_view name = domain.substr(0, k);
        const std::string_view rest = domain.substr(k);
        const TsvRow* name_word = known_row(ru_email_domain_words(), name);
        const bool name_spelled = spelled_name(name);
        const TsvRow* ending = rest.starts_with('.') ? known_row(ru_top_level_domains(), rest.substr(1)) : nullptr;
        const bool ending_spelled = spelled_ending(rest);
        for (const bool known_name : {true, false}) {
            if (known_name ? name_word == nullptr : !name_spelled)
                continue;
            for (const bool known_ending : {true, false}) {
                if (known_ending ? ending == nullptr : !ending_spelled)
                    continue;
                const std::int64_t total = weight + (known_name ? known_cost : spelled_cost) + (known_ending ? known_cost : spelled_cost);
                if (!best || total < best->weight)
                    best = Split{k, known_name ? name_word : nullptr, known_ending ? ending : nullptr, total};
            }
        }
    }
    if (!best)
        return std::nullopt;
    if (out != nullptr) {
        spell_chars(user, *out);
        *out += "собака ";
        const std::string_view name = domain.substr(0, best->k);
        const std::string_view rest = domain.substr(best->k);
        if (best->name_word != nullptr) {
            spell_latin(ru_row_spoken(*best->name_word), *out);
            *out += ' ';
        } else {
            spell_chars(name, *out);
        }
        if (best->ending != nullptr) {
            *out += "точка ";
            spell_latin(ru_row_spoken(*best->ending), *out);
        } else {
            const std::size_t dot = rest.find('.');
            for (char c : rest.substr(0, dot))
                *out += std::string(*ru_first_letter_name(static_cast<unsigned char>(c))) + ' ';
            *out += "точка";
            for (char c : rest.substr(dot + 1))
                *out += ' ' + std::string(*ru_first_letter_name(static_cast<unsigned char>(c)));
        }
        while (out->ends_with(' '))
            out->pop_back();
    }
    return Reading{best->weight};
}

const TsvRow* url_separator(char32_t c)
{
    for (const TsvRow& row : ru_url_separators())
        if (row.size() >= 2 && first_code_point(row[0]) == c)
            return &row;
    return nullptr;
}

// A piece of a web address read as a word: a mail domain's or a top-level
// domain's.
const TsvRow* known_piece(std::string_view piece)
{
    const TsvRow* known = ru_find_row(ru_email_domain_words(), piece);
    return known != nullptr ? known : ru_find_row(ru_top_level_domains(), piece);
}

// A character of a web address's piece spelled out.
bool spelled_piece_char(char32_t c)
{
    return is_cyrillic(c) || is_ascii_digit(c) || (is_ascii_letter(c) && ru_first_letter_name(c));
}

std::optional<Reading> read_url_body(std::string_view text, std::string* out)
{
    std::int64_t weight = 0;
    bool written = false;
    std::string spoken;
    const auto segment = [&](std::string_view piece) {
        if (piece.empty())
            return true;
        if (written)
            spoken += ' ';
        written = true;
        if (const TsvRow* known = known_piece(piece)) {
            spoken += ru_row_spoken(*known);
            weight += known_segment_cost;
            return true;
        }
        bool first = true;
        for (std::size_t at = 0; at < piece.size();) {
            std::size_t length = 0;
            const char32_t c = decode_at(piece, at, length);
            at += length;
            if (!spelled_piece_char(c))
                return false;
            if (!first)
                spoken += ' ';
            first = false;
            if (is_cyrillic(c))
                append_utf8(spoken, c);
            else if (is_ascii_digit(c))
                spoken += char_name(c);
            else
                spoken += *ru_first_letter_name(c);
        }
        weight += spelled_segment_cost;
        return true;
    };
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        if (const TsvRow* separator = url_separator(c)) {
            if (!segment(text.substr(start, at - start)) || !written)
                return std::nullopt;
            spoken += ' ' + (*separator)[1];
            start = at + length;
        }
        at += length;
    }
    if (!segment(text.substr(start)) || !written)
        return std::nullopt;
    if (out != nullptr)
        *out += spoken;
    return Reading{weight};
}

// A bare domain's host: one label and one of the bare domain endings.
bool bare_host(std::string_view host)
{
    const std::size_t dot = host.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    for (char c : host.substr(0, dot))
        if (!(letter_or_digit(c) || c == '-'))
            return false;
    return ru_find_row(ru_bare_domain_endings(), host.substr(dot + 1)) != nullptr;
}

// A byte of a bare domain's path, from its first "/" or "?" on.
bool path_byte(char c)
{
    return letter_or_digit(c) || std::string_view("#%&-./:=?_~").find(c) != std::string_view::npos;
}

bool bare_domain(std::string_view text)
{
    const std::size_t path = std::min(text.find_first_of("/?"), text.size());
    const std::string_view path_text = text.substr(path);
    return bare_host(text.substr(0, path)) && std::all_of(path_text.begin(), path_text.end(), path_byte);
}

constexpr std::string_view www = "www.";
constexpr std::string_view https = "https://";
constexpr std::string_view http = "http://";

std::optional<Reading> read_url(std::string_view text, std::string* out)
{
    constexpr std::string_view www_words = "дабл ю дабл ю дабл ю точка ";
    for (const auto& [scheme, words] : {std::pair<std::string_view, std::string_view>{https, "эйч ти ти пи эс двоеточие слэш слэш "},
                                        {http, "эйч ти ти пи двоеточие слэш слэш "}}) {
        if (!text.starts_with(scheme))
            continue;
        const std::string_view rest = text.substr(scheme.size());
        const auto first = read_url_body(rest, nullptr);
        const auto second = rest.starts_with(www) ? read_url_body(rest.substr(www.size()), nullptr) : std::nullopt;
        const bool use_second = second && (!first || second->weight < first->weight);
        if (!use_second && !first)
            return std::nullopt;
        if (out != nullptr) {
            *out += words;
            if (use_second)
                *out += www_words;
            read_url_body(use_second ? rest.substr(www.size()) : rest, out);
        }
        return use_second ? second : first;
    }
    if (text.starts_with(www)) {
        std::string body;
        const auto reading = read_url_body(text.substr(www.size()), out != nullptr ? &body : nullptr);
        if (reading && out != nullptr)
            *out += std::string(www_words) + body;
        return reading;
    }
    if (!bare_domain(text))
        return std::nullopt;
    auto reading = read_url_body(text, out);
    if (reading)
        reading->weight += bare_domain_cost;
    return reading;
}

std::optional<Reading> read_address(std::string_view text, std::string* out)
{
    return text.find('@') != std::string_view::npos ? read_email(text, out) : read_url(text, out);
}

std::size_t longest_bare_domain_ending()
{
    std::size_t longest = 0;
    for (const TsvRow& row : ru_bare_domain_endings())
        if (!row.empty())
            longest = std::max(longest, row.front().size());
    return longest;
}

std::size_t longest_known_piece()
{
    std::size_t longest = 0;
    for (const auto* rows : {&ru_email_domain_words(), &ru_top_level_domains()})
        for (const TsvRow& row : *rows)
            if (!row.empty())
                longest = std::max(longest, row.front().size());
    return longest;
}

void emit_address(std::string_view span, std::size_t end, std::int64_t weight, ReadingSink& sink)
{
    sink.emit(end, electronic_base + weight, 0, [&] {
        std::string spoken;
        read_address(span, &spoken);
        return "electronic { username: \"" + spoken + "\" }";
    });
}

} // namespace

void WebAddressRun::Body::add(char32_t c, std::string_view text)
{
    if (url_separator(c) == nullptr) {
        piece_spelled = piece_spelled && spelled_piece_char(c);
        return;
    }
    const std::size_t piece_end = text.size() - utf8_length(c);
    ok = ok && end_piece(text.substr(piece_from, piece_end - piece_from));
    piece_from = text.size();
    piece_spelled = true;
}

bool WebAddressRun::Body::end_piece(std::string_view piece)
{
    if (piece.empty())
        return written;
    written = true;
    static const std::size_t longest_known = longest_known_piece();
    if (piece.size() <= longest_known && known_piece(piece) != nullptr) {
        weight += known_segment_cost;
        return true;
    }
    weight += spelled_segment_cost;
    return piece_spelled;
}

std::int64_t WebAddressRun::Body::weight_of(std::string_view text) const
{
    Body last = *this;
    return last.ok && last.end_piece(text.substr(piece_from)) ? last.weight : unread;
}

void WebAddressRun::add(char32_t c, std::string_view text)
{
    for (std::optional<Body>* body : {&first_, &second_})
        if (*body)
            (*body)->add(c, text);
    whole_.add(c, text);
    if (bare_ == Bare::yes) {
        path_bytes_ = path_bytes_ && c < 0x80 && path_byte(static_cast<char>(c));
    } else if (bare_ == Bare::unknown && (c == U'/' || c == U'?')) {
        bare_ = bare_host(text.substr(0, text.size() - 1)) ? Bare::yes : Bare::no;
    }
    const auto starts = [&](std::size_t from, std::string_view lead) {
        return text.size() == from + lead.size() && text.substr(from).starts_with(lead);
    };
    for (std::string_view scheme : {https, http})
        if (starts(0, scheme)) {
            scheme_ = scheme.size();
            first_ = Body{text.size()};
        }
    if (scheme_ == 0 && starts(0, www))
        first_ = Body{text.size()};
    if (scheme_ != 0 && starts(scheme_, www))
        second_ = Body{text.size()};
}

void WebAddressRun::readings(std::string_view span, std::size_t end, ReadingSink& sink) const
{
    if (!first_) {
        const std::int64_t weight = path_bytes_ ? whole_.weight_of(span) : Body::unread;
        if (weight != Body::unread)
            emit_address(span, end, weight + bare_domain_cost, sink);
        return;
    }
    // The body after "www." too, where it is lighter, as the reader reads it.
    std::int64_t weight = first_->weight_of(span);
    if (second_)
        weight = std::min(weight, second_->weight_of(span));
    if (weight != Body::unread)
        emit_address(span, end, weight, sink);
}

void AddressRun::add(char32_t c, std::size_t bytes_before)
{
    if (c == U'.' && first_point == std::string_view::npos)
        first_point = bytes_before;
    at = at || c == U'@';
    at_or_path = at_or_path || at || c == U'/' || c == U'?';
}

bool ru_electronic_may_read(std::string_view span, const AddressRun& run)
{
    // Without "@" a span is a web address, led by its scheme or "www.", or
    // a bare domain: its host, all of it without "/" and "?", one label and
    // one of the bare domain endings after its first full stop.
    static const std::size_t longest_ending = longest_bare_domain_ending();
    if (run.at_or_path || span.starts_with(https) || span.starts_with(http) || span.starts_with(www))
        return true;
    return run.first_point != std::string_view::npos && span.size() - run.first_point - 1 <= longest_ending;
}

void ru_electronic_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    if (const auto reading = read_address(span, nullptr))
        emit_address(span, end, reading->weight, sink);
}

} // namespace tavro::normaliser::ru
