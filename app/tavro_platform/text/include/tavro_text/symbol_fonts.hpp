#pragma once

#include <string_view>

// The characters that Word's symbol fonts draw for their own codes. Word
// keeps a symbol font's codes, often moved up to U+F020..U+F0FE, and a list's
// bullets and a bulleted paragraph's first character are mostly such codes.
namespace tavro::text {

// OpenSymbol is a Unicode font: only the codes of its symbol range, which
// its bytes become under the symbol character set, are its own.
enum class SymbolFont { none, symbol, wingdings, openSymbol };

// The symbol font of that name, in any case ("Symbol", "Wingdings",
// "OpenSymbol").
SymbolFont symbolFontNamed(std::string_view name);

// The character the font draws for the code, or the code itself when the
// font draws nothing known for it.
char16_t fromSymbolFont(SymbolFont font, char16_t code);

// The font a bullet given as this private-use code is set in when no font
// it names is known: Wingdings for the codes of its bullets (U+F0A7 "▪",
// U+F0D8 "➢"), Symbol for every other (U+F0B7 "•").
SymbolFont usualBulletFont(char16_t code);

}  // namespace tavro::text
