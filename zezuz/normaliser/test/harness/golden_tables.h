#pragma once
// The golden tables of one language (test/lang/<code>/):
//
//   sentences.tsv  input, spoken text[, the token text the lattice chose]
//   readers.tsv    input, position, + (must be proposed) or - (must not),
//                  end, weight, rank, token text; "*" matches anything and
//                  a rank may be a range "from..to". Positions count code
//                  points; ranks are the lattice's (tagger index x 1,000
//                  added).
//   tokens.tsv     token text of one item, spoken text or "none"
//   words.tsv      a plain word that comes back unchanged
//
// Every check returns its problems, each naming the file and row.

#include "harness/contract_checker.h"
#include "harness/table_file.h"
#include "language.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::harness {

using Normalise = std::function<std::string(std::string_view)>;

TableFile read_sentences(const std::string& path);
TableFile read_readers(const std::string& path);
TableFile read_tokens(const std::string& path);
TableFile read_words(const std::string& path);

// tn_normalize for the code, through a handle of its own.
Normalise through_c_entry(std::string code);

std::vector<std::string> check_sentences(const Language& language, const Normalise& normalise,
                                         const TableFile& table);
// The sentences on `threads` threads at once, each its own handle and order.
std::vector<std::string> check_sentences_on_threads(const TableFile& table, std::string code, std::size_t threads);
std::vector<std::string> check_readers(const Language& language, const TableFile& table);
std::vector<std::string> check_tokens(const Language& language, const TableFile& table);
std::vector<std::string> check_words(const Normalise& normalise, const TableFile& table);

// The inputs of the sentence, reader and word tables.
std::vector<NamedInput> golden_inputs(const std::vector<const TableFile*>& tables);

} // namespace tavro::normaliser::harness
