#include "lang/uk/mixed_run.h"

#include "lang/common/letters.h"

namespace tavro::normaliser::uk {

void MixedRun::add(char32_t c)
{
    const bool first = !started_;
    started_ = true;
    if (first && (c == U'~' || c == U'±'))
        return;
    const bool digit = c >= '0' && c <= '9';
    digit_runs_ += digit && !last_digit_ ? 1 : 0;
    last_digit_ = digit;
    number_run_ = number_run_ && (length_ == 0 || digit || c == '.' || c == ',' || c == '/' || c == '-');
    ++length_;
    // Any letter or apostrophe: a code reads those of its alphabet and no
    // other, so taking every letter for one keeps a code possible the more
    // often.
    const bool letter = !digit && (is_letter_any_script(c) || uk_word_apostrophes.find(c) != std::u32string_view::npos);
    if (c == '-' || c == '.' || c == '/' || c == '_') {
        code_ = code_ && !after_separator_;
        after_separator_ = true;
        separators_ = true;
    } else if (digit || letter) {
        implicit_ = implicit_ || (!after_separator_ && letter != last_letter_);
        after_separator_ = false;
        last_letter_ = letter;
    } else {
        code_ = false;
    }
    code_ = code_ && !(separators_ && implicit_);
}

bool MixedRun::unread() const
{
    return digit_runs_ > uk_most_read_digit_runs && !code_ && !number_run_;
}

} // namespace tavro::normaliser::uk
