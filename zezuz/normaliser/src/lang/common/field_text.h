#pragma once
// One field of a token text written out: key: "value", alone or after the
// fields before it.

#include <string>
#include <string_view>

namespace tavro::normaliser {

// The value goes between the quotes as it is: the caller has made sure it
// holds no double quote followed by a space.
inline std::string field_text(std::string_view key, std::string_view value)
{
    std::string out;
    out.reserve(key.size() + value.size() + 4);
    out += key;
    out += ": \"";
    out += value;
    out += '"';
    return out;
}

// Appends key: "value" to the fields already written, a space apart.
inline void append_field(std::string& out, std::string_view key, std::string_view value)
{
    if (!out.empty())
        out += ' ';
    out += field_text(key, value);
}

} // namespace tavro::normaliser
