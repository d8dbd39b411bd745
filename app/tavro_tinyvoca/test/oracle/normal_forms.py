"""NFD, NFKD and NFKC of texts given as UTF-16 in hexadecimal, one a line;
each result is written the same way, "nfd nfkd nfkc" per line."""
import sys
import unicodedata


def read_hex(text):
    return bytes.fromhex(text).decode("utf-16-be", "surrogatepass")


def write_hex(text):
    return text.encode("utf-16-be", "surrogatepass").hex()


out_path, texts_path = sys.argv[1:3]
with open(out_path, "w", encoding="ascii") as out:
    for line in open(texts_path, encoding="ascii").read().splitlines():
        text = read_hex(line)
        out.write(" ".join(write_hex(unicodedata.normalize(form, text)) or "-" for form in ("NFD", "NFKD", "NFKC")) + "\n")
