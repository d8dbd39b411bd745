"""Trains the voice's letter-to-sound network on the pronouncing dictionary
and writes "g2p.json" and "g2p.npz" in the form the voice reads.

Run once, by hand (python3-torch is not part of the setup and this never
runs in CI):

  taskset -c 6,7 python3 train_g2p.py ARPABET_TSV OUTPUT_FOLDER [MINUTES]

ARPABET_TSV is the "word TAB symbols" file of make_lexicon_sources.py.
MINUTES (default 25) is the training time; the learning rate falls to
zero along a cosine over it.

The network: each letter becomes SLOTS frames (its embedding plus the slot's
row), then CONVS blocks of layer norm, a centred convolution and a residual
ReLU, then LAYERS bidirectional GRU layers and a projection onto the symbols,
trained with CTC (class 0 the blank). Words are spelt as the voice spells
them, and HELD_OUT words, drawn with SEED, never take part in training
(g2p_words.py); their word accuracy (every symbol, stress included, right)
is printed and written to OUTPUT_FOLDER/held_out.tsv with the network's
guesses. measure_g2p.py measures the shipped network again.
"""
import json
import math
import os
import random
import sys
import time

import numpy as np
import torch
from torch import nn

from g2p_words import LETTERS, SEED, held_out_split, read_dictionary

SLOTS = 2
CONVS = 3
KERNEL = 5
LAYERS = 1
WIDTH = 96
HIDDEN = 128
BATCH = 256
LEARNING_RATE = 3e-3
THREADS = 2


class Network(nn.Module):
    def __init__(self, symbols):
        super().__init__()
        self.embed = nn.Embedding(len(LETTERS) + 1, WIDTH)
        self.slot = nn.Parameter(torch.randn(SLOTS, WIDTH) * 0.1)
        self.norms = nn.ModuleList(nn.LayerNorm(WIDTH, eps=1e-5) for _ in range(CONVS))
        self.convs = nn.ModuleList(nn.Conv1d(WIDTH, WIDTH, KERNEL, padding=KERNEL // 2) for _ in range(CONVS))
        self.gru = nn.GRU(WIDTH, HIDDEN, num_layers=LAYERS, bidirectional=True, batch_first=True)
        self.out = nn.Linear(2 * HIDDEN, len(symbols) + 1)

    def forward(self, ids, lengths):
        """ids [words, letters] (0 past a word's end); log-probabilities
        [words, frames, classes] and each word's frame count."""
        words, letters = ids.shape
        frames = self.embed(ids).repeat_interleave(SLOTS, dim=1) + self.slot.repeat(letters, 1)[None]
        frame_lengths = lengths * SLOTS
        mask = (torch.arange(letters * SLOTS)[None, :] < frame_lengths[:, None]).unsqueeze(-1)
        frames = frames * mask
        for norm, conv in zip(self.norms, self.convs):
            y = norm(frames) * mask
            frames = frames + torch.relu(conv(y.transpose(1, 2)).transpose(1, 2)) * mask
        packed = nn.utils.rnn.pack_padded_sequence(frames, frame_lengths, batch_first=True, enforce_sorted=False)
        out, _ = self.gru(packed)
        out, _ = nn.utils.rnn.pad_packed_sequence(out, batch_first=True, total_length=letters * SLOTS)
        return torch.log_softmax(self.out(out), dim=-1), frame_lengths


def batch_tensors(pairs, symbol_ids):
    longest = max(len(text) for text, _ in pairs)
    ids = torch.zeros(len(pairs), longest, dtype=torch.long)
    for row, (text, _) in enumerate(pairs):
        ids[row, :len(text)] = torch.tensor([LETTERS.index(c) + 1 for c in text])
    lengths = torch.tensor([len(text) for text, _ in pairs])
    targets = torch.tensor([symbol_ids[s] for _, symbols in pairs for s in symbols])
    target_lengths = torch.tensor([len(symbols) for _, symbols in pairs])
    return ids, lengths, targets, target_lengths


def greedy(log_probs, frame_lengths, symbols):
    best = log_probs.argmax(dim=-1)
    guesses = []
    for row in range(best.shape[0]):
        out, previous = [], 0
        for k in best[row, :frame_lengths[row]].tolist():
            if k != 0 and k != previous:
                out.append(symbols[k - 1])
            previous = k
        guesses.append(out)
    return guesses


def main():
    source, folder = sys.argv[1], sys.argv[2]
    minutes = float(sys.argv[3]) if len(sys.argv) > 3 else 25.0
    torch.set_num_threads(THREADS)
    torch.manual_seed(SEED)
    rng = random.Random(SEED)
    pairs = read_dictionary(source)
    symbols = sorted({s for _, word_symbols in pairs for s in word_symbols})
    symbol_ids = {s: k + 1 for k, s in enumerate(symbols)}
    held_out, training = held_out_split(pairs, rng)
    # CTC needs a frame per symbol and one between repeats.
    training = [(t, s) for t, s in training
                if len(t) * SLOTS >= len(s) + sum(a == b for a, b in zip(s, s[1:]))]
    network = Network(symbols)
    optimiser = torch.optim.Adam(network.parameters(), lr=LEARNING_RATE)
    ctc = nn.CTCLoss(blank=0, zero_infinity=True)
    budget = minutes * 60
    start = time.monotonic()
    step = 0
    epoch = 0
    spent = 0.0
    while spent < budget:
        rng.shuffle(training)
        # Words of similar length share a batch, so little of it is padding.
        chunks = [training[i:i + BATCH * 50] for i in range(0, len(training), BATCH * 50)]
        batches = []
        for chunk in chunks:
            chunk.sort(key=lambda pair: len(pair[0]))
            batches.extend(chunk[i:i + BATCH] for i in range(0, len(chunk), BATCH))
        rng.shuffle(batches)
        network.train()
        for batch in batches:
            spent = time.monotonic() - start
            if spent >= budget:
                break
            # The rate falls to zero along a cosine over the time allowed.
            for group in optimiser.param_groups:
                group["lr"] = LEARNING_RATE * 0.5 * (1 + math.cos(math.pi * spent / budget))
            ids, lengths, targets, target_lengths = batch_tensors(batch, symbol_ids)
            log_probs, frame_lengths = network(ids, lengths)
            loss = ctc(log_probs.transpose(0, 1), targets, frame_lengths, target_lengths)
            optimiser.zero_grad()
            loss.backward()
            nn.utils.clip_grad_norm_(network.parameters(), 1.0)
            optimiser.step()
            step += 1
            if step % 200 == 0:
                print("step %d loss %.4f %.0f s" % (step, loss.item(), spent), flush=True)
        epoch += 1
        print("epoch %d ended at step %d" % (epoch, step), flush=True)

    network.eval()
    right = 0
    os.makedirs(folder, exist_ok=True)
    with torch.no_grad(), open(os.path.join(folder, "held_out.tsv"), "w", encoding="utf-8") as out:
        for i in range(0, len(held_out), BATCH):
            batch = held_out[i:i + BATCH]
            ids, lengths, _, _ = batch_tensors(batch, symbol_ids)
            log_probs, frame_lengths = network(ids, lengths)
            for (text, truth), guess in zip(batch, greedy(log_probs, frame_lengths, symbols)):
                right += guess == truth
                out.write("%s\t%s\t%s\n" % (text, " ".join(truth), " ".join(guess)))
    print("held-out word accuracy: %d of %d (%.1f %%)" % (right, len(held_out), 100.0 * right / len(held_out)))

    config = {"letters": LETTERS, "symbols": symbols, "slots": SLOTS, "convs": CONVS, "layers": LAYERS}
    with open(os.path.join(folder, "g2p.json"), "w", encoding="utf-8") as out:
        json.dump(config, out)
    arrays = {name.replace(".", "__"): value.detach().numpy().astype(np.float32)
              for name, value in network.state_dict().items()}
    with open(os.path.join(folder, "g2p.npz"), "wb") as out:
        np.savez(out, **arrays)


main()
