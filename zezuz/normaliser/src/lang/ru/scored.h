#pragma once
// The best of several readings of one span, as the measure and money
// readers keep it: proposing scores the readings only; writing runs them
// again with the chosen weight as target and builds the text of the first
// reading that has it.

#include <cstdint>
#include <optional>
#include <string>

namespace tavro::normaliser::ru {

struct ScoredText {
    std::int64_t weight = 0;
    std::string text; // empty unless asked for
};

class BestReading {
public:
    BestReading(bool output, std::int64_t target) : output_(output), target_(target) {}

    // A reading whose weight follows its number: kept when strictly lower.
    template <class Build>
    void offer(std::int64_t weight, Build&& build)
    {
        if (!best_ || weight < *best_)
            best_ = weight;
        write(weight, build);
    }
    // A reading of fixed weight: kept only over a dearer best.
    template <class Build>
    void offer_fixed(std::int64_t weight, Build&& build)
    {
        if (!best_ || *best_ > weight)
            best_ = weight;
        write(weight, build);
    }

    std::optional<ScoredText> result() const
    {
        if (!best_)
            return std::nullopt;
        return ScoredText{*best_, text_};
    }

private:
    template <class Build>
    void write(std::int64_t weight, Build& build)
    {
        if (output_ && !written_ && weight == target_) {
            text_ = build();
            written_ = true;
        }
    }

    bool output_;
    std::int64_t target_;
    std::optional<std::int64_t> best_;
    std::string text_;
    bool written_ = false;
};

} // namespace tavro::normaliser::ru
