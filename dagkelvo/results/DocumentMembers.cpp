#include "dagkelvo/results/DocumentMembers.h"

namespace DAG::Kelvo {

web::json::value& DocumentMembers::operator[](const utility::string_t& name) {
  const auto [position, added] = positions_.try_emplace(name, members_.size());
  if (added) members_.emplace_back(name, web::json::value());
  return members_[position->second].second;
}

web::json::value& DocumentMembers::at(const utility::string_t& name) {
  const auto position = positions_.find(name);
  if (position == positions_.end()) throw web::json::json_exception("Key not found");
  return members_[position->second].second;
}

web::json::value DocumentMembers::take() {
  positions_.clear();
  return web::json::value::object(std::exchange(members_, {}), true);
}

}  // namespace DAG::Kelvo
