/*
 * Checks a language against its tables at several depths: whole sentences through a Normalise
 * function, the lattice's choice through CheckedLanguage, single candidates straight from the
 * taggers, and single items through verbalize_token. Each check walks the rows, compares text for
 * text and returns one message per mismatch, going on after a failure. The checks use only the
 * rows that were read: a caller must look at the problems of the TableFile itself, or refused rows
 * go unnoticed.
 */
#include "harness/golden_tables.h"

#include "tavro_normaliser/tn.h"
#include "text/utf8.h"

#include <charconv>
#include <memory>
#include <thread>

namespace tavro::normaliser::harness {
namespace {

// Escapes the text so that look-alike characters show in messages. Quotes inside it stay as they
// are.
std::string quoted(std::string_view text)
{
    return "\"" + escape_field(text) + "\"";
}

// Takes the whole text or nothing: "12x", "+5", " 5" and the empty text give nullopt, and so does
// a value too large for 64 bits. A minus sign is accepted.
std::optional<std::int64_t> number(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "*", a number, or a range "from..to".
struct Pattern {
    // While this is set the bounds are ignored, so a default Pattern matches everything.
    bool any = true;
    std::int64_t from = 0;
    std::int64_t to = 0;

    bool matches(std::int64_t v) const { return any || (v >= from && v <= to); }
};

// "0..999" splits into 0 and 999, both included; "5" has no dots and becomes 5 to 5. A missing
// bound, as in "5..", or a reversed range gives nullopt, which check_readers reports as an
// unreadable row.
std::optional<Pattern> pattern(std::string_view text)
{
    if (text == "*")
        return Pattern{};
    const std::size_t dots = text.find("..");
    const auto from = number(text.substr(0, dots));
    const auto to = dots == std::string_view::npos ? from : number(text.substr(dots + 2));
    if (!from || !to || *from > *to)
        return std::nullopt;
    return Pattern{false, *from, *to};
}

struct Proposed {
    std::size_t tagger;
    SpanCandidate candidate;
};

// Every candidate proposed at pos, as the lattice asks: each tagger at every
// position from the start up to pos, then the ones at pos rendered.
std::vector<SpanCandidate> proposed_at(const Language& language, std::span<const char32_t> chars, std::size_t pos)
{
    std::vector<Proposed> at;
    const auto taggers = language.taggers();
    // Positions before pos are asked too, because a tagger may prepare or remember something on
    // the way; their candidates are dropped.
    for (std::size_t p = 0; p <= pos && p < chars.size(); ++p) {
        for (std::size_t t = 0; t < taggers.size(); ++t) {
            std::vector<SpanCandidate> out;
            taggers[t]->propose(chars, p, out);
            if (p == pos)
                for (SpanCandidate& c : out)
                    at.push_back({t, std::move(c)});
        }
    }
    std::vector<SpanCandidate> rendered;
    for (Proposed& p : at) {
        // An end outside the sentence is left out before render sees it; such candidates are the
        // contract checker's business.
        if (p.candidate.end <= pos || p.candidate.end > chars.size())
            continue;
        taggers[p.tagger]->render(chars, pos, p.candidate);
        // Added after render, which must see the rank the tagger gave. Rank 7 of tagger 2 becomes
        // 2007, the form the reader tables use.
        p.candidate.rank += static_cast<std::int32_t>(1000 * p.tagger);
        rendered.push_back(std::move(p.candidate));
    }
    return rendered;
}

std::string describe(const SpanCandidate& c)
{
    return "end " + std::to_string(c.end) + " weight " + std::to_string(c.weight) + " rank " +
           std::to_string(c.rank) + " " + quoted(c.text);
}

} // namespace

// The numbers are the least and most fields a row may have, and the list names the columns that
// must be NFC. Token texts have no such column.
TableFile read_sentences(const std::string& path) { return read_table(path, 2, 3, {0}); }
TableFile read_readers(const std::string& path) { return read_table(path, 7, 7, {0}); }
TableFile read_tokens(const std::string& path) { return read_table(path, 2, 2, {}); }
TableFile read_words(const std::string& path) { return read_table(path, 1, 1, {0}); }

// std::function needs a callable that can be copied, so the handle sits in a shared_ptr: copies of
// the result share it, and the last one frees it.
Normalise through_c_entry(std::string code)
{
    const std::shared_ptr<NormalizerHandle> handle(tn_handle_new(nullptr, 0), tn_handle_free);
    return [handle, code = std::move(code)](std::string_view text) {
        char* out = tn_normalize(handle.get(), text.data(), text.size(), code.data(), code.size());
        // Copied before the C string is given back, as out must not be read after tn_string_free.
        std::string result(out);
        tn_string_free(out);
        return result;
    };
}

// language and normalise should stand for the same language, since one answers the third column
// and the other the second. A row can fail on both and then gives two problems. Contract problems
// found by the checked run are not passed on here.
std::vector<std::string> check_sentences(const Language& language, const Normalise& normalise,
                                         const TableFile& table)
{
    std::vector<std::string> problems;
    const CheckedLanguage checked(language);
    for (const TableRow& row : table.rows) {
        const std::string& input = row.fields[0];
        const std::string spoken = normalise(input);
        if (spoken != row.fields[1])
            problems.push_back(row.where + ": " + quoted(input) + " gave " + quoted(spoken) + ", expected " +
                               quoted(row.fields[1]));
        // The token text column is optional, and only rows that have it run through the checker.
        if (row.fields.size() == 3) {
            const std::string tags = checked.run(input).token_text;
            if (tags != row.fields[2])
                problems.push_back(row.where + ": " + quoted(input) + " chose " + quoted(tags) + ", expected " +
                                   quoted(row.fields[2]));
        }
    }
    return problems;
}

// Each worker writes only to its own element of results, which has its full size before the first
// thread starts, so no lock is needed. The lambdas refer to locals of this function, so all
// workers must be joined before it returns.
std::vector<std::string> check_sentences_on_threads(const TableFile& table, std::string code, std::size_t threads)
{
    const std::size_t n = table.rows.size();
    std::vector<std::vector<std::string>> results(threads);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Each thread its own handle, so that one's cache does not
            // answer for another, and its own starting row.
            const Normalise normalise = through_c_entry(code);
            for (std::size_t i = 0; i < n; ++i)
                results[t].push_back(normalise(table.rows[(i + t * n / threads) % n].fields[0]));
        });
    for (std::thread& worker : workers)
        worker.join();
    std::vector<std::string> problems;
    for (std::size_t t = 0; t < threads; ++t)
        for (std::size_t i = 0; i < n; ++i) {
            // The same index formula as in the worker. With 100 rows and 8 threads, thread 3
            // starts at row index 37 and wraps round after 99.
            const TableRow& row = table.rows[(i + t * n / threads) % n];
            if (results[t][i] != row.fields[1])
                problems.push_back(row.where + ": thread " + std::to_string(t) + " gave " + quoted(results[t][i]) +
                                   ", expected " + quoted(row.fields[1]));
        }
    return problems;
}

// Looks among the candidates at one position for one that fits end, weight, rank and text. A "+"
// row fails without such a candidate, a "-" row fails with one. The span matcher is not asked, so
// its candidates cannot satisfy a row.
std::vector<std::string> check_readers(const Language& language, const TableFile& table)
{
    std::vector<std::string> problems;
    for (const TableRow& row : table.rows) {
        const auto& f = row.fields;
        const auto pos = number(f[1]);
        const auto end = number(f[3]);
        const auto weight = pattern(f[4]);
        const auto rank = pattern(f[5]);
        const CodePoints chars = to_code_points(f[0]);
        // The sign is tested before the cast, which would turn a negative position into a huge
        // one. The position counts code points, so it is held against chars and not against the
        // bytes of the field.
        if (!pos || !end || !weight || !rank || (f[2] != "+" && f[2] != "-") || *pos < 0 ||
            static_cast<std::size_t>(*pos) >= chars.size()) {
            problems.push_back(row.where + ": the row does not read as input, position, +/-, end, weight, rank, text");
            continue;
        }
        const std::vector<SpanCandidate> found = proposed_at(language, chars, static_cast<std::size_t>(*pos));
        const SpanCandidate* match = nullptr;
        for (const SpanCandidate& c : found)
            if (static_cast<std::int64_t>(c.end) == *end && weight->matches(c.weight) && rank->matches(c.rank) &&
                (f[6] == "*" || c.text == f[6]))
                match = match ? match : &c;
        if (f[2] == "+" && !match) {
            std::string message = row.where + ": " + quoted(f[0]) + " at " + f[1] + " proposed no " + f[3] + "/" +
                                  f[4] + "/" + f[5] + " " + quoted(f[6]) + "; it proposed:";
            // Candidates with the wanted end are the likely near misses, so only these are listed.
            for (const SpanCandidate& c : found)
                if (static_cast<std::int64_t>(c.end) == *end)
                    message += " [" + describe(c) + "]";
            problems.push_back(message);
        }
        if (f[2] == "-" && match)
            problems.push_back(row.where + ": " + quoted(f[0]) + " at " + f[1] + " proposed " + describe(*match) +
                               ", which it must not");
    }
    return problems;
}

// The column holds the inside of one item, so it is wrapped before parsing. It must give one item
// with one field, whose children go to verbalize_token. Anything else shows as "<unparsed>", and a
// language that declines the item shows as "none", which a row may expect.
std::vector<std::string> check_tokens(const Language& language, const TableFile& table)
{
    std::vector<std::string> problems;
    for (const TableRow& row : table.rows) {
        const auto items = parse_token_text("tokens { " + row.fields[0] + " }");
        std::string spoken = "<unparsed>";
        if (items && items->size() == 1 && (*items)[0].size() == 1)
            spoken = language.verbalize_token((*items)[0][0].children).value_or("none");
        if (spoken != row.fields[1])
            problems.push_back(row.where + ": " + quoted(row.fields[0]) + " gave " + quoted(spoken) + ", expected " +
                               quoted(row.fields[1]));
    }
    return problems;
}

std::vector<std::string> check_words(const Normalise& normalise, const TableFile& table)
{
    std::vector<std::string> problems;
    for (const TableRow& row : table.rows) {
        const std::string spoken = normalise(row.fields[0]);
        if (spoken != row.fields[0])
            problems.push_back(row.where + ": the plain word " + quoted(row.fields[0]) + " came back as " +
                               quoted(spoken));
    }
    return problems;
}

// Takes the first column of each row, in table order and with repeats kept. Token tables do not
// belong here, as their first column is token text and not a sentence.
std::vector<NamedInput> golden_inputs(const std::vector<const TableFile*>& tables)
{
    std::vector<NamedInput> inputs;
    for (const TableFile* table : tables)
        for (const TableRow& row : table->rows)
            inputs.push_back({row.where, row.fields[0]});
    return inputs;
}

} // namespace tavro::normaliser::harness
