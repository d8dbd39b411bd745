// The Ukrainian readers one by one: the number words in their genders,
// cases and ordinal forms, every class reader of the span analyser on the
// edges of what it reads, and the analyser's order of readings.

#include "lang/common/address_limits.h"
#include "lang/common/one_space.h"
#include "lang/common/reading_sink.h"
#include "lang/uk/analyser.h"
#include "lang/uk/long_number_run.h"
#include "lang/uk/mixed_run.h"
#include "lang/uk/uk_language.h"
#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"
#include "lang/uk/web_address_run.h"
#include "registry.h"
#include "text/utf8.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>

namespace tavro::normaliser::uk {
namespace {

using Words = std::optional<std::string>;
constexpr Gender m = Gender::masculine;
constexpr Gender f = Gender::feminine;
constexpr Case nom = Case::nominative;
constexpr Case gen = Case::genitive;

TEST(UkrainianLanguage, IsOneObjectWithProfileTwoAndOneTagger)
{
    testing::expect_language_row(uk_language, {.code = "uk", .profile = 2, .taggers = 1, .span_matcher = true});
}

TEST(UkrainianNumbers, CardinalWordsAgreeInGenderAndCase)
{
    struct Row {
        std::string_view digits;
        Gender gender;
        Case grammatical_case;
        Words words;
    };
    const std::vector<Row> rows{
        {"0", m, nom, "нуль"},
        {"0", m, gen, "нуля"},
        {"00", m, nom, std::nullopt},
        {"01", m, nom, std::nullopt},
        {"", m, nom, std::nullopt},
        {"1000", m, nom, "одна тисяча"},
        {"2000", m, nom, "дві тисячі"},
        {"2021", m, nom, "дві тисячі двадцять один"},
        {"21", f, nom, "двадцять одна"},
        {"1", f, gen, "однієї"},
        {"2", f, gen, "двох"},
        {"5000", m, gen, "п'яти тисяч"},
        {"11000", m, nom, "одинадцять тисяч"},
        {"111", m, nom, "сто одинадцять"},
        {"112000", m, nom, "сто дванадцять тисяч"},
        {"1000000", m, nom, "один мільйон"},
        {"2000000", f, nom, "два мільйони"},
        {"5000000", m, nom, "п'ять мільйонів"},
        {"1941", m, gen, "однієї тисячі дев'ятисот сорока одного"},
        {"999999999999999", m, nom,
         "дев'ятсот дев'яносто дев'ять трильйонів дев'ятсот дев'яносто дев'ять мільярдів дев'ятсот дев'яносто "
         "дев'ять мільйонів дев'ятсот дев'яносто дев'ять тисяч дев'ятсот дев'яносто дев'ять"},
        {"1234567890123456", m, nom, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(uk_cardinal_words(row.digits, row.gender, row.grammatical_case), row.words) << row.digits;
}

TEST(UkrainianNumbers, GroupedCardinalsAndWholeReadings)
{
    EXPECT_EQ(uk_grouped_cardinal_words("1 000 000"), "один мільйон");
    EXPECT_EQ(uk_grouped_cardinal_words("12.500"), "дванадцять тисяч п'ятсот");
    EXPECT_EQ(uk_grouped_cardinal_words("1\u00A0000"), "одна тисяча");
    EXPECT_EQ(uk_grouped_cardinal_words("1.5"), std::nullopt);
    EXPECT_EQ(uk_grouped_cardinal_words("1 00"), std::nullopt);
    EXPECT_EQ(uk_grouped_cardinal_words("0 000"), std::nullopt);
    EXPECT_EQ(uk_grouped_cardinal_words("1 000 000 000 000 000"), std::nullopt);
    EXPECT_EQ(uk_feminine_cardinal_words(21), "двадцять одна");
    EXPECT_EQ(uk_feminine_cardinal_words(100), std::nullopt);

    struct Row {
        std::string_view text;
        Words words;
        std::int32_t rank;
    };
    const std::vector<Row> rows{
        {"-5", "мінус п'ять", 10},
        {"−5", "мінус п'ять", 10},
        {"~5", "приблизно п'ять", -10},
        {"± 3", "плюс-мінус три", -10},
        {"2 500", "дві тисячі п'ятсот", 10},
        {"007", "сім", 10},
        {"01", "один", 10},
        {"1234567890123456",
         "один два три чотири п'ять шість сім вісім дев'ять нуль один два три чотири п'ять шість", 10},
        {"", std::nullopt, 0},
        {"000", std::nullopt, 0},
        {"12a", std::nullopt, 0},
    };
    for (const Row& row : rows) {
        const auto reading = uk_cardinal_reading(row.text);
        ASSERT_EQ(reading.has_value(), row.words.has_value()) << row.text;
        if (reading) {
            EXPECT_EQ(reading->text, *row.words) << row.text;
            EXPECT_EQ(reading->rank, row.rank) << row.text;
        }
    }
}

TEST(UkrainianNumbers, OrdinalsInTheirSevenForms)
{
    struct Row {
        std::string_view digits;
        int form;
        Words words;
    };
    const std::vector<Row> rows{
        {"1", 0, "перший"},
        {"3", 3, "третього"},
        {"3", 5, "треті"},
        {"3", 6, "третіх"},
        {"21", 1, "двадцять перша"},
        {"40", 2, "сорокове"},
        {"100", 0, "сотий"},
        {"115", 0, "сто п'ятнадцятий"},
        {"1001", 0, "тисяча перший"},
        {"1010", 0, "тисяча десятий"},
        {"1100", 0, "тисяча сотий"},
        {"1995", 3, "тисяча дев'ятсот дев'яносто п'ятого"},
        {"2000", 0, "двотисячний"},
        {"2021", 4, "дві тисячі двадцять першому"},
        {"3000", 3, "трьохтисячного"},
        {"12", 6, "дванадцятих"},
        {"5999", 0, "п'ять тисяч дев'ятсот дев'яносто дев'ятий"},
        {"0", 0, std::nullopt},
        {"007", 0, std::nullopt},
        {"6000", 0, std::nullopt},
        {"5", 7, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(uk_ordinal_words(row.digits, row.form), row.words) << row.digits << " form " << row.form;
    EXPECT_EQ(uk_day_ordinal("05"), "п'яте");
    EXPECT_EQ(uk_day_ordinal("31"), "тридцять перше");
    for (std::string_view refused : {"0", "32", "123", ""})
        EXPECT_EQ(uk_day_ordinal(refused), std::nullopt) << refused;
    EXPECT_EQ(uk_month_genitive("05"), "травня");
    EXPECT_EQ(uk_month_genitive("12"), "грудня");
    for (std::string_view refused : {"0", "00", "13", "+5", "005"})
        EXPECT_EQ(uk_month_genitive(refused), std::nullopt) << refused;
}

// Every class reader as a list, so that the rows below can name them.
using Reader = std::function<WeightedTexts(std::string_view)>;

Reader one(std::optional<WeightedText> (*read)(std::string_view))
{
    return [read](std::string_view text) {
        WeightedTexts out;
        if (auto reading = read(text))
            out.push_back(std::move(*reading));
        return out;
    };
}

Reader all(void (*read)(std::string_view, WeightedTexts&))
{
    return [read](std::string_view text) {
        WeightedTexts out;
        read(text, out);
        return out;
    };
}

const std::map<std::string, Reader>& readers()
{
    static const std::map<std::string, Reader> by_name{
        {"whitelist", all(uk_whitelist_readings)},
        {"roman", one(uk_roman_reading)},
        {"electronic", all(uk_electronic_readings)},
        {"telephone", all(uk_telephone_readings)},
        {"date", one(uk_date_reading)},
        {"time", one(uk_time_reading)},
        {"money", one(uk_money_reading)},
        {"measure", one(uk_measure_reading)},
        {"fraction", one(uk_fraction_reading)},
        {"decimal", all(uk_decimal_readings)},
        {"ending", all(uk_ordinal_ending_readings)},
        {"number", all(uk_cardinal_readings)},
    };
    return by_name;
}

struct ReaderRow {
    std::string reader;
    std::string text;
    std::vector<std::pair<std::string, std::int32_t>> readings; // spoken, weight (rank for numbers)
};

void expect_rows(const std::vector<ReaderRow>& rows)
{
    for (const ReaderRow& row : rows) {
        const WeightedTexts found = readers().at(row.reader)(row.text);
        std::vector<std::pair<std::string, std::int32_t>> got;
        for (const WeightedText& reading : found)
            got.emplace_back(reading.text, reading.weight);
        EXPECT_EQ(got, row.readings) << row.reader << ": " << row.text;
    }
}

TEST(UkrainianReaders, WhitelistSignsAndRomanNumerals)
{
    expect_rows({
        {"whitelist", "вул.", {{"вулиця", 106}}},
        {"whitelist", "пан", {{"пан", 106}, {"пан", 105}}},
        {"whitelist", "г-н", {{"пан", 106}, {"господин", 105}}},
        {"whitelist", "д-р.", {{"доктор", 106}, {"доктор", 105}}},
        {"whitelist", "№5", {{"номер п'ять", 103}}},
        {"whitelist", "№ 5", {{"номер п'ять", 103}}},
        {"whitelist", "№ 05", {}},
        {"whitelist", "№", {}},
        {"whitelist", "~5", {{"приблизно п'ять", 104}}},
        {"whitelist", "1 ¢", {{"один центів", 104}}},
        {"whitelist", "&", {{"і", 111}}},
        {"whitelist", "R&D", {{"ар і ді", 102}}},
        {"whitelist", "R & D", {{"ар і ді", 102}}},
        {"whitelist", "Р&Д", {}},
        {"whitelist", "AB&C", {}},
        {"whitelist", "і т.д.", {{"і так далі", 106}}},
        {"whitelist", "і т. д.", {{"і так далі", 106}}},
        {"whitelist", "і т.д", {}},
        {"roman", "Петро I", {{"Петро перший", 107}}},
        {"roman", "Частина II", {{"Частина друга", 107}}},
        {"roman", "том XXI", {{"том двадцять перший", 107}}},
        {"roman", "Людовик XXII", {}},
        {"roman", "Людовик xiv", {}},
        {"roman", "XX століття", {{"двадцяте століття", 107}}},
        {"roman", "XX ст", {{"двадцяте століття", 107}}},
        {"roman", "XX вік", {}},
        {"roman", "MIX", {{"ем ай ікс", 103}}},
        {"roman", "MIX I", {}},
        {"roman", "Глава IV розділу", {}},
    });
}

TEST(UkrainianReaders, ElectronicAddressesAndTelephoneNumbers)
{
    expect_rows({
        {"electronic", "ab@cd.com", {{"ей бі собака сі ді крапка ком", 103}}},
        {"electronic", "www.cd.com",
         {{"дабл ю дабл ю дабл ю крапка сі ді крапка сі оу ем", 103},
          {"дабл-ю дабл-ю дабл-ю крапка сі ді крапка ком", 103}}},
        {"electronic", "cd.de", {{"сі ді крапка ді і", 104}}},
        {"electronic", "cd.xyz", {}},
        {"electronic", "a..com", {}},
        {"electronic", "192.168.0.1",
         {{"сто дев'яносто два крапка сто шістдесят вісім крапка нуль крапка один", 103},
          {"один дев'ять два крапка один шість вісім крапка нуль крапка один", 103}}},
        {"electronic", "1.2.3", {{"один крапка два крапка три", 103}}},
        {"electronic", "1.000.000", {}},
        {"electronic", "12.05.2023", {}},
        {"electronic", "v1.2", {{"версія один крапка два", 103}}},
        {"electronic", "1.2", {}},
        {"electronic", "Build 3.11", {{"Build три крапка один один", 103}}},
        {"electronic", "http://x", {{"ейч ті ті пі двокрапка слеш слеш ікс", 103}}},
        {"electronic", "іван@cd.com", {}},
        {"telephone", "+380 44 123 45 67",
         {{"плюс три вісім нуль чотири чотири один два три чотири п'ять шість сім", 154},
          {"плюс триста вісімдесят сорок чотири сто двадцять три сорок п'ять шістдесят сім", 114},
          {"плюс триста вісімдесят сорок чотири сто двадцять три сорок п'ять шістдесят сім", 105}}},
        {"telephone", "+380 44 123 4567",
         {{"плюс три вісім нуль чотири чотири один два три чотири п'ять шість сім", 154},
          {"плюс триста вісімдесят сорок чотири сто двадцять три сорок п'ять шістдесят сім", 105}}},
        {"telephone", "+123456", {}},
        {"telephone", "+1234567", {{"плюс один два три чотири п'ять шість сім", 154}}},
        {"telephone", "+1234567890123456", {}},
        {"telephone", "123-45-67", {{"сто двадцять три сорок п'ять шістдесят сім", 114}}},
        {"telephone", "12-34", {}},
        {"telephone", "+1 234 567 89 10",
         {{"плюс один два три чотири п'ять шість сім вісім дев'ять один нуль", 154},
          {"плюс один двісті тридцять чотири п'ятсот шістдесят сім вісімдесят дев'ять десять", 114},
          {"плюс один двісті тридцять чотири п'ятсот шістдесят сім вісімдесят дев'ять десять", 105}}},
        {"telephone", "+1 234 567 89 01", {{"плюс один два три чотири п'ять шість сім вісім дев'ять нуль один", 154}}},
        {"telephone", "044 123 45 67", {{"нуль сорок чотири сто двадцять три сорок п'ять шістдесят сім", 105}}},
        {"telephone", "067 305-07-19", {{"нуль шістдесят сім триста п'ять нуль сім дев'ятнадцять", 105}}},
        {"telephone", "044 12 345 67", {}},
        {"telephone", "144 123 45 67", {{"сто сорок чотири сто двадцять три сорок п'ять шістдесят сім", 114}}},
        {"telephone", "5.5", {}},
        {"telephone", "+38 (044) 123-45-67", {{"плюс три вісім нуль чотири чотири один два три чотири п'ять шість сім", 154}}},
        // A number ends in a digit: a full stop after it is the sentence's.
        {"telephone", "+380 44 123 45 67.", {}},
    });
}

TEST(UkrainianReaders, DatesAndClockTimes)
{
    const std::string year_2023 = "дві тисячі двадцять третього";
    expect_rows({
        {"date", "12.05.2023", {{"дванадцяте травня " + year_2023, 110}}},
        {"date", "12.05.2023р.", {{"дванадцяте травня " + year_2023 + " року", 110}}},
        {"date", "12.05.2023 р.", {}},
        {"date", "01.01.2000", {{"перше січня дві тисячі", 110}}},
        {"date", "12/05/23", {{"дванадцяте травня двадцять третього", 110}}},
        {"date", "2023-05-12", {{"дванадцяте травня " + year_2023, 94}}},
        {"date", "12 травня", {{"дванадцяте травня", 109}}},
        {"date", "12 травня 2023", {{"дванадцяте травня " + year_2023, 109}}},
        {"date", "12 травня 2023р.", {{"дванадцяте травня " + year_2023 + " року", 109}}},
        {"date", "12 травня 2023 року", {}},
        {"date", "12-05-23", {}},
        {"date", "32.05.2023", {}},
        {"date", "12.13.2023", {}},
        {"date", "в 2023 році", {{"в дві тисячі двадцять третьому році", 111}}},
        {"date", "в 2023 рік", {}},
        {"date", "у 0012 р.", {}},
        {"date", "1941–1945", {{"від однієї тисячі дев'ятисот сорока одного до однієї тисячі дев'ятисот сорока п'яти", 114}}},
        {"date", "500 BC", {{"п'ятсот до нашої ери", 112}}},
        {"date", "2000 до н. е.", {{"дві тисячі до нашої ери", 112}}},
        {"time", "21:00", {{"двадцять одна година", 113}}},
        {"time", "24:00", {{"двадцять чотири години", 113}}},
        {"time", "25:00", {}},
        {"time", "12:05", {{"дванадцять годин п'ять хвилин", 114}}},
        {"time", "1:21", {{"одна година двадцять одна хвилина", 114}}},
        {"time", "12:30:15", {{"дванадцять годин тридцять хвилин п'ятнадцять секунд", 112}}},
        {"time", "12:30:00", {{"дванадцять годин тридцять хвилин", 112}}},
        {"time", "12:00:15", {{"дванадцять годин п'ятнадцять секунд", 112}}},
        {"time", "12:30 UTC", {{"дванадцять тридцять ю ті сі", 111}}},
        {"time", "12:00 UTC", {}},
        {"time", "12:30 CET", {}},
        {"time", "9:00-17:00", {{"від дев'ятої до сімнадцятої", 110}}},
        {"time", "9:00-18:00", {{"від дев'ятої до вісімнадцятої", 110}}},
        {"time", "10:00-12:30", {{"від десятої до дванадцятої тридцять", 110}}},
        {"time", "3:05–21:45", {{"від третьої нуль п'ять до двадцять першої сорок п'ять", 110}}},
        {"time", "0:00-6:00", {}},
        {"time", "9:00-25:00", {}},
        {"time", "12:5", {}},
    });
}

TEST(UkrainianReaders, MoneyAndMeasures)
{
    const std::vector<std::pair<std::string, std::int32_t>> five_dollars{{"п'ять доларів", 115}};
    expect_rows({
        {"money", "$", {}},
        {"money", "5$", five_dollars},
        {"money", "$5", five_dollars},
        {"money", "$ 5", five_dollars},
        {"money", "5 USD", five_dollars},
        {"money", "1 грн", {{"одна гривня", 115}}},
        {"money", "2 грн", {{"дві гривні", 115}}},
        {"money", "11 грн", {{"одинадцять гривень", 115}}},
        {"money", "5 CHF", {{"п'ять швейцарських франків", 117}}},
        {"money", "1 200 USD", {{"одна тисяча двісті доларів", 115}}},
        {"money", "1 000 000 ₴", {{"один мільйон гривень", 115}}},
        {"money", "1,000 ₴", {}},
        {"money", "$1,50", {{"один долар п'ятдесят центів", 115}}},
        {"money", "$1.07", {}},
        {"money", "1.07 грн", {{"одна гривня сім копійок", 115}}},
        {"money", "12.05 грн", {{"дванадцять гривень п'ять копійок", 115}}},
        {"money", "-5 €", {{"мінус п'ять євро", 115}}},
        {"money", "-$5-10", {}},
        {"money", "$5-10", {{"від п'яти до десяти доларів", 112}}},
        {"money", "100-200 грн", {{"від ста до двохсот гривень", 112}}},
        {"money", "$5-€10", {{"від п'яти доларів до десяти євро", 112}}},
        {"money", "$20/h", {{"двадцять доларів на годину", 111}}},
        {"money", "3 €/кг", {{"три євро за кілограм", 111}}},
        {"money", "$5K", {{"п'ять тисяч доларів", 110}}},
        {"money", "$5M", {}},
        {"money", "$1.5M", {{"одна ціла п'ять десятих мільйона доларів", 110}}},
        {"money", "$21.5M", {{"двадцять одна цілих п'ять десятих мільйона доларів", 110}}},
        {"money", "75¢", {{"сімдесят п'ять центів", 117}}},
        {"money", "5 грн 50 коп", {{"п'ять гривень п'ятдесят копійок", 115}}},
        {"money", "5 грн 50 коп.", {{"п'ять гривень п'ятдесят копійок", 115}}},
        {"measure", "5 кг", {{"п'ять кілограмів", 116}}},
        {"measure", "5кг", {{"п'ять кілограмів", 116}}},
        {"measure", "1 т", {{"одна тонна", 116}}},
        {"measure", "22 км", {{"двадцять два кілометри", 116}}},
        {"measure", "5 см", {{"п'ять сантиметрів", 116}}},
        {"measure", "-5 °C", {{"мінус п'ять градусів Цельсія", 116}}},
        {"measure", "5 °F", {{"п'ять градусів Фаренгейта", 116}}},
        {"measure", "~5 кг", {{"приблизно п'ять кілограмів", 113}}},
        {"measure", "±3 дБ", {{"плюс-мінус три децибели", 113}}},
        {"measure", "10-20%", {{"від десяти до двадцяти відсотків", 112}}},
        {"measure", "10-20 км", {}},
        {"measure", "1/2 кг", {{"одна друга кілограма", 111}}},
        {"measure", "−1/2 кг", {{"мінус одна друга кілограма", 111}}},
        {"measure", "%", {{"відсоток", 126}}},
        {"measure", "12%", {{"дванадцять відсотків", 116}}},
        {"measure", "близько 1 т", {{"близько однієї тонни", 112}}},
        {"measure", "около 3 руб.", {{"близько трьох рублів", 112}}},
        {"measure", "від 10 до 21 т", {{"від десяти до двадцяти однієї тонни", 112}}},
        {"measure", "10-21t", {{"від десяти до двадцяти однієї тонни", 112}}},
        {"measure", "від 10 до 22 т", {}},
    });
}

TEST(UkrainianReaders, FractionsDecimalsAndOrdinalEndings)
{
    expect_rows({
        {"fraction", "½", {{"одна друга", 107}}},
        {"fraction", "-½", {{"мінус одна друга", 107}}},
        {"fraction", "1/2", {{"одна друга", 107}}},
        {"fraction", "2/3", {{"дві третіх", 107}}},
        {"fraction", "11/12", {{"одинадцять дванадцятих", 107}}},
        {"fraction", "21/100", {{"двадцять одна сота", 107}}},
        {"fraction", "1/250", {{"одна двісті п'ятдесята", 107}}},
        {"fraction", "2 3/4", {{"дві цілих три четвертих", 107}}},
        {"fraction", "1 1/2", {{"одна ціла одна друга", 107}}},
        {"fraction", "11 1/2", {{"одинадцять цілих одна друга", 107}}},
        {"fraction", "1½", {{"одна ціла одна друга", 107}}},
        {"fraction", "1 ½", {{"одна ціла одна друга", 107}}},
        {"fraction", "21¾", {{"двадцять одна ціла три четвертих", 107}}},
        {"fraction", "3/7", {{"три сьомих", 107}}},
        {"fraction", "3/11", {}},
        {"fraction", "12345", {}},
        {"fraction", "1/0", {}},
        {"fraction", "½ кг", {}},
        {"decimal", "3,14", {{"три цілих чотирнадцять сотих", 117}}},
        {"decimal", "0,5", {{"нуль цілих п'ять десятих", 117}}},
        {"decimal", "-0,5", {{"мінус нуль цілих п'ять десятих", 117}}},
        {"decimal", "21,5", {{"двадцять одна ціла п'ять десятих", 117}}},
        {"decimal", "11,5", {{"одинадцять цілих п'ять десятих", 117}}},
        {"decimal", "3.01", {{"три цілих одна сота", 117}}},
        {"decimal", "1.0", {{"одна ціла нуль десятих", 117}}},
        {"decimal", "1.000001", {{"одна ціла одна мільйонна", 117}}},
        {"decimal", "1.0000001", {}},
        {"decimal", ",5", {}},
        {"decimal", "05,5", {}},
        {"decimal", "1.2.3", {}},
        {"decimal", "2,5%", {{"дві цілих п'ять десятих відсотка", 115}}},
        {"decimal", "2,5 л", {{"дві цілих п'ять десятих літра", 114}}},
        {"decimal", "1,5 млн", {{"одна ціла п'ять десятих мільйона", 113}}},
        {"decimal", "1,5 млн грн", {{"одна ціла п'ять десятих мільйона гривень", 112}}},
        {"ending", "5-й", {{"п'ятий", 108}}},
        {"ending", "5–й", {{"п'ятий", 108}}},
        {"ending", "5-та", {{"п'ята", 108}}},
        {"ending", "2-ге", {{"друге", 108}}},
        {"ending", "3-тя", {{"третя", 108}}},
        {"ending", "5-ка", {}},
        {"ending", "1-ша", {{"перша", 108}}},
        {"ending", "3-го", {{"третього", 108}}},
        {"ending", "3-ому", {{"третьому", 108}}},
        {"ending", "7-м", {{"сьомому", 108}}},
        {"ending", "90-х", {{"дев'яностих", 108}}},
        {"ending", "90-ті", {{"дев'яності", 108}}},
        {"ending", "2000-х", {{"двотисячних", 108}, {"двохтисячних", 108}}},
        {"ending", "1990s", {{"дев'яності роки", 108}}},
        {"ending", "1990-s", {}},
        {"ending", "1980s", {}},
        {"ending", "6000-й", {}},
    });
}

TEST(UkrainianReaders, NumberShapedReadingsWithTheirRanks)
{
    expect_rows({
        {"number", "5-10", {{"від п'яти до десяти", 20}, {"п'ять десять", 150}}},
        {"number", "2:1", {{"два до одного", 20}}},
        {"number", "3:2", {{"три до двох", 20}}},
        {"number", "1,234", {}},
        {"number", "1,2,3", {{"один, два, три", 15}}},
        {"number", "5 млн", {{"п'ять мільйонів", 5}}},
        {"number", "5млн", {{"п'ять мільйонів", 5}, {"п'ять млн", 150}}},
        {"number", "21 тис.", {{"двадцять одна тисяча", 5}}},
        {"number", "1,5 млн", {}},
        {"number", "x^2", {{"ікс квадрат", 100}}},
        {"number", "a²", {{"а квадрат", 100}, {"ей квадрат", 100}}},
        {"number", "n^10", {{"ен в степені десять", 100}}},
        {"number", "y^-5", {{"ігрек в степені мінус п'ять", 100}, {"вай в степені мінус п'ять", 100}}},
        {"number", "x^-2", {}},
        {"number", "x^02", {}},
        {"number", "CO2", {{"сі о два", 5}, {"сі оу два", 5}, {"сіоу два", 150}}},
        {"number", "V2.5", {{"ві два крапка п'ять", 5}}},
        {"number", "V2.5.1", {}},
        {"number", "1.2.3", {{"один крапка два крапка три", 5}, {"один крапка два крапка три", 150}}},
        {"number", "1.2.3.4.5.6", {{"один крапка два крапка три крапка чотири крапка п'ять крапка шість", 150}}},
        {"number", "AB123", {{"ей бі сто двадцять три", 5}, {"ейбі сто двадцять три", 150}}},
        {"number", "A-320", {{"ей триста двадцять", 5}, {"ей триста двадцять", 150}}},
        {"number", "AB12", {{"ей бі дванадцять", 5}, {"ейбі дванадцять", 150}}},
        {"number", "12/34", {{"дванадцять тридцять чотири", 150}}},
        {"number", "A1-B2", {}},
        {"number", "abc", {}},
    });
}

TEST(UkrainianAnalyser, ListsEveryClassInOrderWithItsGroup)
{
    struct Row {
        std::string text;
        std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> readings;
    };
    const std::vector<Row> rows{
        {"", {}},
        {"007", {{"сім", 120, 11}, {"007", 10000, 12}}},
        {"кв.", {{"квартира", 106, 0}, {"кв.", 10000, 12}}},
        {"пан", {{"пан", 106, 0}, {"пан", 105, 0}, {"пан", 10000, 12}}},
        {"½", {{"одна друга", 107, 8}, {"½", 10000, 12}}},
        {"%", {{"відсоток", 126, 7}, {"%", 10000, 12}}},
        {"abc-def", {{"abc-def", 10000, 12}}},
        {"a b", {}},
        {"~5 кг",
         {{"приблизно п'ять кілограмів", 113, 7}, {std::string("приблизно") + uk_reading_separator + "п'ять кілограмів", -84, 27}}},
    };
    for (const Row& row : rows) {
        std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> got;
        for (const SpanReading& reading : uk_analyse_with_prefix(row.text))
            got.emplace_back(reading.text, reading.weight, reading.group);
        EXPECT_EQ(got, row.readings) << row.text;
        EXPECT_EQ(uk_analyse_with_prefix(row.text).size(), got.size()) << row.text;
    }
}

// While the tagger proposes, the number words are not built: every reading
// must still be found in its place, with its weight and group, and have
// words exactly when it has them written; and a reading rendered while a
// caller proposes is written in words.
TEST(UkrainianAnalyser, ProposingKeepsEveryReadingInItsPlace)
{
    const std::vector<std::string> texts{
        "007",        "01",          "0 000",         "1234567890123456", "1 000 000", "752 751 312",
        "1 2 3 4 5",  "12:30",       "9.10.1995",     "2023-05-12",       "у 2003 році", "5-й",
        "2000-х",     "90-х",        "5 – 10 грн",    "5.50 грн",         "$1,5M",       "~5 кг",
        "± 3",        "1/2 кг",      "3½",            "1,5 млн грн",      "10²",         "x^-12",
        "v2.3",       "1.2.3",       "AB-123",        "A1-b2",            "1,2,3",       "+380 44 123 45 67",
        "192.168.0.1", "№ 5",        "XIV століття",  "Петро I",          "5 000 000 000 000 000",
    };
    for (const std::string& text : texts) {
        const std::vector<SpanReading> written = uk_analyse_with_prefix(text);
        std::vector<SpanReading> proposed;
        {
            const ReadingModeScope only_proposing(true, std::nullopt, 0);
            proposed = uk_analyse_with_prefix(text);
        }
        ASSERT_EQ(proposed.size(), written.size()) << text;
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(proposed[i].weight, written[i].weight) << text << " #" << i;
            EXPECT_EQ(proposed[i].group, written[i].group) << text << " #" << i;
            EXPECT_EQ(proposed[i].text.empty(), written[i].text.empty()) << text << " #" << i;
        }
    }

    const CodePoints chars = to_code_points("9.10.1995");
    SpanCandidate date{std::string(), static_cast<std::uint32_t>(chars.size()), 1100000, 4000};
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    uk_tagger().render(chars, 0, date);
    EXPECT_EQ(date.text, "name: \"дев'яте\u00A0жовтня\u00A0тисяча\u00A0дев'ятсот\u00A0дев'яносто\u00A0п'ятого\"");
}

// (rank, weight) of what the tagger offers for the whole text from its first
// character, and of what the analyser reads in it, in the tagger's form.
using Offered = std::vector<std::pair<std::int32_t, std::int64_t>>;

Offered tagged_whole(const std::string& text)
{
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    uk_tagger().propose(chars, 0, out);
    Offered offered;
    for (const SpanCandidate& candidate : out)
        if (candidate.end == chars.size())
            offered.emplace_back(candidate.rank, candidate.weight);
    return offered;
}

Offered analysed_whole(const std::string& text)
{
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    const std::vector<SpanReading> readings = uk_analyse_with_prefix(text);
    Offered offered;
    for (std::size_t i = 0; i < readings.size(); ++i)
        if (!readings[i].text.empty())
            offered.emplace_back(readings[i].group * 1000 + static_cast<std::int32_t>(i), readings[i].weight * 10000LL);
    return offered;
}

// A text of digits and the marks ". , / -" of about length characters:
// runs of digits (some led by zeros) apart by one mark or two, of one mark
// or of several, some led by a minus or a mark.
std::string random_number_run(std::mt19937& random, std::size_t length)
{
    static constexpr std::string_view marks = ".,/-";
    const auto pick = [&](std::size_t most) { return std::uniform_int_distribution<std::size_t>(0, most)(random); };
    const std::size_t shape = pick(5);
    const char only_mark = marks[pick(3)];
    const std::size_t longest_run = std::array<std::size_t, 4>{1, 3, 4, 20}[pick(3)];
    std::string text = pick(4) == 0 ? std::string(1, marks[pick(3)]) : std::string();
    if (pick(3) == 0)
        text += std::string(pick(length), '0');
    while (text.size() < length) {
        const std::size_t digits = 1 + pick(longest_run - 1);
        for (std::size_t d = 0; d < digits; ++d)
            text += static_cast<char>('0' + (pick(6) == 0 ? 0 : pick(9)));
        if (shape == 0)
            continue; // digits alone
        text += shape < 4 ? only_mark : marks[pick(3)];
        if (pick(12) == 0)
            text += shape < 4 ? only_mark : marks[pick(3)];
    }
    if (pick(2) == 0)
        text.pop_back();
    return text;
}

// A long span of digits and these marks is followed as it grows: what the
// tagger offers for it is what the analyser reads, reading for reading, on
// both sides of the length past which it follows it.
TEST(UkrainianTagger, OffersALongRunOfDigitsAndMarksAsTheAnalyserReadsIt)
{
    const std::size_t bound = uk_longest_bounded_number_run;
    const std::vector<std::string> texts{
        std::string(70, '1'),
        "-" + std::string(70, '7'),
        std::string(70, '0'),
        std::string(66, '0') + "1.234",
        "-" + std::string(66, '0') + "1.234",
        std::string(50, '0') + "1.234.567.890.123",
        "1" + std::string(70, '0') + ".5",
        "123.456.789.012.345.678.901.234.567.890.123.456.789.012.345.678.901",
        "012.456.789.012.345.678.901.234.567.890.123.456.789.012.345.678.901",
        "0123.456.789.012.345.678.901.234.567.890.123.456.789.012.345.678.901",
        "1234.456.789.012.345.678.901.234.567.890.123.456.789.012.345.678.901",
        "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1",
        "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
        "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,01",
        "-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1",
        "1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1",
        "1-00-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1",
        "1-0000000000000000001-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1",
        "1-1234567890123456-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1",
    };
    for (const std::string& text : texts) {
        ASSERT_GT(text.size(), bound) << text;
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
    std::mt19937 random(186);
    for (int n = 0; n < 3000; ++n) {
        const std::string text = random_number_run(random, bound - 4 + static_cast<std::size_t>(n % 80));
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
}

// What the tagger offers for a text no class reads: the text as written,
// and after a leading sign its rest as written too.
Offered written_whole(const std::string& text)
{
    Offered offered{{uk_as_written_kind, uk_as_written_weight}};
    if (text.starts_with('~'))
        offered.emplace_back(uk_as_written_kind + uk_sign_rest_groups_up * 1000 + 1,
                             uk_as_written_weight - uk_sign_rest_lighter * 10000LL);
    return offered;
}

// A domain of length characters: one long label and ".ua".
std::string long_domain(std::size_t length)
{
    return std::string(length - 3, 'a') + ".ua";
}

// No address is longer than an e-mail address can be: past that length a
// span without a digit is offered as written only, where the analyser was
// asked at every end of it and read a domain no name can be; up to that
// length, and led by a web address's prefix at any length, a span is
// offered as the analyser reads it.
TEST(UkrainianTagger, OffersNoAddressLongerThanAnAddressCanBe)
{
    for (const std::string& text : {long_domain(longest_mail_address), "~" + long_domain(longest_mail_address - 1),
                                    "https://" + long_domain(300), "www." + long_domain(300)}) {
        ASSERT_GT(analysed_whole(text).size(), written_whole(text).size()) << text;
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
    for (const std::string& text : {long_domain(longest_mail_address + 1), "~" + long_domain(longest_mail_address),
                                    long_domain(2000)}) {
        ASSERT_GT(analysed_whole(text).size(), written_whole(text).size()) << text;
        EXPECT_EQ(tagged_whole(text), written_whole(text)) << text;
    }
}

// shape repeated until the text holds length bytes or more.
std::string repeated(std::string_view shape, std::size_t length)
{
    std::string text;
    while (text.size() < length)
        text += shape;
    return text;
}

// Whether MixedRun, given text, leaves it to the analyser.
bool left_to_analyser(const std::string& text)
{
    MixedRun run;
    std::string taken;
    for (const char32_t c : to_code_points(text)) {
        append_utf8(taken, c);
        run.add(c, taken);
    }
    return !run.readings(taken).has_value();
}

// The forms with the most runs of digits each reader reads: those a code
// does not read are still asked of the analyser past the longest address,
// however many runs they hold, and the others at least as many runs as a
// telephone number's digits.
TEST(UkrainianTagger, AsksTheReadersOfManyRunsOfDigitsPastTheLongestAddress)
{
    const std::size_t past = longest_mail_address + 40;
    const std::vector<std::string> read_at_any_length{
        "v" + repeated("1.2.", past) + "3",   // a version
        "~" + repeated("1,", past) + "1",     // a list after a sign
        "~v" + repeated("1.2.", past) + "3", "−" + std::string(past, '5'),
    };
    for (const std::string& text : read_at_any_length) {
        ASSERT_GT(analysed_whole(text).size(), written_whole(text).size()) << text;
        EXPECT_TRUE(left_to_analyser(text)) << text;
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
    // A web address's path is as long as it likes.
    const std::string path = "https://" + repeated("a1.b1/", past);
    ASSERT_GT(analysed_whole(path).size(), written_whole(path).size()) << path;
    EXPECT_EQ(tagged_whole(path), analysed_whole(path)) << path;
    // An international telephone number of its most digits, each apart,
    // is no code, version or run of digits and marks.
    std::string telephone = "+";
    for (std::size_t d = 0; d < uk_most_telephone_digits; ++d)
        telephone += std::string(d == 0 ? "" : d % 2 == 1 ? "(" : ")") + static_cast<char>('1' + d % 9);
    ASSERT_GT(analysed_whole(telephone).size(), written_whole(telephone).size()) << telephone;
    EXPECT_TRUE(left_to_analyser(telephone)) << telephone;
    EXPECT_FALSE(left_to_analyser(telephone + "(1")) << telephone;
}

// A text of letters and digits of about length bytes, in runs apart by the
// separators "- . / _" or by none, some led by zeros or longer than a
// number, some apart by two separators, holding a letter no code reads or
// ending in a separator other than a full stop, some led by a sign.
std::string random_code(std::mt19937& random, std::size_t length)
{
    static constexpr std::array<std::string_view, 9> letters{"a", "Z", "ї", "'", "ʼ", "ab", "Єк", "v", "x"};
    static constexpr std::string_view separators = "-./_";
    const auto pick = [&](std::size_t most) { return std::uniform_int_distribution<std::size_t>(0, most)(random); };
    const bool apart = pick(1) == 0;
    std::string text = pick(4) == 0 ? (pick(1) == 0 ? "~" : "±") : "";
    bool digits = pick(1) == 0;
    while (text.size() < length) {
        if (digits) {
            const std::size_t count = pick(8) == 0 ? 16 + pick(4) : 1 + pick(3);
            for (std::size_t d = 0; d < count; ++d)
                text += static_cast<char>('0' + (pick(3) == 0 ? 0 : pick(9)));
        } else {
            text += pick(200) == 0 ? "ы" : letters[pick(letters.size() - 1)];
        }
        digits = !digits || (apart && pick(3) == 0);
        if (apart || pick(150) == 0)
            text += separators[pick(3)];
        if (pick(150) == 0)
            text += separators[pick(3)];
    }
    // A full stop ending the text after a letter is the sentence's.
    while (text.ends_with('.'))
        text.pop_back();
    if (pick(3) == 0)
        text.push_back("-/_"[pick(2)]);
    else if (apart && separators.find(text.back()) != std::string_view::npos)
        text.pop_back();
    return text;
}

// A long code of letters and digits is followed as it grows: what the
// tagger offers for it is what the analyser reads, reading for reading, on
// both sides of the length past which it follows it.
TEST(UkrainianTagger, OffersALongCodeOfLettersAndDigitsAsTheAnalyserReadsIt)
{
    const std::size_t past = longest_mail_address + 40;
    const std::vector<std::string> texts{
        repeated("a1", past),
        repeated("a.1.", past) + "a",
        repeated("ab-12-", past) + "c",
        repeated("ї1", past),
        repeated("1'", past) + "1",
        "~" + repeated("a.1.", past) + "a",
        "±" + repeated("1a", past),
        repeated("a-007-", past) + "b",
        repeated("a-1-", past) + "b-1234567890123456",
        repeated("a-1-", past) + "b-0000",
        repeated("a.1.", past),
        repeated("ы1", past),
    };
    for (const std::string& text : texts) {
        ASSERT_GT(text.size(), longest_mail_address) << text;
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
    std::mt19937 random(254);
    for (int n = 0; n < 1500; ++n) {
        const std::string text = random_code(random, longest_mail_address - 20 + static_cast<std::size_t>(n % 80));
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
}

// A span past the longest address that mixes more runs of digits than a
// telephone number holds digits with letters or other marks is offered as
// written only, where the analyser was asked at every end of it: for an
// address no name can be it read a domain, for the rest nothing more.
TEST(UkrainianTagger, OffersALongSpanOfDigitsAmongOtherMarksAsWritten)
{
    for (const std::string& text :
         {repeated("a1.", longest_mail_address - 2) + "ua", repeated("1a.", longest_mail_address - 8) + "@b1.ua"}) {
        ASSERT_LE(text.size(), longest_mail_address) << text;
        ASSERT_GT(analysed_whole(text).size(), written_whole(text).size()) << text;
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
        const std::string longer = "b1." + text;
        ASSERT_GT(analysed_whole(longer).size(), written_whole(longer).size()) << longer;
        EXPECT_EQ(tagged_whole(longer), written_whole(longer)) << longer;
    }
    for (const std::string_view shape : {"v1.2.", "a1.b1", "a1.b1.", "1a.", "(1)", "1%", "$1", "1.a", "a.1", "1:1"})
        for (const std::size_t length : {longest_mail_address + 1, std::size_t{2000}}) {
            std::string text = repeated(shape, length);
            while (!text.empty() && !std::isalnum(static_cast<unsigned char>(text.back())))
                text.pop_back();
            EXPECT_EQ(analysed_whole(text), written_whole(text)) << text;
            EXPECT_EQ(tagged_whole(text), written_whole(text)) << text;
        }
}

// Digits and colons read as a clock time of up to three parts or a pair of
// numbers; with more colons no reading holds them, and the tagger offers
// them as written without reading them again at every end.
TEST(UkrainianTagger, OffersAClockTimeOfItsMostColonsAndNoMore)
{
    const auto offers = [](const std::string& text, std::int32_t kind) {
        return std::ranges::any_of(tagged_whole(text), [&](const auto& offered) { return offered.first == kind; });
    };
    for (const std::string text : {"12:30:15", "24:00:00", "9:05"})
        EXPECT_TRUE(offers(text, uk_clock_kind)) << text;
    EXPECT_TRUE(offers("3:2", uk_integer_kind));
    for (const std::string& text : {std::string("12:30:15:00"), repeated("1:1", 300)})
        EXPECT_EQ(tagged_whole(text), Offered({{uk_as_written_kind, uk_as_written_weight}})) << text;
}

// (end, rank, weight) of every candidate the tagger offers at pos.
std::vector<std::tuple<std::uint32_t, std::int32_t, std::int64_t>> offered_at(const CodePoints& chars, std::size_t pos)
{
    std::vector<SpanCandidate> out;
    uk_tagger().propose(chars, pos, out);
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int64_t>> offered;
    for (const SpanCandidate& candidate : out)
        offered.emplace_back(candidate.end, candidate.rank, candidate.weight);
    return offered;
}

// The end of a run of marks ahead is found once for the starts inside it,
// but a word with a digit takes its apostrophes for letters: a start after
// one in such a word finds the run ahead as one alone does.
TEST(UkrainianTagger, FindsTheRunOfMarksAheadOfAStartAsAloneAfterAWordWithADigit)
{
    const CodePoints text = to_code_points("1" + std::string(100, '.') + std::string(100, '\''));
    const CodePoints other = to_code_points("a");
    offered_at(text, 0);
    const auto in_order = offered_at(text, 2);
    offered_at(other, 0);
    const auto alone = offered_at(text, 2);
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(in_order, alone);
}

using Offers = std::vector<std::tuple<std::uint32_t, std::int32_t, std::int64_t>>;

// What the tagger offers at every start of a text, asked from the first
// start on.
std::vector<Offers> offered_in_walk(const CodePoints& chars)
{
    std::vector<Offers> offers;
    for (std::size_t pos = 0; pos < chars.size(); ++pos)
        offers.push_back(offered_at(chars, pos));
    return offers;
}

// What it offers at every start asked alone, after another text's first.
std::vector<Offers> offered_alone(const CodePoints& chars)
{
    const CodePoints other = to_code_points("a");
    std::vector<Offers> offers;
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        offered_at(other, 0);
        offers.push_back(offered_at(chars, pos));
    }
    return offers;
}

// Whether a start's word holds a digit ahead is found once for the starts
// before it, and its apostrophes are letters then: every start of a text
// walked in order is offered what it is offered alone, a digit ahead in
// its word or past its white space.
TEST(UkrainianTagger, FindsADigitAheadInAStartsWordAsAloneAtEveryStart)
{
    const std::string apostrophes(40, '\'');
    const std::string stops(40, '.');
    for (const std::string& written : {apostrophes + "1" + apostrophes, stops + apostrophes + " 1" + apostrophes,
                                       "1" + apostrophes + stops, apostrophes + "-" + apostrophes + "a1",
                                       "a.'.'.1'.'" + apostrophes}) {
        const CodePoints text = to_code_points(written);
        const std::vector<Offers> in_order = offered_in_walk(text);
        EXPECT_EQ(in_order, offered_alone(text)) << written;
        EXPECT_GT(std::count_if(in_order.begin(), in_order.end(), [](const Offers& o) { return !o.empty(); }),
                  static_cast<std::ptrdiff_t>(text.size() / 2))
            << written;
    }
    // A digit past white space is none of the word's: the spans inside the
    // word are offered as without it.
    const std::string word = std::string(100, '\'') + std::string(100, '.');
    const CodePoints alone = to_code_points(word);
    const CodePoints spaced = to_code_points(word + " 1");
    for (std::size_t pos = 0; pos < alone.size(); ++pos) {
        auto inside = offered_at(spaced, pos);
        std::erase_if(inside, [&](const auto& offer) { return std::get<0>(offer) > alone.size(); });
        EXPECT_EQ(inside, offered_at(alone, pos)) << pos;
    }
    // What is kept of a text is emptied at the next one's first position,
    // a plain word too: a text of the same length in the same place, with
    // no digit where the last one held one, is offered what it is alone.
    CodePoints chars = to_code_points(std::string(100, '\'') + std::string(99, '.') + "a1");
    offered_in_walk(chars);
    const CodePoints next = to_code_points("\u0431 " + std::string(100, '\'') + std::string(99, '.'));
    ASSERT_EQ(chars.size(), next.size());
    std::copy(next.begin(), next.end(), chars.begin());
    const std::vector<Offers> walked = offered_in_walk(chars);
    EXPECT_EQ(walked, offered_alone(next));
}

// A span without a letter or a digit is read only as "&", "%", "°" or "‰",
// led by "~" or "±" too: the tagger offers a longer one as written without
// asking the readers, and what it offers for any such span is what they
// read.
TEST(UkrainianTagger, OffersASpanWithoutALetterOrADigitAsTheReadersReadIt)
{
    for (const std::string text : {"&", "%", "°", "‰", "~%", "±°", "~&", "±‰"}) {
        ASSERT_GT(analysed_whole(text).size(), written_whole(text).size()) << text;
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
    static constexpr std::array<std::string_view, 16> marks{"&", "%", "°", "‰", "~", "±", ".", "@", "-",
                                                            "/", ":", "(", ")", "…", "'", "_"};
    std::mt19937 random(64);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const std::size_t length = 1 + static_cast<std::size_t>(n % 9);
        for (std::size_t k = 0; k < length; ++k)
            text += marks[std::uniform_int_distribution<std::size_t>(0, marks.size() - 1)(random)];
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
}

// A span led by a web address's prefix is read as an address at any
// length: past the longest mail address its electronic readings are
// followed as it grows and the other readers' taken as for a span no
// prefix leads; what the tagger offers is what the analyser reads, reading
// for reading, on both sides of that length.
TEST(UkrainianTagger, OffersALongWebAddressAsTheAnalyserReadsIt)
{
    const std::vector<std::string_view> shapes{
        "www.",      "http://a.", "https://a/", "www.a1.",   "www.a.com.", "www.ab.",     "https://www.a-b.ua/",
        "www.A_b~c.", "http://a:80/", "www.ї.", "www.a-1.",  "www.-.",     "http://a1.ua?x=1&y=2#z"};
    bool electronic = false;
    for (const std::string_view lead : {"", "~", "±"})
        for (const std::string_view shape : shapes)
            for (const std::size_t length : {longest_mail_address - 2, longest_mail_address + 3, std::size_t{600}}) {
                std::string text = std::string(lead) + repeated(shape, length);
                for (int cut = 0; cut < 4; ++cut, text.pop_back()) {
                    // A full stop ending the text is the sentence's.
                    if (text.ends_with('.'))
                        continue;
                    const Offered analysed = analysed_whole(text);
                    electronic = electronic || analysed.size() > written_whole(text).size();
                    EXPECT_EQ(tagged_whole(text), analysed) << text;
                }
            }
    EXPECT_TRUE(electronic);
    // Pieces of addresses at random, around the longest mail address.
    static constexpr std::array<std::string_view, 14> pieces{"a", "ab", "ua", "com", "1", "-", ".", "/", ":", "_",
                                                             "ї", "@", "?", "%"};
    static constexpr std::array<std::string_view, 6> leads{"www.", "http://", "https://", "~www.", "±https://", "~http://www."};
    std::mt19937 random(303);
    const auto pick = [&](std::size_t most) { return std::uniform_int_distribution<std::size_t>(0, most)(random); };
    for (int n = 0; n < 600; ++n) {
        std::string text(leads[pick(leads.size() - 1)]);
        const std::size_t length = longest_mail_address - 30 + static_cast<std::size_t>(n % 60);
        while (text.size() < length)
            text += pick(3) == 0 ? pieces[pick(pieces.size() - 1)] : pieces[pick(4)];
        while (text.ends_with('.'))
            text.pop_back();
        EXPECT_EQ(tagged_whole(text), analysed_whole(text)) << text;
    }
}

// The follower of a web address gives, at every end of a span led by a
// prefix without "@", the readings the electronic reader gives the whole
// span, in its order; it reads the table's prefixes as it assumes them: no
// prefix begins another, or a version or a number.
TEST(UkrainianWebAddressRun, GivesTheElectronicReadingsAtEveryEnd)
{
    for (const TsvRow& row : uk_url_prefix_rows()) {
        ASSERT_EQ(row.size(), 2U);
        EXPECT_TRUE(std::string_view("vV0123456789").find(row[0].front()) == std::string_view::npos) << row[0];
        for (const TsvRow& other : uk_url_prefix_rows())
            EXPECT_TRUE(&row == &other || !other[0].starts_with(row[0])) << row[0];
    }
    for (const std::string text : {"www.a.b.com.ua", "https://a.b/c.de", "www.a-1.Ab.xyz.ua", "http://www.ab.de",
                                   "www.a..ua", "~www.ab.ua", "±www.a.ї.ua", "~ https://a1.ua", "www.a_b.ua", "www.a@b.ua",
                                   "https://", "www."}) {
        UkWebAddressRun run;
        std::string taken;
        for (const char32_t c : to_code_points(text)) {
            append_utf8(taken, c);
            run.add(c, taken);
            if (!run.follows())
                continue;
            std::string_view body = taken;
            const bool sign = body.starts_with("~") || body.starts_with("±");
            if (sign)
                body = drop_one_leading_space(body.substr(body.starts_with("~") ? 1 : 2));
            // Led by a sign, after the whole as written.
            std::vector<SpanReading> followed(sign ? 1 : 0);
            run.insert_readings(followed, taken);
            if (sign)
                followed.erase(followed.begin());
            WeightedTexts read;
            uk_electronic_readings(body, read);
            ASSERT_EQ(followed.size(), read.size()) << taken;
            for (std::size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(followed[i].weight, read[i].weight - (sign ? uk_sign_rest_lighter : 0)) << taken;
                EXPECT_EQ(followed[i].group, analysed::electronic + (sign ? uk_sign_rest_groups_up : 0)) << taken;
            }
        }
        EXPECT_EQ(run.follows(), text.find('@') == std::string::npos && text.find_first_of("wh") < 4) << text;
    }
}

} // namespace
} // namespace tavro::normaliser::uk
