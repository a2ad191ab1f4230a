#pragma once
// Model writers by type code: 1 the model-language writer, 2 the text
// model writer; any code without a writer of its own builds a text writer
// with type 2 and output kind 2. The VB (3), C++ (4) and C# (5) code
// writers are not built yet: for them there is no writer.

#include "dagkelvo/writers/CWriter.h"

#include <memory>

// typeCode and outputKind become those of the writer built.
std::unique_ptr<CWriter> createWriter(kelvo::Context* context, const std::string& folder,
                                      std::int32_t& typeCode, std::uint32_t& outputKind);
