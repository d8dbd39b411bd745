// Spells the numbers read from standard input, one a line, with one npm
// number-word package: node node_oracle.mjs DEPS ORACLE LOCALE. Prints the
// package's version first, then one line of words per number.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [deps, oracle, locale] = process.argv.slice(2);
const require = createRequire(`${deps}/${oracle}/package.json`);
const version = JSON.parse(readFileSync(`${deps}/${oracle}/node_modules/${oracle}/package.json`, "utf8")).version;

async function speller() {
  if (oracle === 'to-words') {
    const { ToWords } = require('to-words');
    const words = new ToWords({ localeCode: locale });
    return (n) => words.convert(BigInt(n));
  }
  if (oracle === 'n2words') {
    const module = await import(pathToFileURL(require.resolve(`n2words/${locale}`)).href);
    return (n) => module.toCardinal(BigInt(n));
  }
  throw new Error(`unknown oracle ${oracle}`);
}

const spell = await speller();
const numbers = readFileSync(0, 'utf8').split('\n').filter((line) => line !== '');
const out = [version];
for (const n of numbers) out.push(spell(n));
process.stdout.write(out.join('\n') + '\n');
