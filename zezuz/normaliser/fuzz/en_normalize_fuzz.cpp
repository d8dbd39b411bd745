// Random text through the English pipeline, and the same bytes read as token
// text through the English token verbaliser.

#include "lang/en/english.h"
#include "tag/token_text.h"
#include "tavro_normaliser/tn.h"
#include "text/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavro::normaliser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NormalizerHandle* handle = tn_handle_new(nullptr, 0);
    const char* text = reinterpret_cast<const char*>(data);
    char* result = tn_normalize(handle, text, size, "en", 2);
    if (result == nullptr)
        std::abort();
    tn_string_free(result);
    if (const auto items = parse_token_text(decode_lossy(text, size)))
        for (const FieldList& item : *items)
            if (item.size() == 1 && item[0].kind == TokenField::Kind::nested)
                (void)en::en_language().verbalize_token(item[0].children);
    return 0;
}
