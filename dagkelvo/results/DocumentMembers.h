#pragma once
// The members of a JSON object being built, in the order they are first
// set: setting a name again replaces its value in place, as the object's
// own member access does. The object is made once at the end, so a
// document of n members takes time linear in n (an order-keeping object
// finds a member by scanning its members, which made member-by-member
// building quadratic).

#include <cpprest/json.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DAG::Kelvo {

class DocumentMembers {
 public:
  // The value under name, a null value added last when name is new.
  web::json::value& operator[](const utility::string_t& name);
  void set(const utility::string_t& name, web::json::value value) {
    (*this)[name] = std::move(value);
  }
  // The value under name; throws web::json::json_exception when absent.
  web::json::value& at(const utility::string_t& name);
  bool empty() const { return members_.empty(); }
  // The order-keeping object of the members; leaves this empty.
  web::json::value take();

 private:
  std::vector<std::pair<utility::string_t, web::json::value>> members_;
  std::unordered_map<utility::string_t, std::size_t> positions_;
};

}  // namespace DAG::Kelvo
