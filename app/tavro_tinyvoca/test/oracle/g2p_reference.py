"""A plain numpy reading of the letter-to-sound network, written from its
description and nothing else, as the reference for the C++ network.

Usage:
  g2p_reference.py OUTPUT random SEED COUNT
      writes OUTPUT/g2p.json and OUTPUT/g2p.npz (random weights under the
      network's array names) and OUTPUT/guesses.tsv for COUNT generated words
  g2p_reference.py OUTPUT shipped G2P_JSON G2P_NPZ WORDS_FILE COUNT
      writes OUTPUT/guesses.tsv for the first COUNT words of WORDS_FILE

guesses.tsv: word TAB symbols (space-separated) TAB the smallest gap between
the two best classes of any frame (a gap near 0 is a near tie, where the
last rounding of exp or log may decide).
"""
import json
import os
import sys
import unicodedata

import numpy as np


def f32(x):
    return np.asarray(x, dtype=np.float64).astype(np.float32)


def dot_rows(w, x):
    """Each row of w against x (or against each row of x): four accumulators
    over groups of four, each summed in order (cumsum adds one by one), the
    rest added to the first in order, then (a0 + a1) + (a2 + a3)."""
    products = w.astype(np.float64) * x.astype(np.float64)[..., None, :]
    n = products.shape[-1]
    whole = n - n % 4
    acc = np.zeros(products.shape[:-1] + (4,))
    if whole:
        groups = products[..., :whole].reshape(products.shape[:-1] + (whole // 4, 4))
        acc = np.cumsum(groups, axis=-2)[..., -1, :]
    for i in range(whole, n):
        acc[..., 0] += products[..., i]
    return (acc[..., 0] + acc[..., 1]) + (acc[..., 2] + acc[..., 3])


def affine(x, w, b):
    return f32(f32(dot_rows(w, x)).astype(np.float64) + b.astype(np.float64))


def add(a, b):
    return f32(a.astype(np.float64) + b.astype(np.float64))


def pairwise(a):
    """The pairwise sum along the last axis of a float32 array."""
    n = a.shape[-1]
    if n < 8:
        s = np.zeros(a.shape[:-1], dtype=np.float32)
        for i in range(n):
            s = add(s, a[..., i])
        return s
    if n <= 128:
        r = [a[..., m].copy() for m in range(8)]
        whole = n - n % 8
        for j in range(8, whole, 8):
            for m in range(8):
                r[m] = add(r[m], a[..., j + m])
        res = add(add(add(r[0], r[1]), add(r[2], r[3])), add(add(r[4], r[5]), add(r[6], r[7])))
        for i in range(whole, n):
            res = add(res, a[..., i])
        return res
    m = n // 2 - (n // 2) % 8
    return add(pairwise(a[..., :m]), pairwise(a[..., m:]))


def layer_norm(frames, w, b):
    n = frames.shape[-1]
    mean = f32(pairwise(frames).astype(np.float64) / n)
    dev = f32(frames.astype(np.float64) - mean[..., None].astype(np.float64))
    sq = f32(dev.astype(np.float64) * dev.astype(np.float64))
    var = f32(pairwise(sq).astype(np.float64) / n)
    sd = f32(np.sqrt(f32(var.astype(np.float64) + 0.00001).astype(np.float64)))
    scaled = f32(f32(dev.astype(np.float64) / sd[..., None].astype(np.float64)).astype(np.float64) * w.astype(np.float64))
    return add(scaled, np.broadcast_to(b, scaled.shape))


def conv(y, w, b):
    """y holds [words, frames, channels]."""
    frames, channels = y.shape[1], y.shape[2]
    kernel = w.shape[2]
    out = np.broadcast_to(b, y.shape[:2] + (w.shape[0],)).astype(np.float32)
    for k in range(kernel):
        shift = k - kernel // 2
        first, last = max(0, -shift), min(frames, frames - shift)
        s = np.zeros(out.shape)
        for c in range(channels):
            if first < last:
                s[:, first:last] += y[:, first + shift:last + shift, c, None].astype(np.float64) * w[:, c, k].astype(np.float64)
        out = add(out, f32(s))
    return out


def sigmoid(x):
    return f32(1.0 / f32(f32(np.exp(-x.astype(np.float64))).astype(np.float64) + 1.0).astype(np.float64))


def gru_tanh(x):
    x = x.astype(np.float64)
    with np.errstate(over="ignore", invalid="ignore"):
        e = np.exp(2 * x)
        out = (e - 1) / (e + 1)
    out = np.where(np.abs(x) < 0.001, x * (1 - x * x / 3), out)
    return np.where(x > 20, 1.0, np.where(x < -20, -1.0, out))


def gru(x, w_ih, w_hh, b_ih, b_hh, backward):
    """x holds [words, frames, inputs]."""
    frames = x.shape[1]
    hidden = w_hh.shape[1]
    gi = affine(x, w_ih, b_ih)
    h = np.zeros((x.shape[0], hidden), dtype=np.float32)
    out = np.zeros((x.shape[0], frames, hidden), dtype=np.float32)
    order = range(frames - 1, -1, -1) if backward else range(frames)
    for t in order:
        gh = affine(h, w_hh, b_hh)
        g = gi[:, t]
        r = sigmoid(add(g[:, :hidden], gh[:, :hidden]))
        z = sigmoid(add(g[:, hidden:2 * hidden], gh[:, hidden:2 * hidden]))
        c = gru_tanh(add(g[:, 2 * hidden:], f32(r.astype(np.float64) * gh[:, 2 * hidden:].astype(np.float64))))
        kept = f32(f32(1.0 - z.astype(np.float64)).astype(np.float64) * f32(c).astype(np.float64))
        h = add(kept, f32(z.astype(np.float64) * h.astype(np.float64)))
        out[:, t] = h
    return out


class Network:
    def __init__(self, config, arrays):
        self.config = config
        self.a = arrays
        self.ids = {}
        for k, letter in enumerate(config["letters"]):
            self.ids[letter] = k + 1

    def spellable(self, word):
        text = unicodedata.normalize("NFKD", word.lower())
        return "".join(c for c in text if c in self.ids).strip("'")

    def log_probabilities(self, texts):
        """[words, frames, classes] for spellable texts of one length."""
        a = self.a
        slots = self.config["slots"]
        ids = np.array([[self.ids[c] for c in text] for text in texts])
        frames = add(np.repeat(a["embed__weight"][ids], slots, axis=1),
                     np.tile(a["slot"], (len(texts[0]), 1))[None, :, :])
        for i in range(self.config["convs"]):
            y = layer_norm(frames, a["norms__%d__weight" % i], a["norms__%d__bias" % i])
            z = conv(y, a["convs__%d__weight" % i], a["convs__%d__bias" % i])
            z = np.where(np.isnan(z), 0, np.maximum(z, 0)).astype(np.float32)
            frames = add(frames, z)
        for k in range(self.config["layers"]):
            halves = []
            for suffix, backward in (("", False), ("_reverse", True)):
                name = "%d%s" % (k, suffix)
                halves.append(gru(frames, a["gru__weight_ih_l" + name], a["gru__weight_hh_l" + name],
                                  a["gru__bias_ih_l" + name], a["gru__bias_hh_l" + name], backward))
            frames = np.concatenate(halves, axis=-1)
        v = affine(frames, a["out__weight"], a["out__bias"])
        v = f32(v.astype(np.float64) - v.max(axis=-1, keepdims=True).astype(np.float64))
        e = f32(np.exp(v.astype(np.float64)))
        total = f32(np.log(pairwise(e).astype(np.float64)))
        return f32(v.astype(np.float64) - total[..., None].astype(np.float64))

    def predict_all(self, words):
        """Each word's symbols and the smallest gap between the two best
        classes of any of its frames."""
        texts = [self.spellable(word) for word in words]
        results = [([], float("inf"))] * len(words)
        lengths = sorted({len(text) for text in texts if text})
        for length in lengths:
            chosen = [i for i, text in enumerate(texts) if len(text) == length]
            rows = self.log_probabilities([texts[i] for i in chosen])
            ordered = np.sort(rows.astype(np.float64), axis=-1)
            gaps = (ordered[..., -1] - ordered[..., -2]).min(axis=-1) if rows.shape[-1] > 1 else np.full(len(chosen), np.inf)
            best = np.argmax(rows, axis=-1)
            for row, i in enumerate(chosen):
                out, previous = [], 0
                for k in best[row]:
                    if k != 0 and k != previous:
                        out.append(self.config["symbols"][k - 1])
                    previous = k
                results[i] = (out, float(gaps[row]))
        return results


def random_model(folder, seed):
    rng = np.random.default_rng(seed)
    letters = "abcdefghijklmnopqrstuvwxyz'"
    symbols = ["AH0", "AE1", "B", "K", "T", "IY1", "S", "N", "EH1", "R", "L", "ER0", "OW2", "D", "M"]
    slots, convs, layers, width, hidden, kernel = 3, 2, 2, 16, 12, 3

    def r(*shape, scale=0.6):
        return (rng.standard_normal(shape) * scale).astype(np.float32)

    arrays = {"embed__weight": r(len(letters) + 1, width, scale=1.0), "slot": r(slots, width, scale=1.0)}
    for i in range(convs):
        arrays["norms__%d__weight" % i] = (1 + r(width, scale=0.2)).astype(np.float32)
        arrays["norms__%d__bias" % i] = r(width, scale=0.1)
        arrays["convs__%d__weight" % i] = r(width, width, kernel, scale=0.3)
        arrays["convs__%d__bias" % i] = r(width, scale=0.1)
    size = width
    for k in range(layers):
        for suffix in ("", "_reverse"):
            name = "%d%s" % (k, suffix)
            arrays["gru__weight_ih_l" + name] = r(3 * hidden, size, scale=0.5)
            arrays["gru__weight_hh_l" + name] = r(3 * hidden, hidden, scale=0.5)
            arrays["gru__bias_ih_l" + name] = r(3 * hidden, scale=0.2)
            arrays["gru__bias_hh_l" + name] = r(3 * hidden, scale=0.2)
        size = 2 * hidden
    arrays["out__weight"] = r(len(symbols) + 1, size, scale=1.5)
    arrays["out__bias"] = r(len(symbols) + 1, scale=0.5)
    config = {"letters": letters, "symbols": symbols, "slots": slots, "convs": convs, "layers": layers}
    with open(os.path.join(folder, "g2p.json"), "w", encoding="utf-8") as out:
        json.dump(config, out)
    with open(os.path.join(folder, "g2p.npz"), "wb") as out:
        np.savez(out, **arrays)
    return config, arrays, rng


def generated_words(rng, count):
    plain = "abcdefghijklmnopqrstuvwxyz"
    extras = ["'", "É", "ñ", "Q", "-", "7"]
    words = []
    for _ in range(count):
        length = int(rng.integers(1, 11))
        word = "".join(plain[int(rng.integers(0, 26))] for _ in range(length))
        if rng.random() < 0.15:
            place = int(rng.integers(0, length + 1))
            word = word[:place] + extras[int(rng.integers(0, len(extras)))] + word[place:]
        words.append(word)
    return words


def main():
    folder, mode = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    if mode == "random":
        config, arrays, rng = random_model(folder, int(sys.argv[3]))
        words = generated_words(rng, int(sys.argv[4]))
    else:
        with open(sys.argv[3], encoding="utf-8") as source:
            config = json.load(source)
        arrays = dict(np.load(sys.argv[4]))
        with open(sys.argv[5], encoding="utf-8") as source:
            words = [line.strip() for line in source if line.strip()][:int(sys.argv[6])]
    network = Network(config, arrays)
    with open(os.path.join(folder, "guesses.tsv"), "w", encoding="utf-8") as out:
        for word, (symbols, gap) in zip(words, network.predict_all(words)):
            out.write("%s\t%s\t%r\n" % (word, " ".join(symbols), gap))


main()
