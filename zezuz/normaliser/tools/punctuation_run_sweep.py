#!/usr/bin/env python3
"""Times every language with its own code (a folder under src/lang/) on one
line made of one shape of punctuation repeated (each ASCII mark, the
typographic dashes, ellipsis, apostrophes, guillemets and middle dot, and a
few mixed shapes), at 512, 1,024 and 2,048 characters, and lists the cases
that are slow at the longest size or grow faster than the line.

Each case runs `tn_normalize CODE` as its own process, the line on standard
input. The time is the process's processor time (user and system), less the
same language's time on a one-word line, so that loading the language and
other work on a shared machine do not count. A case over the limit is timed
again and the least time kept.

Usage: punctuation_run_sweep.py TN_NORMALISE [--codes uk,es] [--shape=- --shape=…]
                                [--sizes 4000,16000] [--limit-ms 50] [--jobs 2] [--all]
Prints one row per case that is flagged (every case with --all): code, shape,
the times in ms at each size, and the ratio of the longest to the shortest
(4 is linear, 16 quadratic).
"""
import argparse
import concurrent.futures
import os
import signal
import string
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
LANG_DIR = os.path.join(HERE, "..", "src", "lang")

SIZES = (512, 1024, 2048)

SHAPES = [c for c in string.punctuation] + [
    "…", "—", "–", "’", "ʼ", "«", "»", "·",
    "-.", ". ", "()", "((1", "1,", "1.", "1-", "1:", "1/", "a.", "a-", "'a", "- ",
    "v1.2.", "a1.b1", "a.1.", "1a.", "1%", "$1", "(1)", "x@1.", "www.", "a.ru/", "½.", "1'",
]

# A run stopped here is shown at the limit (a case over it is far from
# linear anyway).
TIME_LIMIT_S = 20.0

# Below this a case's time is start-up noise rather than the run's cost, so
# its growth is not judged.
NOISE_MS = 8.0


def language_codes():
    return sorted(d for d in os.listdir(LANG_DIR)
                  if len(d) == 2 and os.path.isdir(os.path.join(LANG_DIR, d)))


def run_line(tool, code, line):
    """The processor time in ms that tn_normalize takes for one line; a run
    stopped at the time limit counts as the limit."""
    proc = subprocess.Popen([tool, code], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    proc.stdin.write((line + "\n").encode("utf-8"))
    proc.stdin.close()
    timer = threading.Timer(TIME_LIMIT_S, proc.kill)
    timer.start()
    _, status, usage = os.wait4(proc.pid, 0)
    timer.cancel()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode == -signal.SIGKILL:
        return TIME_LIMIT_S * 1000.0
    if proc.returncode != 0:
        raise RuntimeError(f"tn_normalize {code} failed ({proc.returncode}) on {line[:20]!r}…")
    return (usage.ru_utime + usage.ru_stime) * 1000.0


def repeated(shape, length):
    return (shape * (length // len(shape) + 1))[:length]


def least_time(tool, code, line, tries):
    return min(run_line(tool, code, line) for _ in range(tries))


def sweep_case(tool, code, shape, start_ms, limit_ms):
    times = []
    for n in SIZES:
        # Past the time limit a longer run is not worth waiting for.
        if times and times[-1] >= TIME_LIMIT_S * 1000.0 - start_ms:
            times.append(times[-1])
        else:
            times.append(max(0.0, run_line(tool, code, repeated(shape, n)) - start_ms))
    if is_flagged(times, limit_ms) and times[-1] < TIME_LIMIT_S * 1000.0 - start_ms:
        times = [max(0.0, least_time(tool, code, repeated(shape, n), 3) - start_ms) for n in SIZES]
    return code, shape, times


def growth(times):
    return times[-1] / times[0] if times[0] > 0 else float("inf")


def is_flagged(times, limit_ms):
    # Four times the length should cost about four times the time; past
    # twice that, a part of the cost grows with the square of the run.
    return times[-1] > limit_ms or (times[-1] > NOISE_MS and growth(times) > 2 * SIZES[-1] / SIZES[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tool")
    parser.add_argument("--codes", help="comma-separated codes (default: every folder under src/lang)")
    parser.add_argument("--shape", action="append", help="a shape to repeat, once per shape (default: the built-in list)")
    parser.add_argument("--sizes", help="comma-separated lengths in characters, shortest first (default: 512,1024,2048)")
    parser.add_argument("--limit-ms", type=float, default=50.0)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--all", action="store_true", help="print every case, not only the flagged ones")
    args = parser.parse_args()
    global SIZES
    if args.sizes:
        SIZES = tuple(int(n) for n in args.sizes.split(","))

    codes = args.codes.split(",") if args.codes else language_codes()
    shapes = args.shape or SHAPES
    start_ms = {code: least_time(args.tool, code, "word", 3) for code in codes}

    print("code\tshape\t" + "\t".join(f"{n}" for n in SIZES) + "\tgrowth", flush=True)
    flagged = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(sweep_case, args.tool, code, shape, start_ms[code], args.limit_ms)
                   for code in codes for shape in shapes]
        for future in futures:
            code, shape, times = future.result()
            flagged += is_flagged(times, args.limit_ms)
            if args.all or is_flagged(times, args.limit_ms):
                print(f"{code}\t{shape!r}\t" + "\t".join(f"{t:.0f}" for t in times) + f"\t{growth(times):.1f}",
                      flush=True)
    print(f"{flagged} of {len(futures)} cases over {args.limit_ms:.0f} ms at {SIZES[-1]} or growing "
          "faster than the line", file=sys.stderr)


if __name__ == "__main__":
    main()
