#pragma once
// The stochastic information packets a run hands to its problem: each a
// name and its packet text (a "<dist ...>" header and the encoded trial
// values). A model loaded by the problem reads each packet as a data entry
// of the packet's name whose value is the text, so that a formula such as
// =QorSIP(demand) draws the packet's trials.

#include "brennix/problem/SimulationModelText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::DAG {

class CDAGStochasticInfoPacket {
 public:
  const std::wstring& get_Name() const { return name_; }
  void set_Name(const std::wstring& name) { name_ = name; }
  const std::wstring& get_Value() const { return value_; }
  void set_Value(const std::wstring& value) { value_ = value; }

 private:
  std::wstring name_;
  std::wstring value_;
};

class CDAGStochasticInfoPacketCollection {
 public:
  // Adds the packet; one of the same name (without regard to ASCII case)
  // is replaced, as a model holds one entry per name.
  void Add(const CDAGStochasticInfoPacket& packet);
  std::int32_t get_Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The i-th packet; CSolverException when there is none.
  const CDAGStochasticInfoPacket& operator[](std::int32_t i) const;

 private:
  std::vector<CDAGStochasticInfoPacket> items_;
};

// Each packet as a text data entry of its name. Throws CSolverException for
// a packet without a name.
std::vector<SimulationEntryText> packetEntries(const CDAGStochasticInfoPacketCollection& packets);

}  // namespace Corvane::DAG
