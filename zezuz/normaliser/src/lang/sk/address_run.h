#pragma once
// How many address readings the electronic reader gives a span, followed
// as the tagger grows the span a character at a time, where the reader
// splits and spells the whole span again at every end: a web address after
// "https://", "http://" or "www.", an e-mail address, a bare domain, a
// version ("v1.2.3"). The dotted digits and IPv4 addresses are not counted:
// they read no span without a digit, nor one holding "@" or "'", nor one of
// more than four groups of digits, the only spans the tagger asks this of.

#include "lang/common/holds_at.h"
#include "text/ascii_chars.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser::sk {

// The marks each part of an address may hold, each read by its name.
inline constexpr std::string_view sk_url_marks = "./:-_?=&#%+~";
inline constexpr std::string_view sk_email_user_marks = ".-_+";
inline constexpr std::string_view sk_domain_marks = ".-";

// Whether an address part holding the marks spells c: an ASCII letter or
// digit, or one of the marks with a name.
bool sk_spells_address_char(char32_t c, std::string_view marks);

class SkAddressRun {
public:
    // The span starts at pos of chars.
    SkAddressRun(std::span<const char32_t> chars, std::size_t pos)
    {
        // No span is led by two of them: "https://" leads no "http://".
        for (std::u32string_view prefix : {U"https://", U"http://", U"www."})
            if (web_prefix_ == 0 && holds_at(chars, pos, prefix))
                web_prefix_ = prefix.size();
        version_ = chars[pos] == 'v' || chars[pos] == 'V';
    }

    void add(char32_t c)
    {
        ++length_;
        // After its letter, a version's pieces of digits apart by "."
        // are none empty.
        if (length_ > 1) {
            version_ = version_ && (is_ascii_digit(c) || (c == '.' && is_ascii_digit(last_)));
            version_points_ += c == '.' ? 1 : 0;
        }
        last_ = c;
        if (length_ > web_prefix_)
            web_spelled_ = web_spelled_ && sk_spells_address_char(c, sk_url_marks);
        whole_.add(c);
        if (at_) {
            after_at_.add(c);
        } else if (c == '@') {
            at_ = true;
        } else {
            ++user_length_;
            user_spelled_ = user_spelled_ && sk_spells_address_char(c, sk_email_user_marks);
        }
    }

    // The readings of the span so far: web address, e-mail, bare domain,
    // version.
    std::size_t readings() const
    {
        // A full stop that ends the span ends the sentence, not the address.
        const bool web = web_prefix_ != 0 && length_ > web_prefix_ && web_spelled_ && last_ != '.';
        const bool email = at_ && user_length_ > 0 && user_spelled_ && after_at_.domain();
        const bool version = version_ && version_points_ > 0 && is_ascii_digit(last_);
        return (web ? 1 : 0) + (email ? 1 : 0) + (whole_.domain() ? 1 : 0) + (version ? 1 : 0);
    }

private:
    // Whether the text is a domain, spelled: labels apart by ".", each of
    // ASCII letters, digits and "-" and not empty, the last of two ASCII
    // letters or more.
    struct Domain {
        bool dotted = false;
        bool labels_fit = true; // every label before the last
        bool spelled = true;
        std::size_t label_length = 0;
        bool label_fits = true;
        bool label_letters = true;

        void add(char32_t c)
        {
            spelled = spelled && sk_spells_address_char(c, sk_domain_marks);
            if (c == '.') {
                labels_fit = labels_fit && label_length > 0 && label_fits;
                dotted = true;
                label_length = 0;
                label_fits = true;
                label_letters = true;
                return;
            }
            ++label_length;
            label_fits = label_fits && (is_ascii_alnum(c) || c == '-');
            label_letters = label_letters && is_ascii_letter(c);
        }
        bool domain() const { return dotted && labels_fit && label_length >= 2 && label_letters && spelled; }
    };
    std::size_t web_prefix_ = 0; // its length, 0 for none
    bool web_spelled_ = true;    // after the prefix
    Domain whole_;
    Domain after_at_;
    bool at_ = false;
    bool user_spelled_ = true;
    std::size_t user_length_ = 0;
    bool version_ = false; // led by "v" or "V", digits and "." after it so far
    std::size_t version_points_ = 0;
    std::size_t length_ = 0;
    char32_t last_ = 0;
};

} // namespace tavro::normaliser::sk
