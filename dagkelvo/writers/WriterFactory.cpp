#include "dagkelvo/writers/WriterFactory.h"

#include "dagkelvo/writers/CWriterKLV.h"
#include "dagkelvo/writers/CWriterTXT.h"

std::unique_ptr<CWriter> createWriter(kelvo::Context* context, const std::string& folder,
                                      std::int32_t& typeCode, std::uint32_t& outputKind) {
  switch (typeCode) {
    case 1:
      return std::make_unique<CWriterKLV>(context, folder, typeCode, outputKind);
    case 2:
      return std::make_unique<CWriterTXT>(context, folder, typeCode, outputKind);
    case 3:
    case 4:
    case 5:
      return nullptr;
    default:
      typeCode = 2;
      outputKind = 2;
      return std::make_unique<CWriterTXT>(context, folder, typeCode, outputKind);
  }
}
