#include "built_once.h"
#include "lang/common/bare_domain.h"
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tavro::normaliser::ko {
namespace {

constexpr std::int64_t www_weight = -1'000'000'000;
constexpr std::int64_t card_number_weight = -1'000'000;
constexpr std::int64_t particle_after_weight = -2'000'000;

bool is_alnum(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// The entry of one character in ko_electronic_symbols, if it has one.
const WordTableEntry* symbol_entry(char32_t c)
{
    PrefixWalk walk = word_table_prefix_walk(ko_electronic_symbols(), Chars(&c, 1), 0);
    const auto match = word_table_prefix_next(walk);
    return match ? match->entry : nullptr;
}

// The spoken form of each character of literal, each followed by a space;
// none when a character is not in ko_electronic_symbols.
std::optional<std::string> literal_reading(std::u32string_view literal)
{
    std::string reading;
    for (char32_t c : literal) {
        const WordTableEntry* entry = symbol_entry(c);
        if (entry == nullptr)
            return std::nullopt;
        reading += entry->spoken;
        reading += ' ';
    }
    return reading;
}

struct ProtocolReadings {
    std::string https; // "https://"
    std::string http;  // "http://"
    std::string file;  // "file:///"
    std::string www;   // "www."
};

ProtocolReadings build_protocol_readings()
{
    const std::string separator = literal_reading(U"://").value_or("");
    return {"HTTPS " + separator, "HTTP " + separator, "file " + literal_reading(U":///").value_or(""),
            "WWW " + literal_reading(U".").value_or("")};
}

const ProtocolReadings& protocol_readings()
{
    return built_once<ProtocolReadings, build_protocol_readings>();
}

// The text seen from one start: at most ko_electronic_bound characters, and
// where the double quotes in it lie.
class Window {
public:
    Window(Chars text, std::size_t start)
        : text_(text.first(std::min(text.size(), start + ko_electronic_bound))), start_(start),
          next_quote_(text_.size() - start + 1, text_.size())
    {
        for (std::size_t k = text_.size(); k-- > start;)
            next_quote_[k - start] = text_[k] == U'"' ? k : next_quote_[k - start + 1];
    }
    Chars text() const { return text_; }
    std::size_t size() const { return text_.size(); }
    char32_t operator[](std::size_t k) const { return text_[k]; }
    bool quote_free(std::size_t from, std::size_t to) const { return next_quote_[from - start_] >= to; }
    std::size_t run_end(std::size_t k, bool (*in_run)(char32_t)) const
    {
        while (k < text_.size() && in_run(text_[k]))
            ++k;
        return k;
    }

private:
    Chars text_;
    std::size_t start_;
    std::vector<std::size_t> next_quote_;
};

bool is_label_char(char32_t c) { return is_alnum(c) || c == U'-'; }

void sort_unique(std::vector<std::size_t>& ends)
{
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
}

// The ends of a domain at p: right after a "." and two or more letters or
// digits, the first label also holding "-".
std::vector<std::size_t> domain_ends(const Window& w, std::size_t p)
{
    std::vector<std::size_t> ends;
    const std::size_t first = w.run_end(p, is_label_char);
    std::vector<std::size_t> stack;
    if (first > p)
        stack.push_back(first);
    std::vector<bool> seen(w.size() + 1 - p, false);
    while (!stack.empty()) {
        const std::size_t k = stack.back();
        stack.pop_back();
        if (k >= w.size() || w[k] != U'.')
            continue;
        const std::size_t label_end = w.run_end(k + 1, is_alnum);
        // A particle glued to the address ("naver.com에") ends it at the
        // end of its last label, never inside it.
        const bool particle_after = label_end < w.size() && w[label_end] >= 0xAC00 && w[label_end] <= 0xD7A3;
        for (std::size_t e = particle_after ? std::max(label_end, k + 3) : k + 3; e <= label_end; ++e) {
            if (seen[e - p])
                continue;
            seen[e - p] = true;
            ends.push_back(e);
            stack.push_back(e);
        }
    }
    if (p < w.size() && w[p] == U'.')
        for (std::size_t e = p + 3; e <= w.run_end(p + 1, is_alnum); ++e)
            ends.push_back(e);
    sort_unique(ends);
    return ends;
}

// The domain ends at p, and a path after "/" up to any end before whitespace.
std::vector<std::size_t> domain_path_ends(const Window& w, std::size_t p)
{
    std::vector<std::size_t> ends = domain_ends(w, p);
    const std::size_t domains = ends.size();
    for (std::size_t i = 0; i < domains; ++i) {
        const std::size_t d = ends[i];
        if (d >= w.size() || w[d] != U'/')
            continue;
        std::size_t space = d + 1;
        while (space < w.size() && !ko_is_space_or_nbsp(w[space]))
            ++space;
        for (std::size_t e = d + 2; e <= space; ++e)
            ends.push_back(e);
    }
    sort_unique(ends);
    return ends;
}

// Whether a run of the sentence's marks starts at k and ends at a space or
// the text's end.
bool sentence_mark_after(Chars text, std::size_t k)
{
    constexpr std::u32string_view marks = U",;:.)!?";
    std::size_t e = k;
    while (e < text.size() && marks.find(text[e]) != std::u32string_view::npos)
        ++e;
    return e > k && (e == text.size() || ko_is_space_or_nbsp(text[e]));
}

// Reports a candidate whose fields are copied from the text, unless one of
// them holds a double quote.
class Reporter {
public:
    Reporter(const Window& window, KoPush& push) : w_(window), push_(push) {}

    // protocol (may be empty, then left out), [user_from, user_to) as the
    // user name when not empty, [from, to) as the domain.
    void operator()(std::string_view protocol, std::size_t user_from, std::size_t user_to, std::size_t from,
                    std::size_t to, std::int64_t weight) const
    {
        if (!w_.quote_free(user_from, user_to) || !w_.quote_free(from, to))
            return;
        const Chars text = w_.text();
        // An address ending in a letter with a particle glued to it
        // ("naver.com에"), or in a letter, digit or "/" before the
        // sentence's mark ("naver.com, 그리고"), is read before the particle
        // or the mark, where the plain word would keep both as written.
        if (to < text.size() && ((text[to] >= 0xAC00 && text[to] <= 0xD7A3 && is_ascii_letter(text[to - 1])) ||
                                 (sentence_mark_after(text, to) && may_end_address(text[to - 1]))))
            weight += particle_after_weight;
        push_(to, weight, false, [&](std::string& out) {
            if (!protocol.empty()) {
                ko_write_field(out, "protocol", protocol);
                out += ' ';
            }
            if (user_to > user_from) {
                ko_write_field(out, "username", [&](std::string& o) { ko_append_utf8(o, text, user_from, user_to); });
                out += ' ';
            }
            ko_write_field(out, "domain", [&](std::string& o) { ko_append_utf8(o, text, from, to); });
        });
    }
    void domain(std::string_view protocol, std::size_t from, std::size_t to, std::int64_t weight) const
    {
        (*this)(protocol, from, from, from, to, weight);
    }
    // Fields written already, holding no text character.
    void written(std::size_t end, std::int64_t weight, const std::string& fields) const
    {
        push_(end, weight, false, [&](std::string& out) { out += fields; });
    }

private:
    const Window& w_;
    KoPush& push_;
};

bool is_user_char(char32_t c)
{
    if (is_alnum(c))
        return true;
    return c != U'@' && symbol_entry(c) != nullptr;
}

void emails(const Window& w, std::size_t p, const Reporter& report)
{
    if (!is_alnum(w[p]))
        return;
    const std::size_t a = w.run_end(p + 1, is_user_char);
    if (a >= w.size() || w[a] != U'@')
        return;
    for (std::size_t end : domain_path_ends(w, a + 1))
        report({}, p, a, a + 1, end, 0);
}

void file_names(const Window& w, std::size_t p, const Reporter& report)
{
    std::size_t t = p;
    while (t < w.size() && !ko_is_space_or_nbsp(w[t]) && w[t] != U'.' && w[t] != U'/')
        ++t;
    if (t == p || t >= w.size() || w[t] != U'.')
        return;
    PrefixWalk walk = word_table_prefix_walk(ko_file_endings(), w.text(), t);
    while (const auto match = word_table_prefix_next(walk))
        report.domain({}, p, t + match->consumed, 0);
}

void addresses_with_protocol(const Window& w, std::size_t p, const Reporter& report)
{
    const char32_t c = w[p];
    if (c != U'f' && c != U'h' && c != U'w')
        return;
    struct Protocol {
        std::string text;
        std::size_t end;
        std::int64_t weight;
    };
    std::vector<Protocol> protocols;
    const ProtocolReadings& readings = protocol_readings();
    const Chars text = w.text();
    if (ko_starts_with(text, p, U"file:///"))
        protocols.push_back({readings.file, p + 8, 0});
    std::vector<Protocol> schemes;
    if (ko_starts_with(text, p, U"https://"))
        schemes.push_back({readings.https, p + 8, 0});
    if (ko_starts_with(text, p, U"http://"))
        schemes.push_back({readings.http, p + 7, 0});
    protocols.insert(protocols.end(), schemes.begin(), schemes.end());
    if (ko_starts_with(text, p, U"www."))
        protocols.push_back({readings.www, p + 4, www_weight});
    for (const Protocol& scheme : schemes)
        if (ko_starts_with(text, scheme.end, U"www."))
            protocols.push_back({scheme.text + readings.www, scheme.end + 4, www_weight});
    for (const Protocol& protocol : protocols)
        for (std::size_t end : domain_path_ends(w, protocol.end))
            report.domain(protocol.text, protocol.end, end, protocol.weight);
}

void cards(const Window& w, std::size_t p, const Reporter& report)
{
    const Chars text = w.text();
    PrefixWalk walk = word_table_prefix_walk(ko_card_words(), text, p);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t k = p + match->consumed;
        const std::size_t s = ko_skip_space(text, k);
        for (std::size_t b = k; b <= s; ++b) {
            const std::size_t last = std::min(b + 16, ko_digit_run_end(text, b));
            for (std::size_t n = b + 4; n <= last; ++n)
                report.domain(match->entry->spoken, b, n, match->entry->weight);
        }
    }
    if (p + 19 > w.size())
        return;
    for (std::size_t i = 0; i < 19; ++i) {
        const bool separator = i % 5 == 4;
        if (separator ? (w[p + i] != U' ' && w[p + i] != U'-') : !is_ascii_digit(w[p + i]))
            return;
    }
    std::string number;
    ko_append_utf8(number, text, p, p + 19);
    std::replace(number.begin(), number.end(), '-', ' ');
    std::string fields;
    ko_write_field(fields, "protocol", "신용카드 ");
    fields += ' ';
    ko_write_field(fields, "domain", number);
    const std::size_t s = ko_skip_space(text, p + 19);
    for (std::size_t end = p + 19; end <= s; ++end)
        report.written(end, card_number_weight, fields);
}

} // namespace

void ko_electronic_candidates(Chars text, std::size_t p, KoPush& push)
{
    if (p >= text.size())
        return;
    const Window w(text, p);
    const Reporter report(w, push);
    std::size_t word_end = p;
    while (word_end < w.size() && !ko_is_space_or_nbsp(w[word_end]) && w[word_end] != U'.')
        ++word_end;
    if (word_end < w.size() && w[word_end] == U'.') {
        emails(w, p, report);
        for (std::size_t end : domain_ends(w, p))
            report.domain({}, p, end, 0);
        file_names(w, p, report);
        addresses_with_protocol(w, p, report);
    }
    cards(w, p, report);
}

} // namespace tavro::normaliser::ko
