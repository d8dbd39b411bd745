// Reads Chinese number words back to numbers with one of the npm numeral
// parsers the Chinese checks compare against:
// node zh_round_trip.mjs DEPS PARSER, PARSER being nzh or
// chinese-numbers-converter (their folders in DEPS). Standard input holds
// "number<TAB>words" lines; prints the parser's version first, then
// "number<TAB>parsed" per line ("error" when the parser throws).
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const parsers = {
  nzh: { module: 'nzh', read: (require) => { const cn = require('nzh/cn'); return (w) => cn.decodeS(w, { outputString: true }); } },
  'chinese-numbers-converter': {
    module: 'chinese-numbers-converter',
    read: (require) => { const ChineseNumber = require('chinese-numbers-converter'); return (w) => new ChineseNumber(w).toInteger(); },
  },
};

const [deps, name] = process.argv.slice(2);
const parser = parsers[name];
if (!parser) throw new Error(`unknown parser ${name}`);
const require = createRequire(`${deps}/${name}/package.json`);
const version = JSON.parse(readFileSync(`${deps}/${name}/node_modules/${parser.module}/package.json`, 'utf8')).version;
const read = parser.read(require);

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
