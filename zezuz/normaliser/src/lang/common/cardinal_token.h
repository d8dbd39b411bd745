#pragma once
// The token text of a cardinal whose words a reader has already spoken, as
// many languages' readers write it.

#include <string>
#include <string_view>

namespace tavro::normaliser {

// `cardinal { negative: "true" integer: "words" }`, with the negative field
// only when negative is set. The words go in as they are, unescaped.
inline std::string cardinal_token_text(bool negative, std::string_view words)
{
    std::string text = "cardinal { ";
    if (negative)
        text += "negative: \"true\" ";
    text += "integer: \"";
    text += words;
    text += "\" }";
    return text;
}

} // namespace tavro::normaliser
