// Compares the engine's BPE ids with an independent implementation
// (@huggingface/tokenizers) on a tokenizer document generated here: byte-level
// symbols, merges learnt from a small corpus, two added tokens, and the
// engine's fixed piece splitting written as a Split pre-tokenizer.
// Usage: node bpe_compare.mjs <zezuz_tokenize> <scratch folder> <node_modules folder>
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

const [tool, scratch, modules] = process.argv.slice(2);
const { Tokenizer } = createRequire(join(modules, "..", "index.js"))("@huggingface/tokenizers");

// The byte-to-character mapping of byte-level BPE.
const byteSymbols = [];
let next = 0x100;
for (let b = 0; b < 256; ++b) {
  const printable = (b >= 0x21 && b <= 0x7e) || (b >= 0xa1 && b <= 0xac) || b >= 0xae;
  byteSymbols.push(String.fromCodePoint(printable ? b : next++));
}
const symbolsOf = (text) => [...new TextEncoder().encode(text)].map((b) => byteSymbols[b]);

const corpus = `The quick brown fox jumps over the lazy dog. Seven birds flew over the quiet river,
and the river ran on: 12345 stones, 67 trees... Where are they now?! "Nobody knows," said the fox.
Über den stillen Fluss flogen kleine Vögel; les oiseaux volaient au-dessus de la rivière.`;

// Learn merges: repeatedly join the most frequent adjacent pair within words.
const words = corpus.split(/(?=\s)/u).map(symbolsOf);
const merges = [];
const vocab = {};
byteSymbols.forEach((s, i) => (vocab[s] = i));
for (let round = 0; round < 120; ++round) {
  const counts = new Map();
  for (const w of words) {
    for (let i = 0; i + 1 < w.length; ++i) {
      const key = w[i] + "\u0001" + w[i + 1];
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  let best = null;
  for (const [key, n] of counts) if (n > 1 && (!best || n > best[1])) best = [key, n];
  if (!best) break;
  const [left, right] = best[0].split("\u0001");
  merges.push([left, right]);
  vocab[left + right] ??= Object.keys(vocab).length;
  for (const w of words) {
    for (let i = 0; i + 1 < w.length; ++i) {
      if (w[i] === left && w[i + 1] === right) w.splice(i, 2, left + right);
    }
  }
}

const space = "[\\t-\\r \\x85\\xa0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000]";
const other = `[^\\p{L}\\p{N}${space.slice(1, -1)}]`;
const document = {
  version: "1.0",
  added_tokens: [
    { id: 5000, content: "<voice>", single_word: false, lstrip: false, rstrip: false, normalized: false, special: true },
    { id: 5001, content: "<voice-end>", single_word: false, lstrip: false, rstrip: false, normalized: false, special: true },
  ],
  normalizer: null,
  pre_tokenizer: {
    type: "Sequence",
    pretokenizers: [
      { type: "Split", pattern: { Regex: `\\p{N}{1,3}| ?${other}{2,}[\\r\\n/]*| +(?!\\S)` }, behavior: "Isolated", invert: false },
      { type: "ByteLevel", add_prefix_space: false, trim_offsets: false, use_regex: false },
    ],
  },
  post_processor: null,
  decoder: { type: "ByteLevel", add_prefix_space: false, trim_offsets: false, use_regex: false },
  model: { type: "BPE", dropout: null, unk_token: null, continuing_subword_prefix: null, end_of_word_suffix: null,
           fuse_unk: false, byte_fallback: false, ignore_merges: false, vocab, merges },
};

const texts = [
  "The quick brown fox jumps over the lazy dog.",
  "Seven birds flew over the quiet river.",
  "Hi  there",
  "a12345b and 67 trees",
  "Wait... ok, where are they now?!\n\nNobody knows.",
  "Über den stillen Fluss <voice>flogen<voice-end> kleine Vögel",
  "les oiseaux volaient au-dessus de la rivière   ",
  "path/to/file and a//b",
];

mkdirSync(scratch, { recursive: true });
const docPath = join(scratch, "tokenizer.json");
const textsPath = join(scratch, "texts.json");
writeFileSync(docPath, JSON.stringify(document));
writeFileSync(textsPath, JSON.stringify(texts));

const ours = JSON.parse(execFileSync(tool, [docPath, textsPath], { encoding: "utf8" }));
const reference = new Tokenizer(document, {});
let failures = 0;
texts.forEach((text, i) => {
  const theirs = reference.encode(text, { add_special_tokens: false }).ids;
  if (JSON.stringify(theirs) !== JSON.stringify(ours[i])) {
    ++failures;
    console.error(`differs for ${JSON.stringify(text)}:\n  ours   ${ours[i]}\n  theirs ${theirs}`);
  }
});
if (merges.length < 20) {
  console.error(`only ${merges.length} merges were learnt`);
  ++failures;
}
console.log(`${texts.length - failures} of ${texts.length} texts encode alike with ${merges.length} merges`);
process.exit(failures ? 1 : 0);
