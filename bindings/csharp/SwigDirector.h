#pragma once
// The common base of the binding's director classes (it has no members) and
// the connection of a director's callbacks.

namespace Swig {

class Director {};

}  // namespace Swig

namespace VexaroCs {

// Hands the callbacks to tracker when it is a director of class D; any
// other tracker (or null) is left alone.
template <typename D, typename Tracker, typename... Callbacks>
void connectDirector(Tracker* tracker, Callbacks... callbacks) {
  if (auto* director = dynamic_cast<D*>(tracker)) director->connect(callbacks...);
}

}  // namespace VexaroCs
