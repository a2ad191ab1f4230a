#pragma once
// One data source of a model read into a frame by the data library's reader
// for its kind. File sources are confined to the data folder (see
// DataFilePath.h); the parameter text handed to the readers is built from
// the source's parameters, refusing a name or value that holds ";" or "="
// (which would add parameters of its own).

#include <memory>

#include "kelvomod/engine/ModelDescription.h"
#include "kelvomod/engine/ModelObjects.h"

namespace Vexaro::Kelvo {

// The source's own frame when it has one; an empty frame for an export
// source, a fitted-model content outside a worksheet, a stage source and
// an unknown kind. Throws NoSuchDatasource for an empty handle and
// NoConnectionInDatasource for a source without "connection"; the readers'
// failures pass through.
DataFrame readDataSource(const ModelDescription& engine, const std::shared_ptr<DataSource>& source);

// Throws Vexaro::Exception (InvalidData) naming the first custom header
// that no request can carry (see platform/pellum/odata/RequestHeader.h) or
// whose value holds "@Header=", which would begin another in the header
// text handed to the readers.
void checkCustomHeaders(const ModelerSettings& settings);

// True for the contents that hold a fitted model ("pmml-model", "json-model").
bool isFittedModelContent(const std::wstring& content);

}  // namespace Vexaro::Kelvo
