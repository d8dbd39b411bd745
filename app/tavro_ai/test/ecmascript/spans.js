// Prints the UTF-16 spans of every match of each pattern in each text, as
// node's ECMAScript engine finds them.
const fs = require('fs');
const input = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const out = input.patterns.map(({ source, ignoreCase }) => {
  const regex = new RegExp(source, 'gu' + (ignoreCase ? 'i' : ''));
  return input.corpus.map((text) => [...text.matchAll(regex)].map((m) => [m.index, m.index + m[0].length]));
});
process.stdout.write(JSON.stringify(out));
