"""Writes one NPZ archive the way numpy and zipfile write them, for the
archive reader's tests: "savez" (np.savez), "compressed" (np.savez_compressed)
or "zip64" (zipfile with force_zip64=True). The arrays are the same each time.

Usage: npz_archives.py OUTPUT KIND
"""
import sys
import zipfile

import numpy as np


def arrays():
    return {
        "embed__weight": (np.arange(15, dtype=np.float32).reshape(5, 3) * 0.25 - 1).astype(np.float32),
        "out__bias": np.array([1.5, -2, 3e-8, 7], dtype=np.float32),
        "scalar": np.array(2.5, dtype=np.float32),
        "empty": np.zeros((0, 2), dtype=np.float32),
    }


def main():
    output, kind = sys.argv[1], sys.argv[2]
    with open(output, "wb") as out:
        if kind == "savez":
            np.savez(out, **arrays())
        elif kind == "compressed":
            np.savez_compressed(out, **arrays())
        elif kind == "zip64":
            with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as archive:
                for name, array in arrays().items():
                    with archive.open(name + ".npy", "w", force_zip64=True) as entry:
                        np.lib.format.write_array(entry, array)
        else:
            sys.exit("unknown kind " + kind)


main()
