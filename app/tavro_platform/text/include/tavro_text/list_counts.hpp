#pragma once

#include <cstddef>
#include <string>

// A list item's count written as word processors number their lists.
namespace tavro::text {

// "12".
std::u16string decimalCount(int n);

// "xiv" or "XIV"; in figures outside 1 to 3999.
std::u16string romanCount(int n, bool upper);

// "a" to "z", then "aa" to "zz", and so on, at most `longest` letters; in
// figures below 1.
std::u16string letterCount(int n, bool upper, std::size_t longest);

// "1st", "2nd", "3rd", "4th", and "11th" to "13th" whatever their last figure.
std::u16string ordinalCount(int n);

// "①" to "㊿"; in figures outside 1 to 50.
std::u16string circledCount(int n);

}  // namespace tavro::text
