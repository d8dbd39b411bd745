#!/usr/bin/env python3
"""Writes the Punjabi word tables that follow from rules: the ordinals of 1 to
100 (nine rows a number), the next-number words, the day and month numbers,
the day words, the hours and minutes, the Gurmukhi character list and the
subscript digits. The number words come from two_digit_words.tsv and the
digit words below; the ordinal stems and endings are listed here.

    tools/pa_generate_tables.py [--check] TABLES_DIR

--check compares the tables with what would be written and exits 1 on any
difference, without writing."""
import os
import sys

DIGIT_WORDS = ["ਸਿਫ਼ਰ", "ਇੱਕ", "ਦੋ", "ਤਿੰਨ", "ਚਾਰ", "ਪੰਜ", "ਛੇ", "ਸੱਤ", "ਅੱਠ", "ਨੌਂ"]
HUNDRED = "ਇੱਕ ਸੌ"

# Ordinals: 1 to 4 have endings and words of their own; 5 to 100 are a stem
# and one of three common endings.
OWN_ORDINALS = {
    1: (("ਲਾ", "ਲੇ", "ਲੀ"), ("ਪਹਿਲਾ", "ਪਹਿਲੇ", "ਪਹਿਲੀ")),
    2: (("ਜਾ", "ਜੇ", "ਜੀ"), ("ਦੂਜਾ", "ਦੂਜੇ", "ਦੂਜੀ")),
    3: (("ਜਾ", "ਜੇ", "ਜੀ"), ("ਤੀਜਾ", "ਤੀਜੇ", "ਤੀਜੀ")),
    4: (("ਥਾ", "ਥੇ", "ਥੀ"), ("ਚੌਥਾ", "ਚੌਥੇ", "ਚੌਥੀ")),
}
COMMON_ENDINGS = ("ਵਾਂ", "ਵੇਂ", "ਵੀਂ")
STEMS = [  # 5 to 100
    "ਪੰਜ", "ਛੇ", "ਸੱਤ", "ਅੱਠ", "ਨੌ",
    "ਦਸ", "ਗਿਆਰ੍ਹ", "ਬਾਰ੍ਹ", "ਤੇਰ੍ਹ", "ਚੌਦ", "ਪੰਦਰ", "ਸੋਲ੍ਹ", "ਸਤਾਰ੍ਹ", "ਅਠਾਰ੍ਹ", "ਉੱਨ੍ਹੀ",
    "ਵੀਹ", "ਇੱਕੀ", "ਬਾਈ", "ਤੇਈ", "ਚੌਵੀ", "ਪੱਚੀ", "ਛੱਬੀ", "ਸਤਾਈ", "ਅਠਾਈ", "ਉਣੱਤੀ",
    "ਤੀਹ", "ਇਕੱਤੀ", "ਬੱਤੀ", "ਤੇਤੀ", "ਚੌਂਤੀ", "ਪੈਂਤੀ", "ਛੱਤੀ", "ਸੈਂਤੀ", "ਅਠੱਤੀ", "ਉਣਤਾਲੀ",
    "ਚਾਲੀ", "ਇਕਤਾਲੀ", "ਬਿਆਲੀ", "ਤਰਤਾਲੀ", "ਚੁਤਾਲੀ", "ਪੰਤਾਲੀ", "ਛਿਆਲੀ", "ਸੰਤਾਲੀ", "ਅਠਤਾਲੀ", "ਉਣੰਜ੍ਹ",
    "ਪੰਜਾਹ", "ਇਕਵੰਜ", "ਬਵੰਜ", "ਤਿਰਵੰਜ", "ਚੁਰੰਜ", "ਪਚਵੰਜ", "ਛਪੰਜ", "ਸਤਵੰਜ", "ਅਠਵੰਜ", "ਉਣਾਹਠ",
    "ਸੱਠ", "ਇਕਾਹਠ", "ਬਾਹਠ", "ਤਰੇਹਠ", "ਚੌਹਠ", "ਪੈਂਹਠ", "ਛਿਆਹਠ", "ਸਤਾਹਠ", "ਅਠਾਹਠ", "ਉਣ੍ਹੱਤਰ",
    "ਸੱਤਰ", "ਇਕ੍ਹੱਤਰ", "ਬਹੱਤਰ", "ਤਿਹੱਤਰ", "ਚੁਹੱਤਰ", "ਪੰਝੱਤਰ", "ਛਿਹੱਤਰ", "ਸਤੱਤਰ੍ਹ", "ਅਠੱਤਰ", "ਉਣਾਸੀ",
    "ਅੱਸੀ", "ਇਕਾਸੀ", "ਬਿਆਸੀ", "ਤਿਰਾਸੀ", "ਚੁਰਾਸੀ", "ਪਚਾਸੀ", "ਛਿਆਸੀ", "ਸਤਾਸੀ", "ਅਠਾਸੀ", "ਉਣਾਨ੍ਹ",
    "ਨੱਬੇ", "ਇਕਾਨ", "ਬਾਨ", "ਤਰਾਨ", "ਚੁਰਾਨ", "ਪੰਚਾਨ", "ਛਿਆਨ", "ਸਤਾਨ", "ਅਠਾਨ", "ਨੜ੍ਹਿੰਨ",
    HUNDRED,
]
ENGLISH_ENDINGS = {1: "st", 2: "nd", 3: "rd"}


def gurmukhi(number):
    return "".join(chr(0x0A66 + int(d)) for d in str(number))


def padded(number):
    return "0" + str(number)


def read_two_digit_words(folder):
    words = {}
    with open(os.path.join(folder, "two_digit_words.tsv"), encoding="utf-8") as f:
        for line in f:
            key, word = line.rstrip("\n").split("\t")
            words[int(key)] = word
    return words


def cardinal(number, two_digit):
    if number < 10:
        return DIGIT_WORDS[number]
    return two_digit[number] if number < 100 else HUNDRED


def ordinals():
    rows = []
    for n in range(1, 101):
        if n in OWN_ORDINALS:
            (s1, s2, s3), (m, o, f) = OWN_ORDINALS[n]
        else:
            s1, s2, s3 = COMMON_ENDINGS
            stem = STEMS[n - 5]
            m, o, f = (stem + ending for ending in COMMON_ENDINGS)
        na, ng = str(n), gurmukhi(n)
        rows += [(na, m), (ng, m), (na + s1, m), (ng + s1, m), (na + ENGLISH_ENDINGS.get(n, "th"), m),
                 (na + s2, o), (ng + s2, o), (na + s3, f), (ng + s3, f)]
    return rows


def number_forms(number):
    """A number in ASCII and Gurmukhi digits, below ten also with a leading zero."""
    forms = [str(number), gurmukhi(number)]
    if number < 10:
        forms += [padded(number), gurmukhi(padded(number))]
    return forms


def numbered(first, last, spoken):
    return [(form, spoken(n)) for n in range(first, last + 1) for form in number_forms(n)]


def day_words(two_digit):
    first = "ਪਹਿਲੀ"
    rows = [(form, first) for form in ("1", "01", "੧", "੦੧", "1st")]
    rows += [("1ਲਾ", "ਪਹਿਲਾ"), ("੧ਲਾ", "ਪਹਿਲਾ")]
    for n in range(2, 32):
        word = cardinal(n, two_digit)
        rows += [(str(n) + ending, word) for ending in ("st", "nd", "rd", "th")]
        rows += [(str(n) + "ਵਾਂ", word + "ਵਾਂ"), (gurmukhi(n) + "ਵਾਂ", word + "ਵਾਂ")]
    return rows


MONTHS = ["ਜਨਵਰੀ", "ਫ਼ਰਵਰੀ", "ਮਾਰਚ", "ਅਪ੍ਰੈਲ", "ਮਈ", "ਜੂਨ", "ਜੁਲਾਈ", "ਅਗਸਤ", "ਸਤੰਬਰ", "ਅਕਤੂਬਰ", "ਨਵੰਬਰ", "ਦਸੰਬਰ"]


def tables(two_digit):
    word = lambda n: cardinal(n, two_digit)
    return {
        "ordinals": ordinals(),
        "next_numbers": [(form, cardinal(n + 1, two_digit)) for n in range(1, 100) for form in (str(n), gurmukhi(n))],
        "day_numbers": numbered(1, 31, word),
        "day_words": day_words(two_digit),
        "month_numbers": numbered(1, 12, lambda n: MONTHS[n - 1]),
        "hours": numbered(0, 24, word),
        "minutes": numbered(0, 59, word),
        "gurmukhi_chars": [(chr(c),) for c in range(0x0A01, 0x0A76)],
        "subscript_digits": [(chr(0x2080 + d), DIGIT_WORDS[d]) for d in range(10)],
    }


def main(argv):
    check = "--check" in argv
    folders = [a for a in argv if a != "--check"]
    if len(folders) != 1:
        sys.exit(__doc__)
    folder = folders[0]
    differing = []
    for name, rows in tables(read_two_digit_words(folder)).items():
        text = "".join("\t".join(row) + "\n" for row in rows)
        path = os.path.join(folder, name + ".tsv")
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    differing.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if differing:
        print("differ from their rules:", ", ".join(differing))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
