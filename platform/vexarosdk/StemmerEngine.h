#pragma once
// The libstemmer functions that the text terms call, as the stemmer engine
// module (platform/engines/stemmer) hands them over. Callers include
// platform/vexarosdk/Stemmer.h instead.

#include "platform/os/EngineModule.h"

#include <libstemmer.h>

// X(name) for each function handed over.
#define KELVO_STEMMER_FUNCTIONS(X) \
  X(sb_stemmer_new) \
  X(sb_stemmer_delete) \
  X(sb_stemmer_stem) \
  X(sb_stemmer_length)

namespace Vexaro {

struct StemmerEngine {
  KELVO_STEMMER_FUNCTIONS(KELVO_ENGINE_FUNCTION_SLOT)
};

}  // namespace Vexaro
