#pragma once
// How a reader reports its readings, once to propose them and once more to
// render the one the lattice chose. Proposing collects bare spans; rendering
// runs the reader again at the same start and builds the token text of the
// reading with the chosen end, weight and rank, and of no other.

#include "language.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::normaliser {

// Receives every reading a sink of each() is given: its end, weight and
// token text (empty unless the sink builds text).
using ReadingReport = std::function<void(std::size_t end, std::int64_t weight, std::string text)>;

class ReadingSink {
public:
    static ReadingSink collect(std::vector<SpanCandidate>& out) { return ReadingSink(&out, 0, 0, 0); }
    static ReadingSink render(std::uint32_t end, std::int64_t weight, std::int32_t rank)
    {
        return ReadingSink(nullptr, end, weight, rank);
    }
    // Hands every reading to report, for a reader that reads part of a
    // longer span with another reader: with its text when with_text is set.
    static ReadingSink each(ReadingReport report, bool with_text)
    {
        ReadingSink sink(nullptr, 0, 0, 0);
        sink.state_ = with_text ? State::each_with_text : State::each;
        sink.report_ = std::move(report);
        return sink;
    }

    // Reports one reading; build() runs only when this is the reading asked
    // for, and returns its token text.
    template <class Build>
    void emit(std::size_t end, std::int64_t weight, std::int32_t rank, Build&& build)
    {
        if (state_ == State::collect)
            out_->push_back({std::string(), static_cast<std::uint32_t>(end), weight, rank});
        else if (state_ == State::render && matches(end, weight, rank))
            finish(build());
        else if (state_ == State::each)
            report_(end, weight, std::string());
        else if (state_ == State::each_with_text)
            report_(end, weight, build());
    }
    template <class Build>
    void emit(std::size_t end, std::int64_t weight, Build&& build)
    {
        emit(end, weight, 0, std::forward<Build>(build));
    }

    // Whether a reading's text is wanted at all: false while collecting,
    // after the reading asked for was rendered and when each() builds none.
    bool wants_text() const { return state_ == State::render || state_ == State::each_with_text; }
    bool done() const { return state_ == State::rendered; }
    std::string take_text() { return std::move(text_); }

private:
    enum class State : std::uint8_t { collect, render, rendered, each, each_with_text };
    ReadingSink(std::vector<SpanCandidate>* out, std::uint32_t end, std::int64_t weight, std::int32_t rank)
        : state_(out != nullptr ? State::collect : State::render), out_(out), end_(end), weight_(weight), rank_(rank)
    {
    }
    bool matches(std::size_t end, std::int64_t weight, std::int32_t rank) const
    {
        return end == end_ && weight == weight_ && rank == rank_;
    }
    void finish(std::string text)
    {
        text_ = std::move(text);
        state_ = State::rendered;
    }

    State state_;
    std::vector<SpanCandidate>* out_;
    std::uint32_t end_;
    std::int64_t weight_;
    std::int32_t rank_;
    std::string text_;
    ReadingReport report_;
};

// Runs a reader again at the start of a chosen reading and returns the text
// of the first reading it reports with that end, weight and rank. A reader
// that does not report it again is a fault of the reader, contained by the
// sentence driver (the sentence stays as written).
std::string render_by_rerun(std::uint32_t end, std::int64_t weight, std::int32_t rank,
                            const std::function<void(ReadingSink&)>& rerun);
// The same for a candidate, whose text it fills.
void render_by_rerun(SpanCandidate& candidate, const std::function<void(ReadingSink&)>& rerun);

// What the thread's readers are asked for just now: bare spans (propose
// only) or text, for any end or one wanted end, every form or one.
struct ReadingMode {
    bool propose_only = false;
    std::optional<std::uint32_t> wanted_end; // none: any end
    std::uint8_t form = 0;                   // 0: every form
};

ReadingMode& reading_mode();

// Sets the thread's reading mode for one scope and puts the previous one
// back on every exit, a fault inside a reader included.
class ReadingModeScope {
public:
    ReadingModeScope(bool propose_only, std::optional<std::uint32_t> wanted_end, std::uint8_t form);
    ReadingModeScope(const ReadingModeScope&) = delete;
    ReadingModeScope& operator=(const ReadingModeScope&) = delete;
    ~ReadingModeScope();

private:
    ReadingMode& mode_;
    ReadingMode saved_;
};

} // namespace tavro::normaliser
