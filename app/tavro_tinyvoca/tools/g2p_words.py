"""The words of the letter-to-sound network, shared by train_g2p.py and
measure_g2p.py: how a word is spelt for the network (lower case, NFKD,
letters of LETTERS only, apostrophes stripped from both ends), how the
pronouncing dictionary is read, and which HELD_OUT words, drawn with SEED,
are kept out of training.
"""
import random
import unicodedata

LETTERS = "abcdefghijklmnopqrstuvwxyz'"
HELD_OUT = 2000
SEED = 20261217


def spellable(word):
    text = unicodedata.normalize("NFKD", word.lower())
    return "".join(c for c in text if c in LETTERS).strip("'")


def read_dictionary(path):
    """The (spelt word, symbols) pairs of a "word TAB symbols" file."""
    pairs = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            word, _, symbols = line.rstrip("\n").partition("\t")
            text = spellable(word)
            if text and symbols.split():
                pairs.append((text, symbols.split()))
    return pairs


def held_out_split(pairs, rng):
    """Shuffles pairs with rng (a random.Random(SEED)) and returns the
    held-out words and the training words."""
    rng.shuffle(pairs)
    return pairs[:HELD_OUT], pairs[HELD_OUT:]


def held_out_words(path):
    """The held-out pairs of the dictionary at path, as training drew them."""
    held_out, _ = held_out_split(read_dictionary(path), random.Random(SEED))
    return held_out
