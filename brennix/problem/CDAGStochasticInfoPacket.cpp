/*
 * Keeps named packets in a list searched without regard to ASCII case and turns that list into
 * model data entries. Add replaces a match in place, so packetEntries emits entries in the order
 * the names first arrived.
 */
#include "brennix/problem/CDAGStochasticInfoPacket.h"

#include "kelvomod/runtime/AsciiCase.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>

namespace Corvane::DAG {

void CDAGStochasticInfoPacketCollection::Add(const CDAGStochasticInfoPacket& packet) {
  const auto same =
      std::find_if(items_.begin(), items_.end(), [&](const CDAGStochasticInfoPacket& p) {
        return kelvo::equalsIgnoringAsciiCase(p.get_Name(), packet.get_Name());
      });
  // The whole packet is overwritten: adding "Demand" after "demand" keeps the old position but
  // takes the new spelling and value.
  if (same != items_.end())
    *same = packet;
  else
    items_.push_back(packet);
}

const CDAGStochasticInfoPacket& CDAGStochasticInfoPacketCollection::operator[](
    std::int32_t i) const {
  if (i < 0 || i >= get_Count())
    throw CSolverException(kSolverErrorBadArgument, L"No such stochastic information packet.");
  return items_[static_cast<std::size_t>(i)];
}

std::vector<SimulationEntryText> packetEntries(const CDAGStochasticInfoPacketCollection& packets) {
  std::vector<SimulationEntryText> entries;
  for (std::int32_t i = 0; i < packets.get_Count(); ++i) {
    const CDAGStochasticInfoPacket& packet = packets[i];
    // Add accepts an empty name, so the check falls here, and one nameless packet stops the whole
    // conversion.
    if (packet.get_Name().empty())
      throw CSolverException(kSolverErrorBadArgument,
                             L"A stochastic information packet has no name.");
    SimulationEntryText entry;
    entry.section = SimulationSection::data;
    entry.name = packet.get_Name();
    entry.value = EntryScalar{EntryScalar::Kind::text, 0, packet.get_Value()};
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace Corvane::DAG
