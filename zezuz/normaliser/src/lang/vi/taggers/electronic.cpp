#include "lang/vi/taggers/electronic.h"

#include "built_once.h"
#include "lang/common/word_start.h"
#include "lang/common/field_text.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/word_lists.h"
#include "lang/vi/taggers/readings.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace tavro::normaliser::vi {

namespace {

// The longest parts of an address that are read: a mail box name of 64
// characters, a domain of 253 and a path of 2,048, as mail and web
// addresses allow. A run of dotted letters or digits longer than that is no
// address, and reading it from every start would take time growing with
// the square of its length.
constexpr std::size_t electronic_longest_user = 64;
constexpr std::size_t electronic_longest_domain = 253;
constexpr std::size_t electronic_longest_path = 2048;

constexpr std::array<std::u32string_view, 5> electronic_prefixes = {U"http://www.", U"https://www.", U"http://",
                                                                    U"https://", U"www."};

bool electronic_path_filler(char32_t c)
{
    return std::u32string_view(U"#%&+-.:=?_~").find(c) != std::u32string_view::npos;
}

// Whether a group of digits reads as part of an address octet.
bool electronic_octet(std::string_view digits, bool earlier)
{
    if (!earlier)
        return false;
    if (digits.size() == 1)
        return true;
    if (digits.size() > 3 || digits[0] == '0')
        return false;
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value <= 255;
}

// The keys of the domain endings as code points, in list order.
std::vector<CodePoints> electronic_build_endings()
{
    std::vector<CodePoints> keys;
    for (const TsvRow& row : vi_domain_endings())
        if (!row.empty() && !row[0].empty())
            keys.push_back(to_code_points(row[0]));
    return keys;
}

const std::vector<CodePoints>& electronic_domain_endings()
{
    return built_once<std::vector<CodePoints>, electronic_build_endings>();
}

// The runs an address's first characters are walked over, kept for the
// text being read: the starts inside one long run find its end at once,
// where each walked to it.
struct ElectronicAlnumRun : KeptRun {};
struct ElectronicLetterRun : KeptRun {};

class ElectronicRun {
public:
    ElectronicRun(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
        : text_(text), n_(text.size()), start_(start), sink_(sink)
    {
    }

    void run()
    {
        const char32_t c = text_[start_];
        if (is_ascii_digit(c)) {
            const std::size_t i = kept_run_end<ElectronicAlnumRun>(text_, start_, [&](std::size_t at) {
                return is_ascii_alnum(text_[at]) || text_[at] == U'+' || text_[at] == U'-' || text_[at] == U'_';
            });
            if (i == n_ || (text_[i] != U'.' && text_[i] != U'@'))
                return;
        } else if (is_ascii_letter(c)) {
            const std::size_t i =
                kept_run_end<ElectronicLetterRun>(text_, start_, [&](std::size_t at) { return is_ascii_letter(text_[at]); });
            if (i == n_)
                return;
            const char32_t after = text_[i];
            if (after == U'-')
                code(i);
            else if (!is_ascii_digit(after) && std::u32string_view(U"+.:@_").find(after) == std::u32string_view::npos)
                return;
        } else {
            return;
        }
        if (c == U'v' || c == U'V')
            dotted(start_ + 1, 0, std::string(1, static_cast<char>(c)) + " ", 0, {}, true, true);
        if (is_ascii_digit(c))
            dotted(start_, 0, "", 0, {}, true, false);
        web_addresses();
        bare_domain();
        email();
    }

private:
    std::string slice(std::size_t from, std::size_t to) const { return to_utf8(text_.subspan(from, to - from)); }

    template <class Build>
    void emit(std::size_t end, std::int64_t weight, Build&& build)
    {
        sink_.emit(end, weight, std::forward<Build>(build));
    }

    template <class Value>
    void emit_value(std::size_t end, std::int64_t weight, const Value& value)
    {
        emit(end, weight, [&] {
            std::string fields;
            append_field(fields, "value", value());
            return fields;
        });
    }

    // Each valid digit group of one to four digits at pos: its digits,
    // end and weight.
    template <class Each>
    void digit_groups(std::size_t pos, Each&& each) const
    {
        std::string digits;
        for (std::size_t k = 1; k <= 4 && pos + k - 1 < n_ && is_ascii_digit(text_[pos + k - 1]); ++k) {
            digits += static_cast<char>(text_[pos + k - 1]);
            const ViReading reading = vi_cardinal_weight(digits);
            if (reading.valid)
                each(std::string_view(digits), pos + k, reading.weight);
        }
    }

    static std::string words(std::string_view digits)
    {
        std::string out;
        vi_read_cardinal(digits, out);
        return out;
    }

    // "AB-123", "AB-12-34", "AB-12-CD": letters run to hyphen.
    void code(std::size_t hyphen)
    {
        const auto letters = [&] { return slice(start_, hyphen); };
        digit_groups(hyphen + 1, [&](std::string_view first, std::size_t end, std::int64_t w1) {
            const auto value = [&] { return letters() + " " + words(first); };
            emit_value(end, w1, value);
            if (end >= n_ || text_[end] != U'-')
                return;
            digit_groups(end + 1, [&](std::string_view second, std::size_t end2, std::int64_t w2) {
                emit_value(end2, w1 + w2, [&] { return value() + " " + words(second); });
            });
            for (std::size_t m = end + 1; m < n_ && is_ascii_letter(text_[m]); ++m)
                emit_value(m + 1, w1, [&] { return value() + " " + slice(end + 1, m + 1); });
        });
    }

    // Digit groups apart by ".", up to four: versions from two groups,
    // bare digits as three groups of no three digits or four octets. The
    // groups read so far are kept by start and length; their words are
    // written only for a reading rendered.
    struct Groups {
        std::array<std::size_t, 4> starts{};
        std::array<std::size_t, 4> counts{};
    };

    std::string dotted_value(const std::string& prefix, const Groups& groups, int last) const
    {
        std::string value = prefix;
        for (int g = 0; g <= last; ++g) {
            if (g > 0)
                value += " chấm ";
            std::string digits;
            for (std::size_t i = 0; i < groups.counts[g]; ++i)
                digits += static_cast<char>(text_[groups.starts[g] + i]);
            value += words(digits);
        }
        return value;
    }

    void dotted(std::size_t pos, int group, const std::string& prefix, std::int64_t weight, Groups groups, bool octet,
                bool version)
    {
        if (group == 4)
            return;
        digit_groups(pos, [&](std::string_view digits, std::size_t end, std::int64_t w) {
            groups.starts[group] = pos;
            groups.counts[group] = digits.size();
            const auto& counts = groups.counts;
            const bool passes = electronic_octet(digits, octet);
            bool propose = false;
            if (version)
                propose = group >= 1;
            else if (group == 2)
                propose = counts[0] != 3 && counts[1] != 3 && counts[2] != 3;
            else if (group == 3)
                propose = passes && !(counts[1] == 3 && counts[2] == 3 && counts[3] == 3 && text_[start_] != U'0');
            if (propose)
                emit_value(end, weight + w, [&] { return dotted_value(prefix, groups, group); });
            if (end < n_ && text_[end] == U'.')
                dotted(end + 1, group + 1, prefix, weight + w, groups, passes, version);
        });
    }

    // Walks a domain from pos (labels of letters and digits, "-" inside a
    // label, "." between labels), calling at_char(end, dots) after each
    // letter or digit.
    template <class AtChar>
    void walk_domain(std::size_t pos, AtChar&& at_char) const
    {
        bool after_dot = true;
        std::size_t dots = 0;
        const std::size_t end = std::min(n_, pos + electronic_longest_domain);
        for (std::size_t i = pos; i < end; ++i) {
            const char32_t c = text_[i];
            if (is_ascii_alnum(c)) {
                after_dot = false;
                at_char(i + 1, dots);
            } else if (c == U'-' && !after_dot) {
                continue;
            } else if (c == U'.' && !after_dot && text_[i - 1] != U'-') {
                after_dot = true;
                ++dots;
            } else {
                return;
            }
        }
    }

    // The ends after a domain ending at e: e, a port, a path.
    template <class Emit>
    void address_tail(std::size_t e, Emit&& emit_at)
    {
        std::array<std::size_t, 6> ends{e};
        std::size_t count = 1;
        if (e + 1 < n_ && text_[e] == U':' && is_ascii_digit(text_[e + 1]))
            for (std::size_t d = e + 1; d < n_ && d <= e + 5 && is_ascii_digit(text_[d]); ++d)
                ends[count++] = d + 1;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t x = ends[i];
            emit_at(x);
            if (x >= n_ || text_[x] != U'/')
                continue;
            emit_at(x + 1);
            const std::size_t path_end = std::min(n_, x + 1 + electronic_longest_path);
            for (std::size_t p = x + 1; p < path_end; ++p) {
                const char32_t c = text_[p];
                if (is_ascii_alnum(c) || c == U'/')
                    emit_at(p + 1);
                else if (!electronic_path_filler(c))
                    break;
            }
        }
    }

    void web_addresses()
    {
        for (std::u32string_view prefix : electronic_prefixes) {
            const std::size_t after = start_ + prefix.size();
            if (!holds_at(text_, start_, prefix) || after >= n_ || !is_ascii_alnum(text_[after]))
                continue;
            walk_domain(after, [&](std::size_t end, std::size_t) {
                address_tail(end, [&](std::size_t x) {
                    emit(x, 0, [&] {
                        std::string fields;
                        append_field(fields, "protocol", to_utf8(prefix));
                        append_field(fields, "domain", slice(after, x));
                        return fields;
                    });
                });
            });
        }
    }

    // Whether a known domain ending closes the text at t.
    bool ends_with_domain_ending(std::size_t t) const
    {
        for (const CodePoints& key : electronic_domain_endings())
            if (key.size() < t - start_ && holds_at(text_, t - key.size(), std::u32string_view(key.data(), key.size())))
                return true;
        return false;
    }

    void bare_domain()
    {
        if (!is_ascii_alnum(text_[start_]))
            return;
        walk_domain(start_, [&](std::size_t t, std::size_t dots) {
            if (dots == 0 || !ends_with_domain_ending(t))
                return;
            address_tail(t, [&](std::size_t x) {
                emit(x, 0, [&] {
                    std::string fields;
                    append_field(fields, "domain", slice(start_, x));
                    return fields;
                });
            });
        });
    }

    void email()
    {
        if (!is_ascii_alnum(text_[start_]))
            return;
        std::size_t at = start_;
        const std::size_t user_end = std::min(n_, start_ + electronic_longest_user);
        while (at < user_end && (is_ascii_alnum(text_[at]) || std::u32string_view(U"+-._").find(text_[at]) !=
                                                                       std::u32string_view::npos))
            ++at;
        if (at >= n_ || text_[at] != U'@' || at == start_ || !is_ascii_alnum(text_[at - 1]))
            return;
        if (at + 1 >= n_ || !is_ascii_alnum(text_[at + 1]))
            return;
        walk_domain(at + 1, [&](std::size_t end, std::size_t dots) {
            if (dots == 0)
                return;
            emit(end, 0, [&] {
                std::string fields;
                append_field(fields, "username", slice(start_, at));
                append_field(fields, "domain", slice(at + 1, end));
                return fields;
            });
        });
    }

    std::span<const char32_t> text_;
    std::size_t n_;
    std::size_t start_;
    ReadingSink& sink_;
};

} // namespace

void vi_electronic_begin_text()
{
    text_scratch<ElectronicAlnumRun>(0);
    text_scratch<ElectronicLetterRun>(0);
}

void vi_electronic_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
{
    if (start >= text.size())
        return;
    ElectronicRun(text, start, sink).run();
}

void ViElectronicTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    vi_propose_readings(out, vi_electronic_base, [&](ReadingSink& sink) { vi_electronic_scan(chars, pos, sink); });
}

void ViElectronicTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::string fields = vi_render_reading(candidate, vi_electronic_base,
                                                 [&](ReadingSink& sink) { vi_electronic_scan(chars, start, sink); });
    candidate.text = vi_token("electronic", fields, false);
}

} // namespace tavro::normaliser::vi
