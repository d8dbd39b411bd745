# A bridge for the tests, speaking the bridges' JSON-lines protocol. What it
# does is read from files in its root: "mode" ("oom" dies before it is
# ready) and "release" (a request whose text starts with "hold" waits for
# it). It logs every request to "requests.log" in the root.
import json
import os
import sys
import time
import wave

root = os.environ["TAVRO_TTS_BRIDGE"]
mode_file = os.path.join(root, "mode")
mode = open(mode_file).read().strip() if os.path.exists(mode_file) else "normal"

if mode == "oom":
    print("Loading the weights", file=sys.stderr)
    print("torch.OutOfMemoryError: CUDA out of memory. Tried to allocate 2.00 GiB", file=sys.stderr)
    print("  while loading layer 12", file=sys.stderr, flush=True)
    sys.exit(1)

print("Loading the weights, not JSON", flush=True)
print(json.dumps({"ready": True}), flush=True)
print(json.dumps({"ready": True}), flush=True)

with open(os.path.join(root, "requests.log"), "a") as log:
    for line in sys.stdin:
        request = json.loads(line)
        log.write(line)
        log.flush()
        text = request.get("text", "")
        if "hold" in text:
            while not os.path.exists(os.path.join(root, "release")):
                time.sleep(0.01)
        if "fail" in text:
            print(json.dumps({"id": request["id"], "ok": False, "error": "model exploded"}), flush=True)
            continue
        with wave.open(request["out"], "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(16000)
            out.writeframes(b"\x00\x10" * (len(text.encode("utf-8")) * 10))
        print(json.dumps({"id": request["id"], "ok": True}), flush=True)
