"""num2words' cardinal, ordinal and year for 0 to 100,000, one line each
("n|cardinal|ordinal|year"), with hyphens read as blanks and commas and
"and" left out, the forms our number words never use."""
import sys

from num2words import num2words


def plain(words):
    words = words.replace("-", " ").replace(",", "")
    return " ".join(w for w in words.split() if w != "and")


with open(sys.argv[1], "w", encoding="ascii") as f:
    for n in range(100001):
        f.write(f"{n}|{plain(num2words(n))}|{plain(num2words(n, to='ordinal'))}|{plain(num2words(n, to='year'))}\n")
