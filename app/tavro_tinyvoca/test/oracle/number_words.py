"""num2words' cardinal, ordinal and year for 0 to 100,000, one line each
("n|cardinal|ordinal|year"), with hyphens read as blanks and commas and
"and" left out, the forms our number words never use. With a second
argument STEP, every number below 10,000 and every STEP-th beyond."""
import sys

from num2words import num2words


def plain(words):
    words = words.replace("-", " ").replace(",", "")
    return " ".join(w for w in words.split() if w != "and")


step = int(sys.argv[2]) if len(sys.argv) > 2 else 1
numbers = range(100001) if step == 1 else [*range(10000), *range(10000, 100001, step)]
with open(sys.argv[1], "w", encoding="ascii") as f:
    for n in numbers:
        f.write(f"{n}|{plain(num2words(n))}|{plain(num2words(n, to='ordinal'))}|{plain(num2words(n, to='year'))}\n")
