#pragma once
// The readings the Malayalam recognisers find for one span: weight and kind
// always, token text only when it is wanted, that is when the lattice's
// chosen candidate is rendered or another reader builds on the text.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::ml {

// One reading of a whole span: the token text without its tokens { }
// wrapper (empty while only proposing), the path weight and the kind, which
// breaks ties between equal weights.
struct MalayalamReading {
    std::string text;
    std::uint64_t weight;
    std::int32_t kind;
};

class MalayalamReadings {
public:
    explicit MalayalamReadings(bool want_text) : want_text_(want_text) {}

    bool want_text() const { return want_text_; }

    // Appends a reading; text() runs only when text is wanted.
    template <class Text>
    void push(std::uint64_t weight, std::int32_t kind, Text&& text)
    {
        readings_.push_back({want_text_ ? std::string(text()) : std::string(), weight, kind});
    }

    std::vector<MalayalamReading>& list() { return readings_; }
    const std::vector<MalayalamReading>& list() const { return readings_; }

private:
    bool want_text_;
    std::vector<MalayalamReading> readings_;
};

// The token text of a single name field, every space a no-break space.
std::string ml_name_text(std::string_view words);

} // namespace tavro::normaliser::ml
