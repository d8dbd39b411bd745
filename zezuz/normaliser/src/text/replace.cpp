#include "text/replace.h"

namespace tavro::normaliser {

// Builds the result anew rather than replacing in place: the text between
// matches is copied once, however many matches there are.
void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    std::size_t at = text.find(from);
    if (at == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (; at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start);
    text = std::move(out);
}

} // namespace tavro::normaliser
