#pragma once
// Token text of decimal numbers, percentages and measures: the records the
// decimal, percent and measure readers keep, and their writers.

#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/sink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::zh {

enum class ZhSign : std::uint8_t { none, hyphens, fu };

struct ZhDecimalItem {
    ZhSign sign = ZhSign::none;
    std::uint32_t hyphen_count = 0;
    std::uint32_t int_start = 0;
    std::uint32_t point = 0;    // text[point] is '.'
    std::uint32_t frac_end = 0;
    std::u32string_view quantity; // empty: none
    std::uint32_t end = 0;
};

// One piece of a chain of decimal numbers (12.5 then 3.75).
struct ZhPointNode {
    std::uint32_t int_start;
    std::uint32_t point;
    std::uint32_t frac_end;
    std::int32_t parent; // -1: none
};

// One number and unit of a measure; a cardinal when decimal is unset.
struct ZhMeasureNode {
    bool is_decimal = false;
    std::uint32_t int_start = 0;
    std::uint32_t int_end = 0;
    bool negative = false;
    ZhDecimalItem decimal;
    std::string_view unit;
    std::int32_t parent = -1;
};

void zh_append_word(std::string& out, std::u32string_view word);
// The sign, integer_part, fractional_part and quantity fields.
void zh_write_decimal_body(const ZhDecimalItem& item, ZhText text, std::string& out);
// One decimal candidate: decimal { … }.
void zh_emit_decimal(ZhCandidateSink& sink, const ZhDecimalItem& item);
// The spoken number of the chain ending at node index, oldest piece first.
void zh_write_point_chain(ZhText text, const std::vector<ZhPointNode>& store, std::int32_t index, std::string& out);
// The number and unit pieces of the chain ending at node index.
void zh_write_measure_chain(ZhText text, const std::vector<ZhMeasureNode>& store, std::int32_t index,
                            std::string& out);

} // namespace tavro::normaliser::zh
