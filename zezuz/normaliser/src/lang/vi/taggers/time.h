#pragma once
// Clock times: "8:30", "8h30p", "8 giờ 30 phút", each with an optional day
// half or zone ("8:30 PM"), and minutes and seconds alone ("5p30s"). One
// enumeration serves the tagger's propose and render and a side of a range.

#include "language.h"
#include "text/word_table.h"

#include <functional>
#include <string>

namespace tavro::normaliser::vi {

struct ViTimeReading {
    int hours = -1; // -1: absent
    int minutes = -1;
    int seconds = -1;
    const TsvRow* zone = nullptr; // the suffix row, cells written and spoken
    std::size_t end = 0;
};

// Every reading at pos, in the order the tagger proposes them.
void vi_time_readings(std::span<const char32_t> chars, std::size_t pos,
                      const std::function<void(const ViTimeReading&)>& reading);
// The fields of a reading's time item, without the class name and braces.
std::string vi_time_fields(const ViTimeReading& reading);
// A number 0 to 99 in words.
std::string vi_small_number_words(int n);

class ViTimeTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
