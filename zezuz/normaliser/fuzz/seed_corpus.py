#!/usr/bin/env python3
"""Seeds one language's fuzzer from its golden tables.

    seed_corpus.py [--most N] LANGUAGE_FOLDER CORPUS DICTIONARY [MORE_SEEDS]

writes every input of sentences.tsv, readers.tsv and words.tsv and every
token text of tokens.tsv to CORPUS (one file each), with the files of
MORE_SEEDS beside them, and the words of all four tables, quoted, to
DICTIONARY in libFuzzer's format. With --most, at most N of the table
inputs, spread evenly over them in table order.
"""

import pathlib
import re
import sys

ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|t|n|\\)")


def unescape(field):
    def one(m):
        e = m.group(1)
        return {"t": "\t", "n": "\n", "\\": "\\"}.get(e) or chr(int(e[1:], 16))
    return ESCAPE.sub(one, field)


def rows(path):
    if not path.exists():
        return []
    out = []
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line and not line.startswith("#"):
            out.append([unescape(f) for f in line.split("\t")])
    return out


def dictionary_entry(word):
    data = word.encode("utf-8")
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and b not in (0x22, 0x5C) else "\\x%02X" % b
                         for b in data) + '"'


def spread(seeds, most):
    if most is None or len(seeds) <= most:
        return seeds
    return [seeds[i * len(seeds) // most] for i in range(most)]


def main():
    args = sys.argv[1:]
    most = None
    if args[:1] == ["--most"] and len(args) > 1:
        most, args = int(args[1]), args[2:]
    if len(args) not in (3, 4):
        sys.exit(__doc__)
    folder, corpus, dictionary = (pathlib.Path(a) for a in args[:3])
    corpus.mkdir(parents=True, exist_ok=True)
    seeds, words = [], set()
    for name, seed_column in (("sentences.tsv", 0), ("readers.tsv", 0), ("words.tsv", 0), ("tokens.tsv", 0)):
        for fields in rows(folder / name):
            seeds.append(fields[seed_column])
            for field in fields:
                words.update(w for w in re.split(r"[\s\"{}]+", field) if 1 < len(w) <= 32)
    for i, seed in enumerate(spread(list(dict.fromkeys(seeds)), most)):
        (corpus / f"seed_{i}").write_bytes(seed.encode("utf-8"))
    if len(args) == 4:
        for extra in sorted(pathlib.Path(args[3]).iterdir()):
            (corpus / f"more_{extra.name}").write_bytes(extra.read_bytes())
    dictionary.write_text("".join(dictionary_entry(w) + "\n" for w in sorted(words)), encoding="ascii")


if __name__ == "__main__":
    main()
