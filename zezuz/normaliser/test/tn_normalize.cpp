// tn_normalize CODE [TEXT...]: prints each text (or each line of standard
// input) as the normaliser gives it back for the language code.

#include "tavro_normaliser/tn.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void print_normalised(NormalizerHandle* handle, const std::string& code, const std::string& text)
{
    char* result = tn_normalize(handle, text.data(), text.size(), code.data(), code.size());
    std::cout << result << '\n';
    tn_string_free(result);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: tn_normalize CODE [TEXT...]\n";
        return 2;
    }
    const std::string code = argv[1];
    NormalizerHandle* handle = tn_handle_new(nullptr, 0);
    if (argc > 2) {
        for (int i = 2; i < argc; ++i)
            print_normalised(handle, code, argv[i]);
    } else {
        for (std::string line; std::getline(std::cin, line);)
            print_normalised(handle, code, line);
    }
    tn_handle_free(handle);
    return 0;
}
