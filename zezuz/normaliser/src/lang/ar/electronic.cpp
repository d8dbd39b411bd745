#include "lang/ar/electronic.h"

#include "built_once.h"
#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tavro::normaliser::ar {
namespace {

constexpr std::int64_t electronic_weight = 1'110'000;
// No mail box name is longer (the local part of an address) and no host
// name is longer: the walks stop there, so a long dotted run stays linear.
constexpr std::size_t longest_user_name = 64;
constexpr std::size_t longest_host = 253;
constexpr std::size_t most_port_digits = 5;
constexpr std::u32string_view localhost = U"localhost";
constexpr std::string_view suffix_followers = "#/:?";

enum class AddressKind : std::int32_t { protocol = 0, mail = 1, listed_suffix = 2, ipv4 = 3 };

bool is_label_char(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == U'-' || c == U'_'; }

bool is_symbol(char32_t c) { return c < 128 && ar_electronic_symbol_set()[c]; }

bool is_path_char(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c) || c == U'.' || c == U'/' || (is_symbol(c) && c != U'@');
}

bool is_user_name_char(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || is_symbol(c); }

struct Protocol {
    const WordTableEntry* entry;
    CodePoints written;
};

// The protocol rows, longest written form first.
const std::vector<Protocol>& protocol_list()
{
    static const BuiltOnce<std::vector<Protocol>> list([] {
        std::vector<Protocol> protocols;
        for (const WordTableEntry& entry : ar_protocol_table().entries)
            protocols.push_back({&entry, to_code_points(entry.written)});
        std::stable_sort(protocols.begin(), protocols.end(), [](const Protocol& a, const Protocol& b) {
            return a.entry->written.size() > b.entry->written.size();
        });
        return protocols;
    });
    return list.get();
}

// The characters of the listed suffixes (all ASCII) by place, up to the
// length of the shortest: a cheap test that no suffix begins at a position.
struct SuffixGate {
    std::vector<std::array<bool, 128>> chars_at;

    bool may_begin(std::span<const char32_t> text, std::size_t p) const
    {
        for (std::size_t i = 0; i < chars_at.size(); ++i)
            if (p + i >= text.size() || text[p + i] >= 128 || !chars_at[i][text[p + i]])
                return false;
        return true;
    }
};

const SuffixGate& suffix_gate()
{
    static const BuiltOnce<SuffixGate> gate([] {
        const auto& entries = ar_domain_suffix_table().entries;
        std::size_t shortest = entries.front().written.size();
        for (const WordTableEntry& entry : entries)
            shortest = std::min(shortest, entry.written.size());
        SuffixGate built{std::vector<std::array<bool, 128>>(shortest)};
        for (const WordTableEntry& entry : entries)
            for (std::size_t i = 0; i < shortest; ++i)
                if (const auto c = static_cast<unsigned char>(entry.written[i]); c < 128)
                    built.chars_at[i][c] = true;
        return built;
    });
    return gate.get();
}

// Where a reading was found, for the token that writes it.
struct AddressOrigin {
    const WordTableEntry* protocol = nullptr;
    std::size_t host = 0;
    std::size_t at = 0;
};

// Runs the four walks from a start in order; every reading goes to the
// visitor, which stops the walks by returning true.
template <typename Visit>
class AddressWalks {
public:
    AddressWalks(std::span<const char32_t> chars, Visit& visit) : chars_(chars), visit_(visit) {}

    bool run(std::size_t start)
    {
        return protocols(start) || mail(start) || listed_suffix(start) || ipv4(start, AddressKind::ipv4);
    }

private:
    bool push(std::size_t end, AddressKind kind) { return visit_(end, kind, origin_); }

    bool path(std::size_t p, AddressKind kind)
    {
        if (p >= chars_.size() || chars_[p] != U'/')
            return false;
        for (std::size_t q = p + 1; q <= chars_.size() && is_path_char(chars_[q - 1]); ++q)
            if (push(q, kind))
                return true;
        return false;
    }

    bool port(std::size_t p, AddressKind kind)
    {
        if (p >= chars_.size() || chars_[p] != U':')
            return false;
        const std::size_t last = std::min(chars_.size(), p + 1 + most_port_digits);
        for (std::size_t q = p + 2; q <= last && is_ascii_digit(chars_[q - 1]); ++q)
            if (push(q, kind) || path(q, kind))
                return true;
        return false;
    }

    bool tail(std::size_t p, AddressKind kind) { return push(p, kind) || path(p, kind) || port(p, kind); }

    // Labels joined by single dots; a reading after each character of a
    // last label of two or more letters.
    bool host(std::size_t h, AddressKind kind)
    {
        bool dotted = false;
        bool letters_only = true;
        std::size_t since_dot = 0;
        for (std::size_t i = h; i < chars_.size() && i - h < longest_host; ++i) {
            const char32_t c = chars_[i];
            if (c == U'.' && since_dot > 0) {
                dotted = true;
                letters_only = true;
                since_dot = 0;
                continue;
            }
            if (!is_label_char(c))
                return false;
            ++since_dot;
            letters_only = letters_only && is_ascii_letter(c);
            if (dotted && letters_only && since_dot >= 2) {
                const bool stop = kind == AddressKind::protocol ? tail(i + 1, kind) : push(i + 1, kind);
                if (stop)
                    return true;
            }
        }
        return false;
    }

    bool ipv4(std::size_t s, AddressKind kind)
    {
        std::size_t dots = 0;
        std::size_t group = 0;
        for (std::size_t i = s; i < chars_.size(); ++i) {
            const char32_t c = chars_[i];
            if (is_ascii_digit(c) && group < 3) {
                ++group;
                if (dots == 3 && tail(i + 1, kind))
                    return true;
            } else if (c == U'.' && group > 0 && dots < 3) {
                ++dots;
                group = 0;
            } else {
                return false;
            }
        }
        return false;
    }

    bool protocols(std::size_t start)
    {
        for (const Protocol& protocol : protocol_list()) {
            if (!holds_at(chars_, start, std::u32string_view(protocol.written.data(), protocol.written.size())))
                continue;
            const std::size_t h = start + protocol.written.size();
            origin_ = {protocol.entry, h, 0};
            if (host(h, AddressKind::protocol) || ipv4(h, AddressKind::protocol) ||
                (holds_at(chars_, h, localhost) && tail(h + localhost.size(), AddressKind::protocol)))
                return true;
        }
        origin_ = {};
        return false;
    }

    bool mail(std::size_t start)
    {
        if (chars_[start] == U'@')
            return false;
        for (std::size_t i = start; i < chars_.size() && i - start < longest_user_name && is_user_name_char(chars_[i]);
             ++i) {
            if (i + 1 < chars_.size() && chars_[i + 1] == U'@') {
                origin_.at = i + 1;
                return i + 2 < chars_.size() && host(i + 2, AddressKind::mail);
            }
        }
        return false;
    }

    bool listed_suffix(std::size_t start)
    {
        std::size_t since_dot = 0;
        for (std::size_t m = start; m < chars_.size() && m - start < longest_host; ++m) {
            const char32_t c = chars_[m];
            if (c == U'.' && since_dot > 0) {
                since_dot = 0;
                continue;
            }
            if (!is_label_char(c))
                return false;
            ++since_dot;
            if (!suffix_gate().may_begin(chars_, m + 1))
                continue;
            PrefixWalk walk = word_table_prefix_walk(ar_domain_suffix_table(), chars_, m + 1);
            while (const auto match = word_table_prefix_next(walk))
                if (tail(m + 1 + match->consumed, AddressKind::listed_suffix))
                    return true;
        }
        return false;
    }

    std::span<const char32_t> chars_;
    Visit& visit_;
    AddressOrigin origin_;
};

template <typename Visit>
bool walk_addresses(std::span<const char32_t> chars, std::size_t start, Visit& visit)
{
    return AddressWalks<Visit>(chars, visit).run(start);
}

std::string written_text(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    return to_utf8(std::u32string_view(chars.data() + from, to - from));
}

void push_spoken(std::string& buffer, std::string_view word)
{
    const auto ends_in_space = [&] { return buffer.empty() || buffer.back() == ' '; };
    if (!ends_in_space())
        buffer.push_back(' ');
    for (const char c : word)
        if (c != ' ' || !ends_in_space())
            buffer.push_back(c);
    if (buffer.empty() || buffer.back() != ' ')
        buffer.push_back(' ');
}

// The listed suffix written at i and ending the host there, if any.
const WordTableEntry* suffix_at(std::string_view text, std::size_t i)
{
    for (const WordTableEntry& entry : ar_domain_suffix_table().entries) {
        if (text.compare(i, entry.written.size(), entry.written) != 0)
            continue;
        const std::size_t after = i + entry.written.size();
        if (after == text.size() || suffix_followers.find(text[after]) != std::string_view::npos)
            return &entry;
    }
    return nullptr;
}

std::optional<std::string_view> spoken_symbol(std::string_view symbol)
{
    WordLookup lookup = word_table_get(ar_electronic_symbol_table(), symbol);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    return std::nullopt;
}

} // namespace

// The punctuation is not read: an address has its own edges.
void ar_electronic_propose(const CharSet&, std::span<const char32_t> chars, std::size_t start,
                           std::vector<SpanCandidate>& out)
{
    // Every walk begins with an ASCII letter, digit or symbol.
    if (start >= chars.size() || !is_user_name_char(chars[start]))
        return;
    auto append = [&out](std::size_t end, AddressKind kind, const AddressOrigin&) {
        out.push_back(
            {std::string(), static_cast<std::uint32_t>(end), electronic_weight, static_cast<std::int32_t>(kind)});
        return false;
    };
    walk_addresses(chars, start, append);
}

void ar_electronic_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const auto kind = static_cast<AddressKind>(candidate.rank);
    AddressOrigin found;
    auto find = [&](std::size_t end, AddressKind k, const AddressOrigin& origin) {
        if (end != candidate.end || k != kind)
            return false;
        found = origin;
        return true;
    };
    if (start >= chars.size() || !walk_addresses(chars, start, find))
        throw std::logic_error("selected electronic graph path");
    std::string text = "electronic { ";
    std::size_t domain_start = start;
    if (kind == AddressKind::protocol) {
        push_quoted_field(text, field_key::protocol, found.protocol->written);
        text += ' ';
        domain_start = found.host;
    } else if (kind == AddressKind::mail) {
        push_quoted_field(text, field_key::username, written_text(chars, start, found.at));
        text += ' ';
        domain_start = found.at + 1;
    }
    push_quoted_field(text, field_key::domain, written_text(chars, domain_start, candidate.end));
    text += " preserve_order: true }";
    candidate.text = std::move(text);
}

const ArModule electronic_module{ar_electronic_propose, ar_electronic_render};

std::optional<std::string> ar_electronic_verbalize(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    std::optional<std::string_view> user_name;
    std::optional<std::string_view> protocol;
    if (!fields.empty() && fields.front().key == field_key::username)
        user_name = next_string_field(cursor, field_key::username);
    else if (!fields.empty() && fields.front().key == field_key::protocol)
        protocol = next_string_field(cursor, field_key::protocol);
    const auto domain = next_string_field(cursor, field_key::domain);
    if (!domain)
        return std::nullopt;
    skip_preserve_order(cursor);
    if (cursor.index != fields.size() || domain->empty())
        return std::nullopt;
    const std::string spelled = ar_electronic_spell(*domain);
    if (user_name) {
        if (user_name->empty())
            return std::nullopt;
        return ar_electronic_spell(*user_name) + " آت " + spelled;
    }
    if (protocol) {
        WordLookup lookup = word_table_get(ar_protocol_table(), *protocol);
        const WordTableEntry* entry = lookup.next();
        if (entry == nullptr)
            return std::nullopt;
        return entry->spoken + " " + spelled;
    }
    return spelled;
}

std::string ar_electronic_spell(std::string_view text)
{
    std::string buffer;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '.') {
            if (const WordTableEntry* suffix = suffix_at(text, i)) {
                push_spoken(buffer, suffix->spoken);
                i += suffix->written.size();
                continue;
            }
        }
        if (c >= '0' && c <= '9') {
            push_spoken(buffer, ar_digit_word(static_cast<unsigned>(c - '0')));
        } else if (const auto spoken = spoken_symbol(text.substr(i, 1));
                   spoken && static_cast<unsigned char>(c) < 0x80) {
            push_spoken(buffer, *spoken);
        } else if (c == ' ') {
            if (!buffer.empty() && buffer.back() != ' ')
                buffer.push_back(' ');
        } else {
            buffer.push_back(c);
        }
        ++i;
    }
    while (!buffer.empty() && buffer.back() == ' ')
        buffer.pop_back();
    return buffer;
}

} // namespace tavro::normaliser::ar
