#pragma once
// ICU's rule-based number spell-out as an independent speller for the
// English number words, with its hyphens and commas removed, and the list
// of differences kept on purpose (each with its reason).

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace tavro::normaliser::en {

class Oracle {
public:
    Oracle()
    {
        UErrorCode status = U_ZERO_ERROR;
        format_ = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("en"), status);
        ok_ = U_SUCCESS(status);
    }
    bool ok() const { return ok_; }

    std::string spell(std::int64_t n, const char* rule_set) const
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString out;
        icu::FieldPosition position;
        format_->format(static_cast<int64_t>(n), icu::UnicodeString(rule_set), out, position, status);
        std::string text;
        out.toUTF8String(text);
        std::string cleaned;
        for (char c : text) {
            if (c == ',')
                continue;
            cleaned.push_back(c == '-' ? ' ' : c);
        }
        return cleaned;
    }

private:
    std::unique_ptr<icu::RuleBasedNumberFormat> format_;
    bool ok_ = false;
};

inline std::set<std::string> allowed_differences()
{
    std::set<std::string> allowed;
    std::ifstream in(TAVRO_ORACLE_ALLOW_LIST);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        allowed.insert(line.substr(0, line.find('\t')));
    }
    return allowed;
}

} // namespace tavro::normaliser::en
