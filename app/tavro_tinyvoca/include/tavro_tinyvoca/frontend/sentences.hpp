#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the voice cuts a text before the model reads it: into sentences, a
// final mark where the text has none, and shorter pieces when one is too
// long for a single run of the model.
namespace tavro::tinyvoca {

// The text's sentences, white space runs made single spaces. A piece ending
// in a title or an initial with its period goes on into the next; pieces
// without a letter or digit are dropped.
std::vector<std::u16string> sentences(std::u16string_view text);

// The text with a final "." when its last word has no closing mark; text
// that has one, or only white space, comes back unchanged.
std::u16string finished(std::u16string_view text);

// A piece split after its clause marks, else its words in two halves (the
// first the larger); empty for a single word.
std::vector<std::u16string> shorter(std::u16string_view text);

// Whether any code point is a letter or digit.
bool anyAlnum(std::u16string_view text);

}  // namespace tavro::tinyvoca
