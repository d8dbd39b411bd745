"""python3's unicodedata.normalize("NFKC", ...) over the benchmark's mixed-
script sample (written by the benchmark's writeNfkcSample), process start
and reading excluded."""
import time
import unicodedata

text = open("/tmp/tinyvoca-nfkc-sample.txt", encoding="utf-8").read()
runs = 20
start = time.perf_counter()
for _ in range(runs):
    unicodedata.normalize("NFKC", text)
elapsed = (time.perf_counter() - start) / runs
print(f"python3 NFKC: {elapsed * 1000:.2f} ms per run over {len(text.encode('utf-16-le'))} bytes of UTF-16")
