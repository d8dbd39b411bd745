#include "lang/zh/agreement.h"

#include "lang/common/counted_noun.h"

#include <array>

namespace tavro::normaliser::zh {
namespace {

// Measure words that take "两" for two.
constexpr std::array<std::string_view, 48> measure_words = {
    "个", "本", "只", "张", "位", "件", "条", "次", "天", "岁", "杯", "辆", "台", "块", "种", "家",
    "把", "双", "名", "部", "篇", "首", "棵", "头", "匹", "支", "瓶", "碗", "份", "套", "间", "座",
    "层", "口", "封", "节", "场", "年", "周", "倍", "斤", "米", "点", "颗", "对", "片", "盒", "架"};

// Measure words of two characters, which reach the verbaliser one
// character a word ("公" then "斤"), and the scale words that take "两".
constexpr std::array<std::string_view, 9> two_character_measures = {"公斤", "公里", "千克", "千米", "公分",
                                                                     "公升", "小时", "分钟", "星期"};
constexpr std::array<std::string_view, 2> scales = {"万", "亿"};

} // namespace

std::optional<std::string> zh_counted_form(std::string_view number, const CountedNounPlace& place)
{
    if (number != "二")
        return std::nullopt;
    const std::string_view noun = place.noun;
    for (std::string_view measure : measure_words)
        if (noun.starts_with(measure))
            return std::string("两");
    for (std::string_view scale : scales)
        if (noun == scale)
            return std::string("两");
    const std::string joined = std::string(noun) + std::string(place.after);
    for (std::string_view measure : two_character_measures)
        if (noun.size() < measure.size() && std::string_view(joined).starts_with(measure))
            return std::string("两");
    return std::nullopt;
}

} // namespace tavro::normaliser::zh
