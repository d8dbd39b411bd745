// The character classes that the tokenizer splits text by.
#pragma once

namespace tavro::zezuz {

enum class CharClass { number, letter, white_space, other };
CharClass char_class(char32_t c);

}  // namespace tavro::zezuz
