/*
 * Picks the concrete writer for a type code and hands it to the caller as the owner, leaving both
 * reference arguments untouched for the codes 1 to 5.
 */
#include "dagkelvo/writers/WriterFactory.h"

#include "dagkelvo/writers/CCodeWriter.h"
#include "dagkelvo/writers/CWriterKLV.h"
#include "dagkelvo/writers/CWriterTXT.h"

std::unique_ptr<CWriter> createWriter(kelvo::Context* context, const std::string& folder,
                                      std::int32_t& typeCode, std::uint32_t& dialect) {
  const auto d = static_cast<std::int32_t>(dialect);
  switch (typeCode) {
    case 1:
      return std::make_unique<CWriterKLV>(context, folder, typeCode, d);
    case 2:
      return std::make_unique<CWriterTXT>(context, folder, typeCode, d);
    case 3:
      return std::make_unique<CWriterVB>(context, folder, typeCode, d);
    case 4:
      return std::make_unique<CWriterCPP>(context, folder, typeCode, d);
    case 5:
      return std::make_unique<CWriterCS>(context, folder, typeCode, d);
    default:
      // Both references change before the writer is built, so the caller's values match the
      // fallback: a call with type 9 and dialect 5 returns with 2 and 2.
      typeCode = 2;
      dialect = 2;
      return std::make_unique<CWriterTXT>(context, folder, typeCode, 2);
  }
}
