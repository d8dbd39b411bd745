// Classes no Spanish reader writes yet.
#include "lang/es/verbalizers/classes.h"

namespace tavro::normaliser::es {

#define ES_NO_WORDS(name) \
    std::optional<std::string> name(const FieldList&) { return std::nullopt; }

ES_NO_WORDS(es_verbalize_fraction)

} // namespace tavro::normaliser::es
