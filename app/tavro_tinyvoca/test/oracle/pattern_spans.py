"""Runs patterns over texts with python3's re, walking the matches the way
the C++ side does (after an empty match the next search starts one code
point later), and writes one line per pattern and text:

    pattern text: start end group-start group-end ...; ...

Offsets count UTF-16 code units; a group that took no part is -1 -1.
Patterns and texts come as UTF-16 in hexadecimal, one a line; a pattern
line is "flags hex" with flags "-", "i" or "ai".
"""
import re
import sys


def read_hex(text):
    return bytes.fromhex(text).decode("utf-16-be", "surrogatepass")


def utf16_offsets(text):
    offsets = [0]
    for c in text:
        offsets.append(offsets[-1] + (2 if ord(c) > 0xFFFF else 1))
    return offsets


def main():
    out_path, patterns_path, texts_path = sys.argv[1:4]
    patterns = []
    for line in open(patterns_path, encoding="ascii").read().splitlines():
        flags, pattern = line.split(" ")
        f = 0
        if "i" in flags:
            f |= re.IGNORECASE
        if "a" in flags:
            f |= re.ASCII
        patterns.append(re.compile(read_hex(pattern), f))
    texts = [read_hex(line) for line in open(texts_path, encoding="ascii").read().splitlines()]
    out = []
    for p, rx in enumerate(patterns):
        for t, text in enumerate(texts):
            offsets = utf16_offsets(text)
            spans = []
            pos = 0
            while pos <= len(text):
                m = rx.search(text, pos)
                if not m:
                    break
                parts = [offsets[m.start()], offsets[m.end()]]
                for g in range(1, (rx.groups or 0) + 1):
                    s, e = m.span(g)
                    parts += [offsets[s], offsets[e]] if s >= 0 else [-1, -1]
                spans.append(" ".join(map(str, parts)))
                pos = m.end() if m.end() > m.start() else m.end() + 1
            out.append(f"{p} {t}: " + "; ".join(spans))
    with open(out_path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


main()
