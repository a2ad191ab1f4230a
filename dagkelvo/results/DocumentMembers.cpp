/*
 * Collects the members of a JSON object in a vector, with a map from name to vector index for
 * quick lookup. Members set by name may hold a value or finished text, while appended runs of
 * members stay unnamed and outside the map. The result leaves as text through write, or as a tree
 * through take, which parses the finished texts and empties the collection.
 */
#include "dagkelvo/results/DocumentMembers.h"

#include "dagkelvo/results/DataFrameDocuments.h"
#include "dagkelvo/results/JsonTextWriter.h"

namespace DAG::Kelvo {

DocumentMembers::DocumentMembers(web::json::value object) {
  if (!object.is_object()) return;
  // A name that occurs twice keeps its first place and takes the later value.
  for (auto& [name, value] : object.as_object()) (*this)[name] = std::move(value);
}

// The reference points into the vector, so adding another member may invalidate it; use it before
// the next new name is set.
web::json::value& DocumentMembers::operator[](const utility::string_t& name) {
  const auto [position, added] = positions_.try_emplace(name, members_.size());
  if (added) members_.push_back(Member{name, Kind::value, {}, {}});
  Member& member = members_[position->second];
  if (member.kind == Kind::written) {
    member.kind = Kind::value;
    member.text = std::string();
  }
  return member.value;
}

// Going through operator[] first creates the slot for a new name and drops the tree of an old one.
void DocumentMembers::setWritten(const utility::string_t& name, std::string json) {
  (*this)[name] = web::json::value();
  Member& member = members_[positions_.at(name)];
  member.kind = Kind::written;
  member.text = std::move(json);
}

void DocumentMembers::appendWrittenMembers(std::string json) {
  if (json.empty()) return;
  // No entry goes into positions_, so has and at do not see these names. The run still fills one
  // slot, which keeps the indexes of later members right.
  members_.push_back(Member{{}, Kind::writtenMembers, {}, std::move(json)});
}

web::json::value& DocumentMembers::at(const utility::string_t& name) {
  const auto position = positions_.find(name);
  if (position == positions_.end() || members_[position->second].kind != Kind::value)
    throw web::json::json_exception("Key not found");
  return members_[position->second].value;
}

void DocumentMembers::write(JsonTextWriter& writer) const {
  writer.beginObject();
  for (const Member& member : members_) {
    switch (member.kind) {
      case Kind::value:
        writer.name(member.name);
        writer.tree(member.value);
        break;
      case Kind::written:
        writer.name(member.name);
        writer.written(member.text);
        break;
      case Kind::writtenMembers:
        writer.writtenMembers(member.text);
        break;
    }
  }
  writer.endObject();
}

std::string DocumentMembers::serialize() const {
  std::string text;
  JsonTextWriter writer(text);
  write(writer);
  return text;
}

web::json::value DocumentMembers::take() {
  std::vector<std::pair<utility::string_t, web::json::value>> values;
  values.reserve(members_.size());
  for (Member& member : members_) {
    switch (member.kind) {
      case Kind::value:
        values.emplace_back(std::move(member.name), std::move(member.value));
        break;
      case Kind::written:
        values.emplace_back(std::move(member.name), parsedJson(member.text));
        break;
      case Kind::writtenMembers: {
        // The run has no braces of its own, so "a":1,"b":2 is wrapped to parse as an object and
        // then split into separate members.
        web::json::value object = parsedJson("{" + member.text + "}");
        for (auto& [name, value] : object.as_object()) values.emplace_back(name, std::move(value));
        break;
      }
    }
  }
  // Both are cleared together, as an index left in the map would point past the emptied vector.
  members_.clear();
  positions_.clear();
  return web::json::value::object(std::move(values), true);
}

}  // namespace DAG::Kelvo
