// Electronic addresses: a web address after "https://", "http://" or
// "www.", an e-mail address, and a bare domain with a known suffix. Every
// candidate of one call takes the next code from 1200 up, in the order the
// scans find them, so a second call at the same position meets the same
// codes again.

#include "lang/common/address_limits.h"
#include "lang/sv/tables.h"
#include "lang/sv/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

// The classes of the characters an address is made of.
enum AddressClass : std::uint8_t {
    letter = 1,
    label_char = 2,   // letters, digits, "-" and "_"
    path_char = 4,    // label characters and the punctuation of a path
    closing_char = 8, // a candidate may end right after one
};

constexpr std::array<std::uint8_t, 128> ascii_address_classes = [] {
    std::array<std::uint8_t, 128> classes{};
    const auto add = [&](std::string_view members, std::uint8_t flags) {
        for (const char c : members)
            classes[static_cast<unsigned char>(c)] |= flags;
    };
    add("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", letter | label_char | path_char | closing_char);
    add("0123456789", label_char | path_char | closing_char);
    add("-_", label_char);
    add("!#$%&'*+,-./:=?^_{}~", path_char);
    add("#%&-/=_", closing_char);
    return classes;
}();

std::uint8_t address_classes(char32_t c)
{
    if (c < ascii_address_classes.size())
        return ascii_address_classes[c];
    return sv_is_swedish_letter(c) ? letter | label_char | path_char | closing_char : 0;
}

bool is_letter(char32_t c)
{
    return (address_classes(c) & letter) != 0;
}

bool is_label_char(char32_t c)
{
    return (address_classes(c) & label_char) != 0;
}

bool is_path_char(char32_t c)
{
    return (address_classes(c) & path_char) != 0;
}

bool is_closing_char(char32_t c)
{
    return (address_classes(c) & closing_char) != 0;
}

// After a host: a path, query or fragment is read from the next character.
bool opens_path(char32_t c)
{
    return c == U'#' || c == U':' || c == U'?';
}

struct AddressPrefix {
    std::u32string_view chars;
    std::string_view written;
    bool names_scheme;
};

constexpr std::array<AddressPrefix, 5> address_prefixes{{
    {U"https://www.", "https://www.", true},
    {U"http://www.", "http://www.", true},
    {U"https://", "https://", true},
    {U"http://", "http://", true},
    {U"www.", "www.", false},
}};

// For each position of the text being tagged: where the run of user-name
// characters starting there ends, where the run of label characters
// starting there ends, and whether that run holds a letter. An e-mail
// address needs an "@" right after the first run and a bare domain a letter
// in the second and a dot after it, so a long run of digits or a word is
// passed over at once at every position; the record is the thread's,
// rebuilt for each new text.
struct AddressRuns {
    const char32_t* data = nullptr;
    std::size_t size = 0;
    std::vector<std::uint32_t> user_end;
    std::vector<std::uint32_t> label_end;
    std::vector<std::uint8_t> label_has_letter;
    void clear()
    {
        user_end.clear();
        label_end.clear();
        label_has_letter.clear();
    }
};

struct RunFacts {
    std::size_t user_end;
    std::size_t label_end;
    bool label_has_letter;
};

RunFacts runs_at(SvText text, std::size_t pos)
{
    auto record = text_scratch<AddressRuns>(pos);
    if (record->user_end.empty() || record->data != text.data() || record->size != text.size()) {
        record->data = text.data();
        record->size = text.size();
        const auto size = static_cast<std::uint32_t>(text.size());
        record->user_end.assign(text.size() + 1, size);
        record->label_end.assign(text.size() + 1, size);
        record->label_has_letter.assign(text.size() + 1, 0);
        for (std::uint32_t i = size; i-- > 0;) {
            const char32_t c = text[i];
            const bool label = is_label_char(c);
            record->user_end[i] = is_path_char(c) ? record->user_end[i + 1] : i;
            record->label_end[i] = label ? record->label_end[i + 1] : i;
            record->label_has_letter[i] = label && (is_letter(c) || record->label_has_letter[i + 1] != 0);
        }
    }
    return {record->user_end[pos], record->label_end[pos], record->label_has_letter[pos] != 0};
}

class ElectronicScan {
public:
    ElectronicScan(SvText text, std::size_t pos, ReadingSink& sink) : text_(text), pos_(pos), sink_(sink) {}

    void addresses_with_prefix()
    {
        if (text_[pos_] != U'h' && text_[pos_] != U'w')
            return;
        for (const AddressPrefix& prefix : address_prefixes)
            if (sv_text_at(text_, pos_, prefix.chars) && pos_ + prefix.chars.size() < text_.size())
                host_after(prefix);
    }

    void email_addresses(std::size_t user_end)
    {
        const std::size_t at = user_end;
        if (at == pos_ || at + 1 >= text_.size() || text_[at] != U'@')
            return;
        std::size_t q = at + 1;
        if (!is_letter(text_[q]) && !is_ascii_digit(text_[q]))
            return;
        const std::size_t last = std::min(text_.size(), pos_ + longest_mail_address);
        while (q < last && is_label_char(text_[q]))
            ++q;
        while (q + 1 < last && text_[q] == U'.' && is_label_char(text_[q + 1]))
            for (++q; q < last && is_label_char(text_[q]); ++q)
                report_email(at, q + 1);
    }

    // From the dot after the first label on, as far as a domain name
    // reaches.
    void bare_domains(std::size_t first_dot)
    {
        if (first_dot - pos_ > longest_domain_label)
            return;
        std::size_t label = 1;
        const std::size_t last = std::min(text_.size(), pos_ + longest_domain_name);
        for (std::size_t j = first_dot; j < last; ++j) {
            if (is_label_char(text_[j])) {
                if (++label > longest_domain_label)
                    return;
                continue;
            }
            if (text_[j] != U'.' || label == 0)
                return;
            label = 0;
            PrefixWalk walk = word_table_prefix_walk(sv_domain_suffixes(), text_, j);
            while (const auto match = word_table_prefix_next(walk)) {
                const std::size_t end = j + match->consumed;
                if (end - pos_ > longest_domain_name)
                    continue;
                report_bare(end);
                after_host(end, [&](std::size_t e) { report_bare(e); });
            }
        }
    }

private:
    // The host after a prefix: with a scheme, one label and a port or a
    // "/" will do; otherwise every label character after a dot ends a
    // candidate.
    void host_after(const AddressPrefix& prefix)
    {
        const std::size_t start = pos_ + prefix.chars.size();
        const auto report = [&](std::size_t end) { report_prefixed(prefix.written, start, end); };
        std::size_t label = 0;
        bool dotted = false;
        bool first_label_letter = false;
        const std::size_t last = std::min(text_.size(), start + longest_domain_name);
        for (std::size_t j = start; j < last; ++j) {
            const char32_t c = text_[j];
            if (c == U'.') {
                if (label == 0)
                    return;
                label = 0;
                dotted = true;
                continue;
            }
            if (!is_label_char(c) || ++label > longest_domain_label)
                return;
            if (dotted) {
                report(j + 1);
                after_host(j + 1, report);
                continue;
            }
            first_label_letter = first_label_letter || is_letter(c);
            if (prefix.names_scheme && first_label_letter && j + 1 < text_.size())
                port_or_path(j + 1, report);
        }
    }

    // After a single label with a scheme: ":" and a port, or "/".
    template <class Report>
    void port_or_path(std::size_t i, Report&& report)
    {
        if (text_[i] == U':' && i + 1 < text_.size() && is_ascii_digit(text_[i + 1])) {
            std::size_t q = i + 1;
            for (; q < text_.size() && is_ascii_digit(text_[q]); ++q)
                report(q + 1);
            after_host(q, report);
        } else if (text_[i] == U'/') {
            report(i + 1);
            path_from(i + 1, report);
        }
    }

    // What may follow a host ending at e: a path opened by "#", ":" or "?"
    // (not itself an end), or a "/" that is one.
    template <class Report>
    void after_host(std::size_t e, Report&& report)
    {
        if (e >= text_.size())
            return;
        if (opens_path(text_[e])) {
            path_from(e + 1, report);
        } else if (text_[e] == U'/') {
            report(e + 1);
            path_from(e + 1, report);
        }
    }

    template <class Report>
    void path_from(std::size_t p, Report&& report)
    {
        for (; p < text_.size() && is_path_char(text_[p]); ++p)
            if (is_closing_char(text_[p]))
                report(p + 1);
    }

    std::string span(std::size_t from, std::size_t to) const { return to_utf8(text_.subspan(from, to - from)); }

    template <class Build>
    void report(std::size_t end, Build&& build)
    {
        sink_.emit(end, sv_number_weight, sv_electronic_code + counter_++, std::forward<Build>(build));
    }

    void report_prefixed(std::string_view protocol, std::size_t start, std::size_t end)
    {
        report(end, [&] {
            return "electronic { protocol: \"" + std::string(protocol) + "\" domain: \"" + span(start, end) +
                   "\" preserve_order: true }";
        });
    }

    void report_bare(std::size_t end)
    {
        report(end, [&] { return "electronic { domain: \"" + span(pos_, end) + "\" preserve_order: true }"; });
    }

    void report_email(std::size_t at, std::size_t end)
    {
        report(end, [&] {
            return "electronic { username: \"" + span(pos_, at) + "\" domain: \"" + span(at + 1, end) +
                   "\" preserve_order: true }";
        });
    }

    SvText text_;
    std::size_t pos_;
    ReadingSink& sink_;
    std::int32_t counter_ = 0;
};

} // namespace

void sv_tag_electronic(SvText text, std::size_t pos, ReadingSink& sink)
{
    // The text's first position empties the runs scratch whatever starts
    // there, so that no runs of the text before serve a text of its length.
    (void)text_scratch<AddressRuns>(pos);
    // Every address starts with a character a user name may hold.
    if (pos >= text.size() || !is_path_char(text[pos]))
        return;
    ElectronicScan scan(text, pos, sink);
    scan.addresses_with_prefix();
    const RunFacts runs = runs_at(text, pos);
    scan.email_addresses(runs.user_end);
    if (runs.label_has_letter && sv_char_at(text, runs.label_end) == U'.')
        scan.bare_domains(runs.label_end);
}

} // namespace tavro::normaliser::sv
