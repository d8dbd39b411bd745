// Reads number words back to numbers with one npm numeral parser:
// node round_trip.mjs DEPS PARSER. Standard input holds "number<TAB>words"
// lines; prints the parser's version first, then "number<TAB>parsed" per
// line ("parsed" is "error" when the parser throws).
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

// Each parser's folder in DEPS (its install_npm_reference name), its
// package and how it reads words.
const parsers = {
  'japanese-numeral': { module: '@geolonia/japanese-numeral', reader: (m) => (words) => m.kanji2number(words) },
  // nzh knows only 二 for two, so 两 (the two before 千, 万 and 亿) is
  // written 二 before it reads.
  nzh: {
    module: 'nzh',
    reader: (m) => (words) => m.cn.decodeS(words.replaceAll('两', '二'), { outputString: true }),
  },
  'chinese-numbers-converter': {
    module: 'chinese-numbers-converter',
    reader: (ChineseNumber) => (words) => new ChineseNumber(words).toInteger(),
  },
};

const [deps, name] = process.argv.slice(2);
const parser = parsers[name];
if (!parser) throw new Error(`unknown parser ${name}`);
const require = createRequire(`${deps}/${name}/package.json`);
const version = JSON.parse(readFileSync(`${deps}/${name}/node_modules/${parser.module}/package.json`, 'utf8')).version;
const read = parser.reader(require(parser.module));

const out = [version];
for (const line of readFileSync(0, 'utf8').split('\n')) {
  if (line === '') continue;
  const [number, words] = line.split('\t');
  let parsed;
  try {
    parsed = String(read(words));
  } catch {
    parsed = 'error';
  }
  out.push(`${number}\t${parsed}`);
}
process.stdout.write(out.join('\n') + '\n');
