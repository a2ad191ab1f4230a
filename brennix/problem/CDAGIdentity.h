#pragma once
// The identity that a problem or calculator carries into its results: name,
// ID, user ID and the folder its data files are read from.

#include <string>

namespace Corvane::DAG {

class CDAGIdentity {
 public:
  const std::wstring& get_Name() const { return name_; }
  void set_Name(const std::wstring& name) { name_ = name; }
  const std::wstring& get_ID() const { return id_; }
  void set_ID(const std::wstring& id) { id_ = id; }
  const std::wstring& get_UserID() const { return userId_; }
  void set_UserID(const std::wstring& userId) { userId_ = userId; }
  const std::wstring& get_DataPath() const { return dataPath_; }
  void set_DataPath(const std::wstring& dataPath) { dataPath_ = dataPath; }

 private:
  std::wstring name_;
  std::wstring id_;
  std::wstring userId_;
  std::wstring dataPath_;
};

}  // namespace Corvane::DAG
