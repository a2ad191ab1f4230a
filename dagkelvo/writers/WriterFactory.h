#pragma once
// Model writers by type code: 1 the model-language writer, 2 the text
// model writer, 3 VB, 4 C++, 5 C#; any other code builds a text writer
// with type 2 and dialect 2.

#include "dagkelvo/writers/CWriter.h"

#include <memory>

// typeCode and dialect become those of the writer built.
std::unique_ptr<CWriter> createWriter(kelvo::Context* context, const std::string& folder,
                                      std::int32_t& typeCode, std::uint32_t& dialect);
