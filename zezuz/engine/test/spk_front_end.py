"""The speaker encoder's feature front end in numpy, for comparison with the
engine's: reads the tables and the samples as raw float32 files from a
folder and writes the log mel energies and their mean-normalised form there.

usage: spk_front_end.py FOLDER RATE [REPEAT]
With REPEAT, the computation runs that many times and the best time of one
run, in seconds, is printed.
"""
import sys
import time

import numpy as np


def load(folder, name):
    return np.fromfile(f"{folder}/{name}", dtype=np.float32)


def resample_44100(matrix, x):
    n = len(x)
    count = int(np.ceil(np.float32(n * 160.0 / 441.0)))
    count = min(count, 960000)
    out = np.zeros(count, dtype=np.float32)
    padded = np.concatenate([np.zeros(17, np.float32), x, np.zeros(475, np.float32)])
    for r in range(160):
        taps = matrix[r]
        idx = np.arange(r, count, 160)
        if len(idx) == 0:
            continue
        starts = (idx // 160) * 441  # base + 17 in the padded signal
        windows = padded[starts[:, None] + np.arange(475)[None, :]]
        out[idx] = (windows * taps[None, :]).sum(axis=1, dtype=np.float32)
    return out


def front_end(window, banks, matrix, x, rate):
    if rate == 44100:
        x = resample_44100(matrix, x)
    else:
        x = x[:960000]
    frames = (len(x) - 400) // 160 + 1
    idx = np.arange(frames)[:, None] * 160 + np.arange(400)[None, :]
    s = x[idx] * np.float32(32768.0)
    s = s - (s.astype(np.float64).sum(axis=1) / 400).astype(np.float32)[:, None]
    previous = np.concatenate([s[:, :1], s[:, :-1]], axis=1)
    emphasised = (s - np.float32(0.97) * previous) * window[None, :]
    buf = np.zeros((frames, 512), dtype=np.float32)
    buf[:, :400] = emphasised
    spectrum = np.fft.rfft(buf.astype(np.float64), axis=1)
    power = (spectrum.real ** 2 + spectrum.imag ** 2).astype(np.float32)
    energy = power @ banks.T
    fbank = np.log(np.maximum(np.float32(2.0 ** -23), energy)).astype(np.float32)
    mean = (fbank.astype(np.float64).sum(axis=0) / frames).astype(np.float32)
    return fbank, fbank - mean[None, :]


def main():
    folder, rate = sys.argv[1], int(sys.argv[2])
    window = load(folder, "window.f32")
    banks = load(folder, "mel_banks.f32").reshape(80, 257)
    matrix = load(folder, "resample.f32").reshape(160, 475)
    samples = load(folder, "samples.f32")
    if len(sys.argv) > 3:
        best = float("inf")
        for _ in range(int(sys.argv[3])):
            start = time.perf_counter()
            front_end(window, banks, matrix, samples, rate)
            best = min(best, time.perf_counter() - start)
        print(best)
    fbank, normalised = front_end(window, banks, matrix, samples, rate)
    fbank.astype(np.float32).tofile(f"{folder}/fbank.f32")
    normalised.astype(np.float32).tofile(f"{folder}/fbank_cmn.f32")


if __name__ == "__main__":
    main()
