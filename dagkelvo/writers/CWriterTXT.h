#pragma once
// The text model writer: its starting state. The listing it writes is the
// model writers' own work.

#include "dagkelvo/writers/CWriter.h"

class CWriterTXT : public CWriter {
 public:
  // The variable-name prefix is "v", none for output kind 4.
  CWriterTXT(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
             std::uint32_t outputKind)
      : CWriter(context, folder, typeCode, outputKind),
        variablePrefix(outputKind == 4 ? L"" : L"v") {}

  std::wstring variablePrefix;
  std::wstring namePrefix;  // further affixes of variable names, empty at first
  std::wstring nameSuffix;
};
