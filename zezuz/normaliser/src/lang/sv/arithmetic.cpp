// Arithmetic statements read as measures of the unit "math": an operand, a
// sign, a number, "=" and an operand ("2 + 3 = 5" is "två plus tre är
// fem"), or an operand, "=", an operand, a sign and a number.

#include "lang/sv/tables.h"
#include "lang/sv/taggers.h"

#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::sv {
namespace {

// Differs from sv_arithmetic_code, so that readings with "=" after the first operand can be told
// from those with "=" before the result.
constexpr std::int32_t equals_first_code = sv_arithmetic_code + 1;

// A number, a letter or a Greek letter, with its weight.
struct Operand {
    enum class Kind { number, letter, greek } kind = Kind::number;
    // Meaningful only when kind is number; letter and greek_name likewise belong to their own
    // kinds.
    SvCardinalMatch number;
    char32_t letter = 0;
    std::string_view greek_name;
    bool capital = false;
    // One past the operand's last character, as an index into the whole text. Parsing continues
    // from here.
    std::size_t end = 0;
    // Stays 0 for letters and Greek letters; only numbers bring a weight of their own.
    std::int64_t weight = 0;
};

void append_words(SvText text, const Operand& operand, std::string& out)
{
    switch (operand.kind) {
    case Operand::Kind::number:
        sv_cardinal_match_words(text, operand.number, out);
        break;
    case Operand::Kind::letter:
        append_utf8(out, operand.letter);
        break;
    case Operand::Kind::greek:
        // Both Greek tables supply just the name, so the capital is marked in speech by a word
        // before it.
        if (operand.capital)
            out += "stort ";
        out += operand.greek_name;
        break;
    }
}

Operand number_operand(const SvCardinalMatch& match)
{
    Operand operand;
    operand.number = match;
    operand.end = match.end;
    operand.weight = match.weight;
    return operand;
}

// Calls use(operand) for each number at pos, then a letter, then (when
// `greek`) the Greek letters.
template <class Use>
void each_operand(SvText text, std::size_t pos, bool greek, Use&& use)
{
    if (pos >= text.size())
        return;
    // The scan can report several numbers from one position, so `use` may run more than once, and
    // each call carries on with its own end.
    sv_scan_cardinal_matches(text, pos, true, [&](const SvCardinalMatch& match) { use(number_operand(match)); });
    if (sv_is_swedish_letter(text[pos])) {
        Operand letter;
        letter.kind = Operand::Kind::letter;
        letter.letter = text[pos];
        letter.end = pos + 1;
        use(letter);
    }
    if (!greek)
        return;
    for (const WordTable* table : {&sv_greek_lower(), &sv_greek_upper()}) {
        PrefixWalk walk = word_table_prefix_walk(*table, text, pos);
        while (const auto match = word_table_prefix_next(walk)) {
            Operand letter;
            letter.kind = Operand::Kind::greek;
            letter.greek_name = match->entry->spoken;
            // The table's address tells which of the two is being walked, and so whether the
            // letter is a capital.
            letter.capital = table == &sv_greek_upper();
            letter.end = pos + match->consumed;
            use(letter);
        }
    }
}

// Calls use(word, end) for each sign at pos.
template <class Use>
void each_sign(SvText text, std::size_t pos, Use&& use)
{
    if (pos >= text.size())
        return;
    PrefixWalk walk = word_table_prefix_walk(sv_operators(), text, pos);
    while (const auto match = word_table_prefix_next(walk))
        use(std::string_view(match->entry->spoken), pos + match->consumed);
}

// The bounds test comes first, so callers may pass a position at or past the end.
bool space_at(SvText text, std::size_t at)
{
    return at < text.size() && text[at] == U' ';
}

// Carries a left operand on through the two statement shapes, passing what has been read so far
// down as arguments instead of storing it. It keeps a reference to the sink, which must outlive
// it.
class Statement {
public:
    Statement(SvText text, ReadingSink& sink) : text_(text), sink_(sink) {}

    void after_left(const Operand& left, std::size_t i)
    {
        each_sign(text_, i, [&](std::string_view sign, std::size_t j) {
            second_operand(left, sign, 0, j);
            // The number may follow the sign directly, after one space, or after one Swedish
            // letter. That letter is handed on as `joining`, where 0 means there is none.
            if (space_at(text_, j))
                second_operand(left, sign, 0, j + 1);
            else if (j < text_.size() && sv_is_swedish_letter(text_[j]))
                second_operand(left, sign, text_[j], j + 1);
        });
        if (i < text_.size() && text_[i] == U'=')
            sv_here_and_after_space(text_, i + 1, [&](std::size_t a) { equals_middle(left, a); });
    }

private:
    void second_operand(const Operand& left, std::string_view sign, char32_t joining, std::size_t j)
    {
        // Finds the number after the sign and insists on "=" right after it or after one space. In
        // "2 + 3 = 5" the number ends at 5, "=" stands at 6, and the result is looked for from 7,
        // which is d + 2. A number without "=" gives no reading.
        sv_scan_cardinal_matches(text_, j, true, [&](const SvCardinalMatch& second) {
            const std::size_t d = second.end;
            std::size_t result = 0;
            if (space_at(text_, d) && d + 1 < text_.size() && text_[d + 1] == U'=')
                result = d + 2;
            else if (d < text_.size() && text_[d] == U'=')
                result = d + 1;
            else
                return;
            sv_here_and_after_space(text_, result, [&](std::size_t a) {
                each_operand(text_, a, true, [&](const Operand& right) {
                    offer(sv_arithmetic_code, right.end, left.weight + second.weight + right.weight, [&](std::string& words) {
                        append_words(text_, left, words);
                        words += ' ';
                        words += sign;
                        // A joining letter takes the place of the space between the sign and the
                        // number's words.
                        if (joining != 0)
                            append_utf8(words, joining);
                        else
                            words += ' ';
                        sv_cardinal_match_words(text_, second, words);
                        words += " är ";
                        append_words(text_, right, words);
                    });
                });
            });
        });
    }

    void equals_middle(const Operand& left, std::size_t a)
    {
        // Greek letters are switched off for the middle operand, though the left operand may be
        // one.
        each_operand(text_, a, false, [&](const Operand& middle) {
            sv_here_and_after_space(text_, middle.end, [&](std::size_t i) {
                each_sign(text_, i, [&](std::string_view sign, std::size_t j) {
                    sv_here_and_after_space(text_, j, [&](std::size_t last) { equals_last(left, middle, sign, last); });
                });
            });
        });
    }

    void equals_last(const Operand& left, const Operand& middle, std::string_view sign, std::size_t j)
    {
        // The last part has to be a number that starts with an ASCII digit, so "a = b + c" yields
        // nothing.
        if (j >= text_.size() || !is_ascii_digit(text_[j]))
            return;
        sv_scan_cardinal_matches(text_, j, true, [&](const SvCardinalMatch& last) {
            offer(equals_first_code, last.end, left.weight + middle.weight + last.weight, [&](std::string& words) {
                append_words(text_, left, words);
                words += " är ";
                append_words(text_, middle, words);
                words += ' ';
                words += sign;
                words += ' ';
                sv_cardinal_match_words(text_, last, words);
            });
        });
    }

    template <class Words>
    void offer(std::int32_t code, std::size_t end, std::int64_t weights, Words&& statement)
    {
        // The weight is sv_number_weight plus the weights of the operands. The callback refers to
        // locals of the calling functions, so it can be used only while emit is running.
        sink_.emit(end, sv_number_weight + weights, code, [&] {
            std::string text = "measure { units: \"math\" cardinal { integer: \"";
            statement(text);
            text += "\" } preserve_order: true }";
            return text;
        });
    }

    SvText text_;
    ReadingSink& sink_;
};

} // namespace

// Needs pos inside the text, because text[pos] is read without a bounds check.
void sv_tag_arithmetic(SvText text, std::size_t pos, ReadingSink& sink)
{
    // A leading sign leaves no operand: numbers are read only unsigned, and
    // letters at the start itself.
    if (text[pos] == U'-' || text[pos] == U'\u2212')
        return;
    Statement statement(text, sink);
    each_operand(text, pos, true, [&](const Operand& left) {
        // The rest is tried both at the operand's end and past a space, which lets "2+3=5" and "2
        // + 3 = 5" share one path.
        sv_here_and_after_space(text, left.end, [&](std::size_t i) { statement.after_left(left, i); });
    });
}

} // namespace tavro::normaliser::sv
