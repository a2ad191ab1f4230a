#pragma once
// libstemmer for the text terms, loaded the first time one of its functions
// is called. Calls keep the library's names (see platform/lapack/Lapack.h).

#include "platform/vexarosdk/StemmerEngine.h"

namespace Vexaro {

// Loads the module once per process; throws platform::os::EngineModuleMissing
// when it cannot be loaded.
const StemmerEngine& stemmerEngine();

}  // namespace Vexaro

#define sb_stemmer_new(...) (::Vexaro::stemmerEngine().sb_stemmer_new)(__VA_ARGS__)
#define sb_stemmer_delete(...) (::Vexaro::stemmerEngine().sb_stemmer_delete)(__VA_ARGS__)
#define sb_stemmer_stem(...) (::Vexaro::stemmerEngine().sb_stemmer_stem)(__VA_ARGS__)
#define sb_stemmer_length(...) (::Vexaro::stemmerEngine().sb_stemmer_length)(__VA_ARGS__)
