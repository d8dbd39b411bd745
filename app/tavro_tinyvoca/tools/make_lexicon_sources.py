"""Turns the CMU pronouncing dictionary of Debian's festlex-cmu into the two
sources of the voice's lexicon: ARPAbet with stress, one word a line, and the
letter-to-symbol alignment scores ("align.json") counted over it.

Usage: make_lexicon_sources.py CMUDICT_OUT ARPABET_TSV ALIGN_JSON

CMUDICT_OUT is cmudict-0.4.out as unpacked from the package (see
fetch_festlex_cmu.sh). Its entries are in syllable form:
    ("record" n (((r eh) 1) ((k er d) 0)))
The vowel of each syllable takes the syllable's stress digit; "ax" (the
reduced vowel) is written AH. A word listed more than once (by part of
speech) keeps its first entry; the homograph data chooses between senses.
Words are lower-cased; entries with characters other than letters and
apostrophes are left out.

The alignment scores: each symbol (without its stress digit) takes a chunk
of zero to four letters, chunks spelling the whole word; the best split
under the current scores is counted over the dictionary, and each score is
the natural log of how often the symbol is spelled by that chunk. Three
rounds, the first on the aligner's default scores.
"""
import json
import math
import re
import sys
from collections import Counter, defaultdict

VOWELS = {"aa", "ae", "ah", "ao", "aw", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw", "ax"}
CONSONANTS = {"b", "ch", "d", "dh", "f", "g", "hh", "jh", "k", "l", "m", "n", "ng", "p", "r", "s", "sh", "t", "th",
              "v", "w", "y", "z", "zh"}
ENTRY = re.compile(r'^\("((?:[^"\\]|\\.)*)" \S* \((.*)\)\)\s*$')
SYLLABLE = re.compile(r"\(\(([^()]*)\) ([012])\)")
WORD = re.compile(r"^[a-z']+$")


def read_entries(path):
    entries = {}
    with open(path, encoding="latin-1") as source:
        for line in source:
            m = ENTRY.match(line)
            if not m:
                continue
            word = m.group(1).lower()
            if not WORD.match(word) or word in entries:
                continue
            symbols = []
            for phones, stress in SYLLABLE.findall(m.group(2)):
                for phone in phones.split():
                    if phone in VOWELS:
                        symbols.append(("ah" if phone == "ax" else phone).upper() + stress)
                    elif phone in CONSONANTS:
                        symbols.append(phone.upper())
                    else:
                        symbols = None
                        break
                if symbols is None:
                    break
            if symbols:
                entries[word] = symbols
    return entries


def base(symbol):
    return symbol.rstrip("012")


def align(word, bases, scores):
    """The best split of word into one chunk (0-4 letters) per symbol, as the
    voice's aligner finds it, or None."""
    symbols, n = len(bases), len(word)
    if symbols == 0 or 4 * symbols < n:
        return None
    lowest = -1e18
    best = [[lowest] * (n + 1) for _ in range(symbols + 1)]
    back = [[0] * (n + 1) for _ in range(symbols + 1)]
    best[0][0] = 0.0
    for j in range(1, symbols + 1):
        table = scores.get(bases[j - 1], {})
        row, previous = best[j], best[j - 1]
        for l in range(n + 1):
            for m in range(min(l, 4) + 1):
                before = previous[l - m]
                if before <= lowest:
                    continue
                score = table.get(word[l - m:l], -14 - 2 * abs(m - 1))
                if before + score > row[l]:
                    row[l] = before + score
                    back[j][l] = m
    if best[symbols][n] <= lowest:
        return None
    chunks, l = [], n
    for j in range(symbols, 0, -1):
        m = back[j][l]
        chunks.append(word[l - m:l])
        l -= m
    return chunks[::-1]


def count_scores(entries, rounds=3):
    scores = {}
    for _ in range(rounds):
        counts = defaultdict(Counter)
        for word, symbols in entries.items():
            bases = [base(s) for s in symbols]
            chunks = align(word, bases, scores)
            if chunks is None:
                continue
            for b, chunk in zip(bases, chunks):
                counts[b][chunk] += 1
        scores = {}
        for b, chunk_counts in counts.items():
            total = sum(chunk_counts.values())
            scores[b] = {chunk: round(math.log(c / total), 4) for chunk, c in chunk_counts.items()}
    return scores


def main():
    source, arpabet_path, align_path = sys.argv[1:4]
    entries = read_entries(source)
    with open(arpabet_path, "w", encoding="utf-8") as out:
        for word in sorted(entries):
            out.write(word + "\t" + " ".join(entries[word]) + "\n")
    scores = count_scores(entries)
    with open(align_path, "w", encoding="utf-8") as out:
        json.dump(scores, out, ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    print("%d words" % len(entries))


main()
