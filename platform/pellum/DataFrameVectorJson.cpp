// The JSON forms of a list of frames.
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/NamedList.h"
#include "platform/pellum/Utf8.h"

#include <utility>

namespace Vexaro {
namespace {

using web::json::value;

// The name is set after reading because a document without columns comes back as a default frame,
// which has lost the name written in it.
DataFrame namedFrame(const value& document, const WString& name, const WString& source) {
  DataFrame frame = frameFromWrittenDocument(document, source);
  frame.setName(name);
  return frame;
}

// The frames of a list document or an array of table documents read from
// source (named in failures).
DataFrameVector framesFromJsonText(const WString& json, const WString& source) {
  value document;
  try {
    document = value::parse(toUtf8(json));
  } catch (const web::json::json_exception& e) {
    throw Exception("The frames' JSON text in " + quoted(source) + " does not parse: " + e.what(),
                    InvalidData);
  }
  // Unwrapping "frames" lets a list document and a bare array share the loop below. An object
  // without such an array goes on to the "data" form.
  if (document.is_object() && document.has_array_field("frames")) document = document.at("frames");
  DataFrameVector frames;
  if (document.is_array()) {
    for (const value& item : document.as_array()) {
      // An item without a text under "name" still becomes a frame, with an empty name.
      const bool named = item.is_object() && item.has_string_field("name");
      frames.push_back(
          namedFrame(item, named ? jsonText(item.at("name"), source) : WString(), source));
    }
    return frames;
  }
  // "data" must be an object here, so the table document of a single frame, whose "data" is an
  // array, is refused as a list.
  if (!document.is_object() || !document.has_object_field("data"))
    throwBadShape(source, "no list of frames");
  // The key is the frame's name in this form; a "name" member inside the item is not used.
  for (const auto& [key, item] : document.at("data").as_object()) {
    WString name;
    decodeUtf8(key, name);
    frames.push_back(namedFrame(item, name, source));
  }
  return frames;
}

}  // namespace

namespace {

// Shared by both written forms, so the bare array and the "frames" member hold the same documents,
// with cells in their own types rather than as texts.
value frameDocuments(const DataFrameVector& frames) {
  value documents = value::array(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i)
    documents[i] = frameTableDocument(frames[i], false);
  return documents;
}

}  // namespace

WString DataFrameVector::toJsonVectorString() const {
  return serializedJson(frameDocuments(*this));
}

WString DataFrameVector::toJson() const {
  value document = value::object(true);
  document["objectType"] = value::string("dataFrameVector");
  document["name"] = value::string(toUtf8(getName()));
  document["frames"] = frameDocuments(*this);
  return serializedJson(document);
}

void DataFrameVector::fromJsonString(const WString& json) {
  // Reading into a separate list first means that a failure on any frame leaves the present ones
  // in place. Only the items are then moved over, not the name.
  DataFrameVector read = framesFromJsonText(json, L"(JSON text)");
  items() = std::move(read.items());
}

void DataFrameVector::load(const WString& path) {
  DataFrameVector read = framesFromJsonText(loadListFile(path), path);
  items() = std::move(read.items());
}

void DataFrameVector::save(const WString& path) const { saveListFile(path, toJson()); }

}  // namespace Vexaro
