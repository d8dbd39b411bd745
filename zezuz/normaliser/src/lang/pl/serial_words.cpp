/*
 * Reads a code as spoken words and lists the ways of cutting it at its separators. The token
 * reader groups bytes into runs and turns digit runs into words; two recursive walks use it to
 * test the heads and tails of a cut. One walk emits numbered candidates, the other builds their
 * texts. Both must try cuts in the same order and under the same limit, because a reading is found
 * by its position alone.
 */
#include "lang/pl/serial_words.h"

#include "lang/common/numbers.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::pl {
namespace {

enum class Run : std::uint8_t { letters, digits, stops };

// The full stop is a separator here and also a run kind below, so "1.2" can be one token or two.
bool is_separator(char c)
{
    return c == '-' || c == '.' || c == '/' || c == ':' || c == '_';
}

std::optional<Run> kind_of(char c)
{
    if (is_ascii_letter(c))
        return Run::letters;
    if (is_ascii_digit(c))
        return Run::digits;
    if (c == '.')
        return Run::stops;
    return std::nullopt;
}

// The runs of letters, digits and full stops; none for any other byte.
std::optional<std::vector<std::pair<Run, std::string_view>>> runs_of(std::string_view token)
{
    std::vector<std::pair<Run, std::string_view>> runs;
    for (std::size_t i = 0; i < token.size();) {
        const auto kind = kind_of(token[i]);
        if (!kind)
            return std::nullopt;
        std::size_t j = i + 1;
        // Runs are maximal: "1..2" yields a single run "..", which the token reader does not take
        // for a decimal stop.
        while (j < token.size() && kind_of(token[j]) == kind)
            ++j;
        runs.emplace_back(*kind, token.substr(i, j - i));
        i = j;
    }
    return runs;
}

// The digit reader is only a fallback, so nothing comes back only when both readers refuse the
// run.
std::optional<std::string> digit_run_words(std::string_view run)
{
    if (auto words = pl_cardinal_words(run, false, false))
        return words;
    return pl_digit_words(run);
}

} // namespace

bool pl_is_serial_token(std::string_view text)
{
    return !text.empty() && pl_serial_token_words(text).has_value();
}

// Accepts up to three alternating runs of letters and digits, copying letters as written. A full
// stop passes only singly and between digit runs: "X5.5" gives "X", the words of 5, "kropka" and
// the words of 5 again, while "5." and ".5" give nothing.
std::optional<std::string> pl_serial_token_words(std::string_view token)
{
    const auto runs = runs_of(token);
    if (!runs || runs->empty())
        return std::nullopt;
    std::string out;
    std::size_t spoken_runs = 0;
    std::optional<Run> previous;
    for (std::size_t i = 0; i < runs->size(); ++i) {
        const auto& [kind, text] = (*runs)[i];
        if (kind == Run::stops || previous == kind)
            return std::nullopt;
        if (++spoken_runs > 3)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        if (kind == Run::letters) {
            out += text;
        } else {
            const auto words = digit_run_words(text);
            if (!words)
                return std::nullopt;
            out += *words;
            // Takes a stop and the number after it together, hence the step of two. A stop left
            // over reaches the top of the outer loop and refuses the token.
            while (i + 2 < runs->size() && (*runs)[i + 1].second == "." && (*runs)[i + 2].first == Run::digits) {
                const auto more = digit_run_words((*runs)[i + 2].second);
                if (!more)
                    return std::nullopt;
                out += " kropka " + *more;
                i += 2;
            }
        }
        previous = kind;
    }
    return out;
}

namespace {

// The starts of tails found to give no way of cutting: a code of dotted
// numbers followed by anything a token cannot end with ("1.1.1….1.?") has
// exponentially many ways of cutting its head and none of reading its
// tail, so each such tail is walked once. A tail that gave nothing gives
// nothing later too, however many cuts were made before it.
class DeadTails {
public:
    // The extra slot is for the empty tail, as after the hyphen of "B-", whose offset equals the
    // text's size.
    explicit DeadTails(std::string_view text) : text_(text), dead_(text.size() + 1) {}
    bool dead(std::string_view tail) const { return dead_[offset(tail)]; }
    void mark(std::string_view tail) { dead_[offset(tail)] = true; }

private:
    // A tail is identified by its length alone, so it must be a suffix of the text given to the
    // constructor.
    std::size_t offset(std::string_view tail) const { return text_.size() - tail.size(); }
    std::string_view text_;
    std::vector<bool> dead_;
};

// The whole text comes first, then cuts from left to right, depth first. "1.2.3" gives 0: uncut;
// 1: 1|2.3 at penalty 0.1; 2: 1|2|3 at 0.2; 3: 1.2|3 at 0.1. Cuts at other separators add no
// penalty.
void split_candidates(std::string_view text, SerialSink& sink, double penalty, DeadTails& dead)
{
    // Checking on entry is enough, as a call adds at most one candidate itself. Six dotted numbers
    // have 2^5 = 32 ways and just reach the limit.
    if (sink.counter >= pl_serial_most_cuts || dead.dead(text))
        return;
    ++sink.tails_walked;
    const std::int32_t before = sink.counter;
    if (pl_is_serial_token(text))
        sink.out.push_back({std::string(), sink.end, pl_serial_weight + weight_from_cost(penalty), sink.counter++});
    for (std::size_t i = 0; i < text.size(); ++i)
        if (is_separator(text[i]) && pl_is_serial_token(text.substr(0, i)))
            split_candidates(text.substr(i + 1), sink, penalty + (text[i] == '.' ? 0.1 : 0), dead);
    // An unchanged counter also means the limit was not met inside this call, so a tail is never
    // marked merely because the walk was cut short.
    if (sink.counter == before)
        dead.mark(text);
}

// Mirrors the walk above step for step; a change to the order, the limit or the dead-tail rule in
// one must be made in the other.
void serial_readings(std::string_view text, std::vector<std::string>& parts, std::vector<SerialReading>& out,
                     double penalty, DeadTails& dead, std::size_t& walked)
{
    if (out.size() >= pl_serial_most_cuts || dead.dead(text))
        return;
    ++walked;
    const std::size_t before = out.size();
    if (const auto words = pl_serial_token_words(text)) {
        std::string reading;
        for (const std::string& part : parts)
            reading += part + " ";
        out.emplace_back(reading + *words, penalty);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_separator(text[i]))
            continue;
        const auto head = pl_serial_token_words(text.substr(0, i));
        if (!head)
            continue;
        // The heads cut so far lead each reading made deeper down. The pop after the call restores
        // the caller's list for the next cut.
        parts.push_back(*head);
        serial_readings(text.substr(i + 1), parts, out, penalty + (text[i] == '.' ? 0.1 : 0), dead, walked);
        parts.pop_back();
    }
    if (out.size() == before)
        dead.mark(text);
}

} // namespace

void pl_serial_split_candidates(std::string_view text, SerialSink& sink, double penalty)
{
    DeadTails dead(text);
    split_candidates(text, sink, penalty, dead);
}

// A reading's index equals its candidate's number only if out starts with as many entries as the
// sink's counter started from.
std::size_t pl_serial_readings(std::string_view text, std::vector<std::string>& parts,
                               std::vector<SerialReading>& out, double penalty)
{
    DeadTails dead(text);
    std::size_t walked = 0;
    serial_readings(text, parts, out, penalty, dead, walked);
    return walked;
}

} // namespace tavro::normaliser::pl
