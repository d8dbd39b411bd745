#pragma once
// Deterministic sentences rich in dates, times, amounts, quantities, names,
// telephone numbers and addresses, for
// the tests that compare the English taggers' ways of building text.

#include <random>
#include <string>
#include <vector>

namespace tavro::normaliser::en::test {

inline std::vector<std::string> generated_corpus(std::size_t count, unsigned seed)
{
    static const std::vector<std::string> months{"May", "Jan", "Sept.", "SEPT", "December", "jun", "Feb."};
    static const std::vector<std::string> units{"kg", "km", "km/h", "km / h", "mi", "°C",
                                                "Kg", "m",  "lbs",  "%",      "mph"};
    static const std::vector<std::string> currencies{"$", "£", "€", "US$", "hk$", "¥"};
    static const std::vector<std::string> fixed{
        "3:30 pm", "10:05", "12:00:15", "9.15 am", "7pm est", "1Q24", "'90s", "753 B.C.", "1066 A.D.", "½",
        "3½",      "21st",  "103rd",    "2ⁿᵈ",    "1990-95", "1+2+3", "~10",  "mid-90s",  "/kg",       "COVID-19",
        "1.5x",    "2.5-fold", "101.1 FM", "per kg", "$2.5bn", "$15/hr", "$15/sq ft", "$.255", "1.5 million",
        "the",     "apples", "cost",    "on",     "about",  "and",    "(",     ")",       ",",         "."};
    // Fixed spoken forms, telephone numbers and electronic addresses.
    static const std::vector<std::string> named{
        "&", "St. Louis", "St Louis", "U.S.A.", "U. S. A.", "Portland, OR", "Austin, I.ND", "Mt.", "Ph.D.", "vs",
        "vs.", "C#", "κ", "401(k)", "IP is 10.0.0.1", "IP address is 192.168.1.20", "SSN is 123-45-6789",
        "ssn is 987-65-4321", "(212) 555-1234", "+1 212-555-1234", "1-800-555-0199", "call me at 555.010.0199",
        "my number is +44 207-555-1234", "212-555-1234-567", "800-FLOWERS", "john.smith@ruvido.com",
        "help@developer.org", "https://www.ruvido.com", "http://earlyaccess.org/drive", "www.zozuduz.de",
        "site.info", "cats/dogs", "a/b/c", "card ending in 1234", "credit card 4111111111111111"};
    std::mt19937 random(seed);
    const auto pick = [&](const std::vector<std::string>& v) { return v[random() % v.size()]; };
    const auto number = [&](unsigned limit) { return std::to_string(random() % limit); };
    const auto day = [&] { return std::to_string(1 + random() % 31); };
    const auto year = [&] { return std::to_string(1000 + random() % 2000); };
    const auto two = [&] {
        const std::string d = std::to_string(random() % 100);
        return d.size() == 1 ? "0" + d : d;
    };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string s;
        const std::size_t pieces = 1 + random() % 6;
        for (std::size_t p = 0; p < pieces; ++p) {
            if (!s.empty())
                s += random() % 5 == 0 ? ", " : " ";
            switch (random() % 13) {
            case 0: s += pick(months) + " " + day() + (random() % 2 ? ", " + year() : ""); break;
            case 1: s += day() + "/" + std::to_string(1 + random() % 12) + "/" + (random() % 2 ? year() : two()); break;
            case 2: s += year() + "-" + two() + "-" + two(); break;
            case 3: s += "the " + day() + (random() % 2 ? "th " : " ") + pick(months) + " " + year(); break;
            case 4: s += pick(currencies) + number(2000) + (random() % 2 ? "." + two() : ""); break;
            case 5: s += pick(currencies) + number(100) + "-" + pick(currencies) + number(1000); break;
            case 6: s += number(200) + (random() % 2 ? "." + number(100) : "") + " " + pick(units); break;
            case 7: s += number(20) + "-" + number(50) + " " + pick(units); break;
            case 8:
                s += number(12) + "/" + std::to_string(1 + random() % 16);
                s += random() % 3 == 0 ? " " + pick(units) : "";
                break;
            case 9: s += std::to_string(random() % 24) + ":" + two() + (random() % 2 ? " pm" : ""); break;
            case 10: s += (random() % 3 == 0 ? "-" : "") + number(1000) + "." + number(1000); break;
            case 11: s += pick(named); break;
            default: s += pick(fixed); break;
            }
        }
        out.push_back(s);
    }
    return out;
}

} // namespace tavro::normaliser::en::test
