#pragma once
// The model-language (Kelvo) writer, as far as the interface document needs
// it: one entry per input parameter, data source and output result, each
// section in a line group of its own (inputParameters in Set, datasources
// in Src, outputResults in Dim), and the assembly of the document from the
// groups' texts. Every text goes in as a JSON string, escaped; a
// connection's password goes in as "***".

#include "dagkelvo/engine/IDAGApi.h"
#include "dagkelvo/writers/CWriter.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class CWriterKLV : public CWriter {
 public:
  // The sections in document order.
  enum Section { inputParameters, datasources, outputResults, kSectionCount };
  // Extra members of an input parameter: a name and its value as JSON text.
  using ExtraMembers = std::vector<std::pair<std::wstring, std::wstring>>;

  using CWriter::CWriter;

  // Each writes one member of its section and answers false when it cannot
  // be stored.
  bool writeDataSourceEntry(const std::wstring& name, const std::wstring& type,
                            const std::wstring& connection, const std::wstring& selection,
                            const std::wstring& content, const std::wstring& direction);
  // "value" null, "type", "comment", every other text property but "name"
  // and "value" (the text "null" as JSON null), then the extras as written.
  bool writeInputParameterEntry(const std::wstring& name, const std::wstring& type,
                                const std::wstring& comment,
                                const IDAGApi::StringProperties& properties,
                                const ExtraMembers& extras);
  bool writeOutputResultEntry(const std::wstring& name, const IDAGApi::TextList& resultNames,
                              const std::wstring& valueType, const std::wstring& comment);
  // Closes every section that has entries, each followed by a comma when
  // a later one has entries too.
  bool closeSections();
  bool hasEntries(Section section) const { return !pending_[section]; }

  // The document: "comment", "invokeModel", "modelType",
  // "modelDescription", then the sections that have entries. Flushes the
  // groups first and resets the files afterwards.
  std::wstring buildInterfaceDocument(const std::wstring& invocation,
                                      const std::wstring& description,
                                      const std::wstring& modelType);

  // Also marks every section as without entries.
  void resetFiles() override;

 private:
  // inputParameters in the Set group, datasources in Src, outputResults in Dim.
  static Group groupOf(Section section);
  bool appendEntry(Section section, const std::wstring& name, const std::wstring& members);

  std::array<bool, kSectionCount> pending_{true, true, true};
};

// A JSON array of the texts as JSON strings, separated by a comma and a
// blank; false (out empty) for an empty list.
bool toJsonArrayText(const IDAGApi::TextList& texts, std::wstring& out);
