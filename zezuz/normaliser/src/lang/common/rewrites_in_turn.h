#pragma once
// A language's text rewrites before tagging, one after another.

#include "text/utf8.h"

#include <optional>
#include <span>
#include <utility>

namespace tavro::normaliser {

// Each step run on what the one before it made (the text itself at first):
// the last text made, or none where no step changed anything.
template <class... Steps>
std::optional<CodePoints> rewrite_in_turn(std::span<const char32_t> chars, const Steps&... steps)
{
    std::optional<CodePoints> out;
    const auto run = [&](const auto& step) {
        if (std::optional<CodePoints> next = step(out ? std::span<const char32_t>(*out) : chars))
            out = std::move(next);
    };
    (run(steps), ...);
    return out;
}

} // namespace tavro::normaliser
