#include "lang/ml/readings.h"

namespace tavro::normaliser::ml {

std::string ml_name_text(std::string_view words)
{
    std::string out = "name: \"";
    for (char c : words) {
        if (c == ' ')
            out += "\u00A0";
        else
            out += c;
    }
    out += '"';
    return out;
}

} // namespace tavro::normaliser::ml
