#include "lang/es/number_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"

#include <algorithm>

namespace tavro::normaliser::es {
namespace {

constexpr std::int64_t telephone_weight = 1110000;
constexpr std::int64_t free_phone_weight = 10000;

struct State {
    std::size_t pos;
    std::string text;
};

struct Candidate {
    std::string text;
    std::size_t end;
    std::int64_t weight;
    std::int32_t rank;
};

bool digit(Chars chars, std::size_t i)
{
    return i < chars.size() && es_is_digit(chars[i]);
}

bool separator(Chars chars, std::size_t i)
{
    return i < chars.size() && (chars[i] == ' ' || chars[i] == '-' || chars[i] == '.');
}

std::vector<std::size_t> both_sides(Chars chars, std::size_t p)
{
    std::vector<std::size_t> out{p};
    if (separator(chars, p))
        out.push_back(p + 1);
    return out;
}

std::string digit_name(char32_t c)
{
    if (c == '0')
        return "cero";
    if (c == '1')
        return "uno";
    return *es_digit_words()[c - '0'];
}

std::optional<State> spoken_digits(Chars chars, std::size_t p, std::size_t n, std::string prefix)
{
    for (std::size_t i = p; i < p + n; ++i) {
        if (!digit(chars, i))
            return std::nullopt;
        prefix += digit_name(chars[i]) + " ";
    }
    return State{p + n, std::move(prefix)};
}

std::vector<State> digit_groups(Chars chars, const std::vector<State>& states, std::size_t first, std::size_t second)
{
    std::vector<State> out;
    for (const State& s : states)
        for (const std::size_t p : both_sides(chars, s.pos))
            if (const auto a = spoken_digits(chars, p, first, s.text))
                for (const std::size_t q : both_sides(chars, a->pos))
                    if (auto b = spoken_digits(chars, q, second, a->text)) {
                        b->text.pop_back();
                        out.push_back(std::move(*b));
                    }
    return out;
}

std::vector<State> short_runs(Chars chars, std::size_t p)
{
    std::vector<State> out;
    std::string text;
    for (std::size_t i = p; i < p + 3 && digit(chars, i); ++i) {
        if (!text.empty())
            text += ' ';
        text += digit_name(chars[i]);
        out.push_back({i + 1, text});
    }
    return out;
}

std::vector<State> country_codes(Chars chars, std::size_t p)
{
    std::string prefix;
    if (p < chars.size() && chars[p] == '+') {
        prefix = "más ";
        ++p;
    }
    std::vector<State> out;
    if (digit(chars, p))
        out.push_back({p + 1, prefix + digit_name(chars[p])});
    if (digit(chars, p) && digit(chars, p + 1) && chars[p] != '0') {
        std::string words = *es_tens_word_table()[(chars[p] - '0') * 10 + (chars[p + 1] - '0')];
        if (words.ends_with(" y un"))
            words += 'o';
        out.push_back({p + 2, prefix + words});
    }
    if (digit(chars, p) && digit(chars, p + 1) && digit(chars, p + 2))
        out.push_back({p + 3, prefix + digit_name(chars[p]) + " " + digit_name(chars[p + 1]) + " " +
                                  digit_name(chars[p + 2])});
    return out;
}

bool is_letter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void free_phone_segments(Chars chars, std::size_t p, const std::string& so_far, int segments,
                         std::vector<std::pair<std::string, std::size_t>>& out)
{
    std::string segment;
    for (std::size_t i = p; i < p + 8 && i < chars.size(); ++i) {
        if (digit(chars, i))
            segment += digit_name(chars[i]);
        else if (is_letter(chars[i]))
            segment += static_cast<char>(chars[i]);
        else
            break;
        const std::string joined = so_far.empty() ? segment : so_far + " " + segment;
        out.push_back({joined, i + 1});
        if (segments + 1 < 3 && separator(chars, i + 1))
            free_phone_segments(chars, i + 2, joined, segments + 1, out);
    }
}

std::vector<Candidate> numbers_at(Chars chars, std::size_t pos)
{
    std::vector<Candidate> out;
    std::vector<State> areas;
    for (const std::size_t a : {pos, pos + 1}) {
        if (a == pos + 1 && !(pos < chars.size() && chars[pos] == '('))
            continue;
        if (const auto s = spoken_digits(chars, a, 3, "")) {
            areas.push_back(*s);
            if (a + 3 < chars.size() && chars[a + 3] == ')')
                areas.push_back({a + 4, s->text});
        }
    }
    for (State& s : digit_groups(chars, areas, 3, 4))
        out.push_back({s.text, s.pos, 0, s.text.starts_with("cero ") ? 26 : 10});
    for (State& s : digit_groups(chars, areas, 3, 3))
        out.push_back({s.text, s.pos, 0, 30});
    std::vector<State> with_empty = areas;
    with_empty.push_back({pos, ""});
    for (State& s : digit_groups(chars, with_empty, 4, 4))
        out.push_back({s.text, s.pos, 0, 20});
    for (const State& area : areas) {
        if (area.text != "ocho cero cero ")
            continue;
        for (const std::size_t p : both_sides(chars, area.pos)) {
            std::vector<std::pair<std::string, std::size_t>> results;
            free_phone_segments(chars, p, "", 0, results);
            for (const auto& [text, end] : results)
                out.push_back({"ochocientos " + text, end, free_phone_weight, 40});
        }
    }
    std::vector<State> dotted = short_runs(chars, pos);
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<State> next;
        for (const State& s : dotted)
            if (s.pos < chars.size() && chars[s.pos] == '.')
                for (const State& run : short_runs(chars, s.pos + 1))
                    next.push_back({run.pos, s.text + " punto " + run.text});
        dotted = std::move(next);
    }
    for (State& s : dotted)
        out.push_back({s.text, s.pos, 0, 0});
    return out;
}

bool worth_reading(Chars chars, std::size_t start)
{
    const char32_t c = chars[start];
    if (c == 'e' || c == 'l' || c == 'm') {
        for (const WordTable* table : {&es_ip_phrases(), &es_call_phrases()}) {
            PrefixWalk walk = word_table_prefix_walk(*table, chars, start);
            if (word_table_prefix_next(walk))
                return true;
        }
        return false;
    }
    if (!(es_is_digit(c) || c == '(' || c == '+'))
        return false;
    // Stops as soon as the run is known to qualify.
    std::size_t digits = 0, stops = 0;
    for (std::size_t i = start; i < chars.size(); ++i) {
        const char32_t x = chars[i];
        if (!(es_is_digit(x) || x == ' ' || x == '(' || x == ')' || x == '+' || x == '-' || x == '.'))
            break;
        digits += es_is_digit(x) ? 1 : 0;
        stops += x == '.' ? 1 : 0;
        const bool eight_hundred = i >= start + 2 && chars[i - 2] == '8' && chars[i - 1] == '0' && x == '0';
        if (eight_hundred || digits >= 8 || stops >= 3)
            return true;
    }
    return false;
}

void scan(Chars chars, std::size_t start, ReadingSink& sink)
{
    if (!worth_reading(chars, start))
        return;
    std::vector<State> prefixes = country_codes(chars, start);
    {
        PrefixWalk walk = word_table_prefix_walk(es_ip_phrases(), chars, start);
        while (const auto match = word_table_prefix_next(walk))
            prefixes.push_back({start + match->consumed, match->entry->spoken});
    }
    {
        PrefixWalk walk = word_table_prefix_walk(es_call_phrases(), chars, start);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::size_t e = start + match->consumed;
            if (e >= chars.size() || chars[e] != ' ')
                continue;
            prefixes.push_back({e + 1, match->entry->written + " "});
            for (const State& code : country_codes(chars, e + 1))
                prefixes.push_back({code.pos, match->entry->written + " " + code.text});
        }
    }
    std::vector<State> starts{{start, ""}};
    for (const State& prefix : prefixes)
        for (const std::size_t p1 : both_sides(chars, prefix.pos))
            for (const std::size_t p2 : both_sides(chars, p1))
                starts.push_back({p2, "country_code: \"" + prefix.text + "\" "});
    for (const State& s : starts)
        for (const Candidate& c : numbers_at(chars, s.pos)) {
            const std::string number = s.text + "number_part: \"" + c.text + "\"";
            const std::int64_t weight = c.weight + telephone_weight;
            sink.emit(c.end, weight, c.rank, [&] { return "telephone { " + number + " }"; });
            std::vector<std::size_t> positions;
            for (const std::size_t p : both_sides(chars, c.end)) {
                std::vector<std::size_t> from{p};
                if (p + 4 <= chars.size() && std::u32string_view(chars.data() + p, 4) == U"ext.")
                    from.push_back(p + 4);
                for (const std::size_t f : from)
                    for (const std::size_t q : both_sides(chars, f))
                        positions.push_back(q);
            }
            std::sort(positions.begin(), positions.end());
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            for (const std::size_t x0 : positions) {
                if (!digit(chars, x0) || !digit(chars, x0 + 1))
                    continue;
                std::string extension = "extensión " + digit_name(chars[x0]) + " " + digit_name(chars[x0 + 1]);
                for (std::size_t n = 2; n <= 4 && digit(chars, x0 + n - 1); ++n) {
                    if (n > 2)
                        extension += " " + digit_name(chars[x0 + n - 1]);
                    sink.emit(x0 + n, weight, c.rank + 5, [&] {
                        return "telephone { " + number + " extension: \"" + extension + "\" }";
                    });
                }
            }
        }
}

} // namespace

void EsTelephoneTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    es_propose_with(scan, chars, pos, out);
}

void EsTelephoneTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    es_render_with(scan, chars, start, candidate);
}

} // namespace tavro::normaliser::es
