/*
 * Command-line front end of replayDictation with the default grammar; it exits with 2 for a wrong
 * argument count and 1 for an unreadable file.
 */
#include <tavro_voice_grammar/replay.hpp>

#include <fstream>
#include <iostream>

// dictation-replay cases.tsv: each line "preceding text<TAB>utterance".
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: dictation-replay cases.tsv\n";
    return 2;
  }
  std::ifstream cases(argv[1]);
  if (!cases) {
    std::cerr << "The file " << argv[1] << " could not be opened.\n";
    return 1;
  }
  tavro::voice::replayDictation(cases, std::cout, tavro::voice::GrammarConfig());
  return 0;
}
