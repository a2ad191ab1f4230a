#pragma once
// A record that the uncertainty functions keep in one of the simulation
// registry's auxiliary lists. The registry only holds such records and
// releases them with its entries; each kind of record derives from this one
// and frees what it owns in its destructor.

namespace kelvo {

struct RegistryRecord {
  virtual ~RegistryRecord() = default;
};

}  // namespace kelvo
