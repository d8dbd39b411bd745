#pragma once
// One reading of a text serves proposing and writing alike: it returns the
// reading's cost when it accepts the text, and writes the token text only
// when asked for it. Proposing and writing so cannot disagree on a text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::pa {

using PaCost = std::optional<std::int64_t>;
// A reading: the text read, where to write its token text (none: only
// decide and cost).
using PaReading = PaCost (*)(std::string_view text, std::string* out);

inline void pa_write(std::string* out, std::string_view text)
{
    if (out != nullptr)
        out->append(text);
}

// key: "value", the value as it is.
inline void pa_write_field(std::string* out, std::string_view key, std::string_view value)
{
    if (out == nullptr)
        return;
    out->append(key).append(": \"").append(value).append("\"");
}

// The token text of a reading, or none.
inline std::optional<std::string> pa_written(PaReading reading, std::string_view text)
{
    std::string out;
    if (!reading(text, &out))
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::pa
