#pragma once
// An embedded table of two columns read once as a map from its first column
// to its second.

#include "built_once.h"
#include "lang/common/embedded_table.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace tavro::normaliser {

// A key's first row gives its value; later rows of the same key are passed
// over.
template <std::string_view (*Text)()>
const std::unordered_map<std::string, std::string>& embedded_map()
{
    static const BuiltOnce<std::unordered_map<std::string, std::string>> map([] {
        std::unordered_map<std::string, std::string> out;
        for (const TsvRow& row : embedded_rows<Text>())
            out.emplace(row[0], row[1]);
        return out;
    });
    return map.get();
}

} // namespace tavro::normaliser
