#pragma once
// A span that holds a longer run of punctuation marks than any reading does
// is read by no reader. A tagger that grows its spans one character at a
// time stops there, so that a run of n marks costs it time in proportion to
// n rather than to n² spans each read again at its end.

#include "lang/common/span_matcher.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser {

// The most marks in a row a reading holds (a dictated address with a run
// of dashes or full stops in it).
inline constexpr std::size_t longest_mark_run = 64;

// Where a run of marks ahead of an end was last found to end, kept by a
// tagger for the text it reads: the starts inside one long run then find it
// at once, where each walked the run again.
struct MarkRunAhead {
    const CharSet* marks = nullptr;
    const char32_t* text = nullptr;
    std::size_t size = 0;
    std::size_t from = 0;
    std::size_t end = 0;
    void clear() { marks = nullptr; }
};

class MarkRun {
public:
    // in_words: marks a word of the language holds (apostrophes), which
    // end no run of marks. kept: the tagger's record of the last run ahead
    // in the text it reads.
    explicit MarkRun(const CharSet& marks, std::u32string_view in_words = {}, MarkRunAhead* kept = nullptr)
        : marks_(marks), in_words_(in_words), kept_(kept)
    {
    }

    // Takes the span's next character: false from the first run of marks
    // longer than any reading holds on, for the span and every longer one.
    bool take(char32_t c)
    {
        run_ = is_mark(c) ? run_ + 1 : 0;
        readable_ = readable_ && run_ <= longest_mark_run;
        return readable_;
    }

    // Whether a span past such a run may still matter if it ends at e: only
    // where a reading can start at e, which a longer run of marks ahead of
    // e rules out. Otherwise end moves on to the next end worth offering
    // (a run's end is looked for once per run, so the cost per span start
    // grows with the text, not with the ends).
    bool worth_ending(std::span<const char32_t> chars, std::size_t& end)
    {
        if (end >= chars.size() || !is_mark(chars[end]))
            return true;
        if (end >= ahead_end_)
            ahead_end_ = run_ahead_end(chars, end);
        if (ahead_end_ - end <= longest_mark_run)
            return true;
        end = ahead_end_ - longest_mark_run - 1;
        return false;
    }

private:
    // The end of the run of marks at end, a mark: the same for every end
    // inside the run.
    std::size_t run_ahead_end(std::span<const char32_t> chars, std::size_t end)
    {
        if (kept_ != nullptr && kept_->marks == &marks_ && kept_->text == chars.data() && kept_->size == chars.size() &&
            kept_->from <= end && end < kept_->end)
            return kept_->end;
        // A character like the one before it is a mark too: a run of one
        // mark is walked without asking the set at each character.
        std::size_t ahead = end + 1;
        while (ahead < chars.size() && (chars[ahead] == chars[ahead - 1] || is_mark(chars[ahead])))
            ++ahead;
        if (kept_ != nullptr)
            *kept_ = {&marks_, chars.data(), chars.size(), end, ahead};
        return ahead;
    }

    bool is_mark(char32_t c) const
    {
        return char_set_contains(marks_, c) && in_words_.find(c) == std::u32string_view::npos;
    }

    const CharSet& marks_;
    std::u32string_view in_words_;
    MarkRunAhead* kept_;
    std::size_t ahead_end_ = 0;
    std::size_t run_ = 0;
    bool readable_ = true;
};

} // namespace tavro::normaliser
