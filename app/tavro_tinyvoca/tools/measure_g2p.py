"""Measures how often the voice's letter-to-sound network gets a word's
pronunciation exactly right, on two sets of words:

  held out  the HELD_OUT words of the pronouncing dictionary that
            train_g2p.py kept out of training (g2p_words.py). They are in
            the lexicon, so the voice itself never asks the network for them.
  unlisted  the words of a second, larger ARPAbet dictionary that the
            lexicon does not hold, written with the letters a to z only,
            many of them names: the words for which the voice asks the
            network (unless its morphology builds one from a known stem,
            as it builds every possessive, which is why words with an
            apostrophe are left out).

Each set is counted twice: with stress (every symbol and every stress digit
right) and without it (the stress digits dropped on both sides). The
lexicon's dictionary marks a stressed vowel 1 and an unstressed one 0, and
so does the network; the second dictionary's secondary stress 2 is read as 1
here. A word that a dictionary lists with several pronunciations
("word(2)") is right when the guess is any of them. The guesses come from
the network as the voice runs it (tinyvoca-tool guess). As a measure of how
far the two dictionaries differ in themselves, the lexicon's own entries are
counted against the second dictionary on the words that both hold.

Run by hand; it is not a test:

  python3 measure_g2p.py ARPABET_TSV UNLISTED TOOL ASSETS

ARPABET_TSV  the "word TAB symbols" file of make_lexicon_sources.py, from
             which the lexicon is made (.deps/festlex-cmu/arpabet.tsv)
UNLISTED     a CMU-style dictionary, either "WORD  SYMBOLS" lines or the
             lines '"word": "SYMBOLS",' of the index.js of the npm package
             cmu-pronouncing-dictionary (npm pack cmu-pronouncing-dictionary@3.0.0)
TOOL         build/release/bin/tinyvoca-tool
ASSETS       the asset folder whose network is measured
             (build/release/bin/data/packages/tavro_tinyvoca/assets)
"""
import re
import string
import subprocess
import sys

from g2p_words import held_out_words, read_dictionary

ALTERNATE = re.compile(r"\(\d+\)$")
PACKAGE_LINE = re.compile(r'^\s*"(.+)":\s*"([^"]*)",?\s*$')
PLAIN_LETTERS = set(string.ascii_lowercase)


def read_cmu(path):
    """Each word of a CMU-style dictionary, in lower case, with the list of
    its pronunciations."""
    found = {}
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            line = line.rstrip("\n")
            if line.startswith(";;;"):
                continue
            row = PACKAGE_LINE.match(line)
            if row:
                word, symbols = row.group(1), row.group(2)
            else:
                parts = line.split(None, 1)
                if len(parts) != 2:
                    continue
                word, symbols = parts
            word = ALTERNATE.sub("", word.strip().lower())
            if symbols.split():
                found.setdefault(word, []).append([s.replace("2", "1") for s in symbols.split()])
    return found


def unstressed(symbols):
    return [s.rstrip("012") for s in symbols]


def guesses(tool, assets, words):
    run = subprocess.run([tool, "guess", "--assets", assets], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=True)
    out = {}
    for line in run.stdout.splitlines():
        word, _, said = line.partition("\t")
        out[word] = said.split()
    return out


def report(title, references, guessed):
    """references: word -> list of pronunciations."""
    stressed = sum(any(guessed[w] == p for p in ps) for w, ps in references.items())
    plain = sum(any(unstressed(guessed[w]) == unstressed(p) for p in ps) for w, ps in references.items())
    n = len(references)
    print("%s: %d words" % (title, n))
    print("  exact, stress counted: %d (%.1f %%)" % (stressed, 100.0 * stressed / n))
    print("  exact, stress ignored: %d (%.1f %%)" % (plain, 100.0 * plain / n))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    arpabet, unlisted_path, tool, assets = sys.argv[1:]
    held_out = {word: [symbols] for word, symbols in held_out_words(arpabet)}
    listed = dict(read_dictionary(arpabet))
    second = read_cmu(unlisted_path)
    # Words of plain letters only: the dictionary's spellings of
    # abbreviations ("a.d."), of words with digits and of possessives are
    # not words that reach the network as written.
    unlisted = {word: ps for word, ps in second.items() if word not in listed and set(word) <= PLAIN_LETTERS}
    guessed = guesses(tool, assets, sorted(set(held_out) | set(unlisted)))
    report("held out of training (in the lexicon)", held_out, guessed)
    report("not in the lexicon", unlisted, guessed)
    both = {word: ps for word, ps in second.items() if word in listed}
    report("the lexicon's own entries, on the words both dictionaries hold", both, listed)


main()
