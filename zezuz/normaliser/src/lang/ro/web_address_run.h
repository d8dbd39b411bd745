#pragma once
// Whether a span is read as a web address, followed as the tagger grows the
// span a character at a time, where the electronic reader splits the whole
// span again at every end: after its prefix, labels apart by "." with a
// port after ":", then path segments apart by "/", each part not empty and
// spelt (ASCII letters and digits; the port digits only).

#include "lang/ro/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <string>

namespace tavro::normaliser::ro {

class RoWebAddressRun {
public:
    void add(char32_t c)
    {
        if (!led_) {
            lead(c);
            return;
        }
        if (broken_)
            return;
        if (c == '/' || (place_ == Place::host && (c == '.' || c == ':'))) {
            broken_ = !in_part_;
            in_part_ = false;
            if (c != '.')
                place_ = c == '/' ? Place::path : Place::port;
            return;
        }
        in_part_ = place_ == Place::port ? is_ascii_digit(c) : is_ascii_alnum(c);
        broken_ = !in_part_;
    }
    // Whether the span so far is read as a web address.
    bool reads() const { return led_ && !broken_ && in_part_; }

private:
    enum class Place { host, port, path };

    // The span's first characters, until they are a prefix (no prefix begins
    // another) or begin none.
    void lead(char32_t c)
    {
        if (lost_)
            return;
        head_.push_back(c < 0x80 ? static_cast<char>(c) : '\0');
        const auto& prefixes = ro_url_prefixes();
        led_ = std::any_of(prefixes.begin(), prefixes.end(), [&](const auto& p) { return p.first == head_; });
        if (!led_ && std::none_of(prefixes.begin(), prefixes.end(),
                                  [&](const auto& p) { return p.first.starts_with(head_); })) {
            lost_ = true;
        }
    }

    std::string head_;
    bool lost_ = false;
    bool led_ = false;
    bool broken_ = false;
    bool in_part_ = false;
    Place place_ = Place::host;
};

} // namespace tavro::normaliser::ro
