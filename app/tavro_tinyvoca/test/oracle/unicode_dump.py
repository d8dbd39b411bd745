"""For every code point: its NFD, NFKD and NFKC, combining class, decimal
and digit values, case and class flags, lower and upper, one line each:

    nfd|nfkd|nfkc|class|decimal|digit|flags|lower|upper

A text is its code points in hexadecimal joined by "." ("=" when it is the
code point itself); a missing value is "-". Flag bits: isupper 1, islower 2,
isalpha 4, isdigit 8, isalnum 16, isspace 32.
"""
import sys
import unicodedata


def text(cp, s):
    if len(s) == 1 and ord(s) == cp:
        return "="
    return ".".join(f"{ord(c):x}" for c in s)


def main():
    out = []
    for cp in range(0x110000):
        c = chr(cp)
        flags = (c.isupper() * 1 | c.islower() * 2 | c.isalpha() * 4 | c.isdigit() * 8
                 | c.isalnum() * 16 | c.isspace() * 32)
        decimal = unicodedata.decimal(c, None)
        digit = unicodedata.digit(c, None)
        out.append("|".join([
            text(cp, unicodedata.normalize("NFD", c)),
            text(cp, unicodedata.normalize("NFKD", c)),
            text(cp, unicodedata.normalize("NFKC", c)),
            str(unicodedata.combining(c)),
            "-" if decimal is None else str(decimal),
            "-" if digit is None else str(digit),
            str(flags),
            text(cp, c.lower()),
            text(cp, c.upper()),
        ]))
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("\n".join(out))
        f.write("\n")


main()
