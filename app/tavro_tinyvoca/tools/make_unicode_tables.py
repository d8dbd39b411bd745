#!/usr/bin/env python3
"""Writes src/dizione/unicode_data.inc, the Unicode 14.0 tables of the small
voice's text rules, from python3's own unicodedata and re modules.

The tables must agree with what python3 3.11 does (its unicodedata is 14.0.0),
so any other Unicode version is refused rather than silently mixed in.

    python3 tools/make_unicode_tables.py > src/dizione/unicode_data.inc
"""

import re._casefix
import sys
import unicodedata

import _sre

WANTED = "14.0.0"
LAST = 0x10FFFF


def chunks(text, width=100):
    return [text[i:i + width] for i in range(0, len(text), width)] or [""]


def c_string(name, text):
    lines = [f"constexpr char {name}[] ="]
    lines += [f'    "{part}"' for part in chunks(text)]
    lines[-1] += ";"
    return "\n".join(lines)


def c_array(type_name, name, values, per_line=12):
    lines = [f"constexpr {type_name} {name}[] = {{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(f"0x{v:x}" for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def decomposition_text():
    entries = []
    for cp in range(LAST + 1):
        d = unicodedata.decomposition(chr(cp))
        if not d:
            continue
        parts = d.split()
        compat = parts[0].startswith("<")
        if compat:
            parts = parts[1:]
        mapping = " ".join(f"{int(p, 16):04x}" for p in parts)
        entries.append(("!" if compat else "") + f"{cp:x}:{mapping}")
    return ";".join(entries)


def combining_text():
    entries = []
    cp = 0
    while cp <= LAST:
        k = unicodedata.combining(chr(cp))
        if k == 0:
            cp += 1
            continue
        last = cp
        while last + 1 <= LAST and unicodedata.combining(chr(last + 1)) == k:
            last += 1
        entries.append(f"{cp:x}-{last:x}:{k}")
        cp = last + 1
    return ";".join(entries)


def composites_text():
    found = []
    for cp in range(LAST + 1):
        d = unicodedata.decomposition(chr(cp))
        if not d or d.startswith("<") or len(d.split()) != 2:
            continue
        pair = "".join(chr(int(p, 16)) for p in d.split())
        # A pair that composes back to cp is not excluded from composition.
        if unicodedata.normalize("NFC", pair) == chr(cp):
            found.append(cp)
    return " ".join(f"{cp:x}" for cp in found)


def runs_text(test):
    items = []
    cp = 0
    while cp <= LAST:
        if not test(cp):
            cp += 1
            continue
        last = cp
        while last + 1 <= LAST and test(last + 1):
            last += 1
        items.append(f"{cp:x}-{last:x}" if last != cp else f"{cp:x}")
        cp = last + 1
    return " ".join(items)


def is_decimal(cp):
    return unicodedata.category(chr(cp)) == "Nd"


def is_other_digit(cp):
    c = chr(cp)
    return unicodedata.digit(c, None) is not None and unicodedata.decimal(c, None) is None


def decimal_text():
    # Runs of whole sets of ten, each from its digit zero: a run of Nd that
    # holds two scripts back to back is cut at every zero after the first.
    items = []
    cp = 0
    while cp <= LAST:
        if is_decimal(cp) and unicodedata.decimal(chr(cp)) == 0:
            last = cp
            while last + 1 <= LAST and is_decimal(last + 1) and unicodedata.decimal(chr(last + 1)) != 0:
                last += 1
            while last + 1 <= LAST and is_decimal(last + 1):
                last += 1
            items.append(f"{cp:x}-{last:x}")
            cp = last + 1
        else:
            cp += 1
    return " ".join(items)


def not_lowercase_text():
    return "10fc a7f2 a7f3 a7f4 ab69"


def case_class_text():
    parent = list(range(LAST + 1))

    def find(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    def union(a, b):
        ra, rb = find(a), find(b)
        if ra != rb:
            parent[max(ra, rb)] = min(ra, rb)

    for cp in range(LAST + 1):
        low = _sre.unicode_tolower(cp)
        if low != cp:
            union(cp, low)
    for key, extras in re._casefix._EXTRA_CASES.items():
        for e in extras:
            union(key, e)
    classes = {}
    for cp in range(LAST + 1):
        classes.setdefault(find(cp), []).append(cp)
    members = [v for v in classes.values() if len(v) >= 2]
    members.sort(key=lambda v: v[0])
    return ";".join(" ".join(f"{m:x}" for m in v) for v in members)


# Bits of the per-code-point property table (code points from 128).
ALPHA, ALNUM, UPPER, LOWER, TITLE = 1, 2, 4, 8, 16


def property_runs():
    starts, flags = [], []
    previous = None
    for cp in range(0x80, LAST + 1):
        c = chr(cp)
        cat = unicodedata.category(c)
        f = 0
        if cat.startswith("L"):
            f |= ALPHA | ALNUM
        if cat.startswith("N"):
            f |= ALNUM
        # One code point: python3 answers its case flags directly.
        if c.isupper():
            f |= UPPER
        if c.islower():
            f |= LOWER
        if cat == "Lt":
            f |= TITLE
        if f != previous:
            starts.append(cp)
            flags.append(f)
            previous = f
    return starts, flags


def simple_upper(c):
    full = c.upper()
    if len(full) == 1:
        return ord(full)
    # Special casing: the simple mapping is the one-code-point title form.
    title = c.title()
    return ord(title) if len(title) == 1 else ord(c)


def case_maps():
    lower, upper = [], []
    for cp in range(LAST + 1):
        low = _sre.unicode_tolower(cp)
        if low != cp:
            lower += [cp, low]
        up = simple_upper(chr(cp))
        if up != cp:
            upper += [cp, up]
    return lower, upper


def main():
    if unicodedata.unidata_version != WANTED:
        sys.exit(f"these tables are Unicode {WANTED}; python3 has {unicodedata.unidata_version}")
    starts, flags = property_runs()
    lower, upper = case_maps()
    out = [
        "// Generated by tools/make_unicode_tables.py from python3's unicodedata",
        f"// (Unicode {WANTED}) and re. Do not edit.",
        "// NOLINTBEGIN",
        c_string("kDecompositionText", decomposition_text()),
        c_string("kCombiningClassText", combining_text()),
        c_string("kCompositeText", composites_text()),
        c_string("kDecimalRangeText", decimal_text()),
        c_string("kDigitRangeText", runs_text(is_other_digit)),
        c_string("kNotLowercaseText", not_lowercase_text()),
        c_string("kCaseClassText", case_class_text()),
        c_array("std::uint32_t", "kPropertyRunStarts", starts),
        c_array("std::uint8_t", "kPropertyRunFlags", flags, 24),
        c_array("std::uint32_t", "kSimpleLower", lower),
        c_array("std::uint32_t", "kSimpleUpper", upper),
        "// NOLINTEND",
    ]
    print("\n".join(out))


if __name__ == "__main__":
    main()
