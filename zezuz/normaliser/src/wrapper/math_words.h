#pragma once
// The words 34 languages read arithmetic signs with. Having them also marks
// a language whose preparation, sentence marks and final spacing differ.

#include <array>
#include <string_view>

namespace tavro::normaliser {

enum class MathOperation { minus = 0, plus, equals, times, divided_by, power, number_sign };

struct MathWords {
    std::string_view code;
    std::array<std::string_view, 7> words; // by MathOperation

    std::string_view word(MathOperation op) const { return words[static_cast<int>(op)]; }
};

// None for en de es fr it pt ja ko zh and any other code.
const MathWords* math_words_for(std::string_view code);

} // namespace tavro::normaliser
