#pragma once
// How the Kannada readers report the readings of one chunk: each reading
// stands for the whole chunk, so only its weight, priority and token text
// vary. The text is built only for the reading the lattice chose (see
// ReadingSink). After "~" or "±" the numeric and amount readings of the
// rest come once more behind the sign's word, cheaper, unless they are
// plain words or ordinals.

#include "lang/common/reading_sink.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::normaliser::kn {

// The class of a reading's token text, as far as the frame must know it.
enum class KnHead : std::uint8_t { name, ordinal, other };

class KnReadings {
public:
    KnReadings(ReadingSink& sink, std::size_t end) : sink_(sink), end_(end) {}
    // Readings of the text after an approximation sign: behind its word,
    // weight_delta added, plain words and ordinals left out.
    KnReadings(ReadingSink& sink, std::size_t end, std::string_view sign_word, std::int64_t weight_delta)
        : sink_(sink), end_(end), sign_word_(sign_word), weight_delta_(weight_delta)
    {
    }

    template <class Build>
    void add(std::int64_t weight, std::int32_t priority, KnHead head, Build&& build)
    {
        if (!sign_word_.empty() && head != KnHead::other)
            return;
        sink_.emit(end_, weight + weight_delta_, priority, [&] {
            if (sign_word_.empty())
                return std::string(build());
            std::string text = "name: \"";
            text += sign_word_;
            text += "\" } tokens { ";
            text += build();
            return text;
        });
    }
    bool done() const { return sink_.done(); }

private:
    ReadingSink& sink_;
    std::size_t end_;
    std::string_view sign_word_;
    std::int64_t weight_delta_ = 0;
};

} // namespace tavro::normaliser::kn
