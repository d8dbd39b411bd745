"""The Unicode version that libtavro_zezuz's generated character tables are
fixed at. The generators refuse a character database of any other version,
so that regenerating a table never drifts silently."""
import os
import sys

VERSION = "15.0.0"


def check_version(ucd_dir):
    """Ends the program unless the database in ucd_dir is VERSION; the first
    line of its DerivedCoreProperties.txt names the version."""
    with open(os.path.join(ucd_dir, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        first = f.readline().rstrip("\n")
    if f"-{VERSION}.txt" not in first:
        sys.exit(f"expected Unicode {VERSION}, found: {first}")
