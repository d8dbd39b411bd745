#pragma once
// A version, section or chapter number written with dots ("version 2.1",
// "Kapitel 3.2", "§ 4.1.2", "Chrome v1.2.3", "4.2 sürümü") read group by group with
// the language's word for the dot, before any reader can take it for a date,
// a clock time or a decimal: the number is written again as its groups apart
// by that word ("Kapitel 3 punkt 2"), which the language's readers then read.

#include "text/utf8.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

struct SectionNumberWords {
    // Lower-case words right before the number, one space apart, or with
    // none after "§": "chapter", "kap.", "§".
    std::span<const std::u32string_view> words_before;
    // Lower-case beginnings of those words in a language that inflects
    // them ("kapitol" for "kapitolu"), and of the words right after the
    // number where it comes first ("sürüm" for "4.2 sürümü").
    std::span<const std::u32string_view> stems_before;
    std::span<const std::u32string_view> stems_after;
    // The word for the dot, as it is spoken: "point", "punkt".
    std::u32string_view dot;
    // The word a "v" written against the number is read as ("version" for
    // "v1.2.3"); none: such a "v" is left to the language's readers.
    std::u32string_view glued_v;
    // Where "." separates thousands, two groups the last of three digits
    // ("Artikel 5.600") stay the number they are.
    bool dot_separates_thousands = false;
    // A group's words where the language's readers would make the number
    // agree with the dot word ("un punto" for "uno punto"); none: the digits
    // are left for them to read.
    std::optional<std::string> (*group_words)(std::string_view digits) = nullptr;
    // Whether a case suffix may be written on the number after an
    // apostrophe ("Bölüm 3.2'de"), which the language's readers read on its
    // last group.
    bool suffix_after_apostrophe = false;
    // Whether three groups or more whose last cannot be a year (one digit
    // or three: "iOS 17.4.1", "1.2.100") are such a number wherever they
    // stand, where the language's date reader would read them as a date.
    // An IPv4 address and groups of thousands stay what they are.
    bool yearless_triples = false;
};

// The text with each such number written so; none when none is.
std::optional<CodePoints> rewrite_section_numbers(std::span<const char32_t> chars, const SectionNumberWords& words);

} // namespace tavro::normaliser
