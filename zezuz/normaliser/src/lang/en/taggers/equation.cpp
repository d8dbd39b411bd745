/*
 * Reads short equations with one operator, such as "2 + 3 = 5" or "x=7-2", and reports each end
 * with its cost and spoken words. A cheap look at the characters comes first, and the costlier
 * scan runs once an "=" is in reach. That scan tries two layouts, the operator before or after the
 * "=", over the possible ends of each term. Numbers come from a callback that the caller supplies,
 * operators from a small word table.
 */
#include "built_once.h"
#include "lang/en/taggers/street_address.h"
#include "text/ascii_chars.h"

#include <vector>

namespace tavro::normaliser::en {
namespace {

// The first characters of these rows are repeated in is_operator_start and shape_char, so a new
// operator has to go into both. Without the first, a letter directly before it cannot start an
// equation; without the second, shape_holds gives up before it reaches the "=".
constexpr std::string_view math_operator_text = "+\tplus\n-\tminus\n/\tdivided\n\u00F7\tdivided\n:\tdivided\n"
                                                "\u00D7\ttimes\n*\ttimes\n\u00B7\ttimes";
// The shape test looks no further for the "=": no equation of one
// operator is longer, and a long sum without one stays linear.
constexpr std::size_t max_equation_scan = 64;

struct Piece {
    std::size_t end;
    std::int64_t cost;
    std::string text;
};

bool is_operator_start(char32_t c)
{
    return c == '+' || c == '-' || c == '/' || c == 0xF7 || c == ':' || c == 0xD7 || c == '*' || c == 0xB7;
}

bool shape_char(Chars chars, std::size_t i)
{
    const char32_t c = chars[i];
    if (is_ascii_digit(c))
        return true;
    // A letter counts when it stands alone: "a+2=5" passes, "ab+2=5" fails at the "a". Looking
    // back as well stops a scan that starts inside a word.
    if (is_ascii_letter(c) && !(i > 0 && is_ascii_letter(chars[i - 1])) && !is_ascii_letter(peek(chars, i + 1)))
        return true;
    switch (c) {
    case ' ': case '*': case '+': case ',': case '-': case '/': case ':': case 'x': case 0xF7: case 0xD7: case 0xB7:
        return true;
    default:
        return false;
    }
}

bool shape_holds(Chars chars, std::size_t pos)
{
    for (std::size_t i = pos; i < chars.size() && i < pos + max_equation_scan; ++i) {
        if (chars[i] == '=')
            return true;
        if (!shape_char(chars, i))
            return false;
    }
    return false;
}

// A piece ending at e may be followed at e or, after one space, at e + 1.
std::vector<std::size_t> next_positions(Chars chars, std::size_t e)
{
    if (peek(chars, e) == ' ')
        return {e, e + 1};
    return {e};
}

class EquationScan {
public:
    EquationScan(Chars chars, std::size_t pos, const NumberTerms& numbers, PhraseReadings& out)
        : chars_(chars), pos_(pos), numbers_(numbers), out_(out), text_(!in_propose_mode())
    {
    }

    void run()
    {
        const char32_t c = peek(chars_, pos_);
        const char32_t next = peek(chars_, pos_ + 1);
        // A letter needs a space, "=" or operator right after it, which turns away the start of a
        // longer word before the shape test runs.
        if (!is_ascii_digit(c) && !(is_ascii_letter(c) && (next == ' ' || next == '=' || is_operator_start(next))))
            return;
        if (!shape_holds(chars_, pos_))
            return;
        for (const Piece& t1 : terms(pos_)) {
            shape_a(t1);
            shape_b(t1);
        }
    }

private:
    std::vector<Piece> number_pieces(std::size_t at) const
    {
        std::vector<Piece> out;
        numbers_(chars_, at, [&](std::size_t end, std::int64_t cost, std::string words) {
            out.push_back({end, cost, std::move(words)});
        });
        return out;
    }

    // Letters are offered, at cost 0, as the first term and as the term right after the "="; the
    // operand behind the operator must be a number.
    std::vector<Piece> terms(std::size_t at) const
    {
        std::vector<Piece> out = number_pieces(at);
        if (is_ascii_letter(peek(chars_, at)))
            out.push_back({at + 1, 0, text_ ? ascii_text(chars_, at, at + 1) : std::string()});
        return out;
    }

    std::vector<Piece> operators(std::size_t at) const
    {
        std::vector<Piece> out;
        if (at >= chars_.size())
            return out;
        PrefixWalk w = word_table_prefix_walk(en_math_operator_table(), chars_, at);
        while (auto m = word_table_prefix_next(w))
            out.push_back({at + m->consumed, 0, m->entry->spoken});
        return out;
    }

    void add(std::size_t end, std::int64_t cost, const std::string& text)
    {
        out_.insert(u32(end), cost, text_ ? text : std::string(), 0);
    }

    // term, operator, number, "=", term
    void shape_a(const Piece& t1)
    {
        // In "2 + 3 = 5" the first term ends at 1, the operator at 3, the second number at 5, the
        // "=" stands at 6 and the last term ends at 9, giving "two plus three equals five".
        for (std::size_t p : next_positions(chars_, t1.end))
            for (const Piece& o : operators(p))
                for (std::size_t q : next_positions(chars_, o.end))
                    for (const Piece& t2 : number_pieces(q))
                        for (std::size_t r : next_positions(chars_, t2.end)) {
                            if (peek(chars_, r) != '=')
                                continue;
                            for (std::size_t s : next_positions(chars_, r + 1))
                                for (const Piece& t3 : terms(s))
                                    add(t3.end, t1.cost + t2.cost + t3.cost,
                                        t1.text + " " + o.text + " " + t2.text + " equals " + t3.text);
                        }
    }

    // term, "=", term, operator, number
    void shape_b(const Piece& t1)
    {
        // In "x=7-2" the callback may also read "7-2" as one range, but no operator follows it, so
        // the reading that survives is "x equals seven minus two".
        for (std::size_t p : next_positions(chars_, t1.end)) {
            if (peek(chars_, p) != '=')
                continue;
            for (std::size_t s : next_positions(chars_, p + 1))
                for (const Piece& t2 : terms(s))
                    for (std::size_t q : next_positions(chars_, t2.end))
                        for (const Piece& o : operators(q))
                            for (std::size_t r : next_positions(chars_, o.end))
                                for (const Piece& t3 : number_pieces(r))
                                    add(t3.end, t1.cost + t2.cost + t3.cost,
                                        t1.text + " equals " + t2.text + " " + o.text + " " + t3.text);
        }
    }

    Chars chars_;
    std::size_t pos_;
    const NumberTerms& numbers_;
    PhraseReadings& out_;
    bool text_;
};

} // namespace

const WordTable& en_math_operator_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(math_operator_text); });
    return table.get();
}

void en_equation_readings(Chars chars, std::size_t pos, const NumberTerms& numbers, PhraseReadings& out)
{
    // The scan keeps references to numbers and out, so it is run at once and not stored.
    EquationScan(chars, pos, numbers, out).run();
}

} // namespace tavro::normaliser::en
