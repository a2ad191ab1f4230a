#pragma once
// Objects of the layers above the runtime and of other libraries that a
// context owns for one run: the FEEL and decision objects, the model writer,
// the engine record that drives writing, and the workflow reading. The
// context knows them only through these bases and destroys them in its
// teardown order. It also knows the evaluator that makes its scratch
// payloads through a base of its own, is given the function layer's objects
// it starts with, and releases the per-thread state of the model layer's
// objects, through the routines those layers register at load.

namespace kelvo {

class Context;

// The run objects of one layer above the runtime, made by that layer on
// first use.
class LayerRunObjects {
 public:
  virtual ~LayerRunObjects() = default;
  // Releases the per-thread values that the objects hold.
  virtual void releaseThreadState() = 0;
};

class AttachedWriter {
 public:
  virtual ~AttachedWriter() = default;
};

class AttachedEngineRecord {
 public:
  virtual ~AttachedEngineRecord() = default;
};

class AttachedWorkflow {
 public:
  virtual ~AttachedWorkflow() = default;
};

// What makes the kernels' scratch payloads in the context on their first
// ask: the evaluator, which knows every payload class. The context borrows
// it.
class ScratchPayloadMaker {
 public:
  virtual void makeScratchPayloads() = 0;

 protected:
  ~ScratchPayloadMaker() = default;
};

// Gives a new context the function layer's objects that it starts with
// (the compilers' memory guard).
using ContextEquipment = void (*)(Context& context);

// Registers the function layer's equipment (replacing any before); true, so
// that the layer can register from the initialiser of a constant at load.
bool registerContextEquipment(ContextEquipment equip);

// Releases the per-thread state of the model layer's objects that the
// context owns (its statement objects, dimensions, index sets and model
// variables).
using ModelThreadRelease = void (*)(Context& context);

// Registers the model layer's release (replacing any before); true, so that
// the layer can register from the initialiser of a constant at load.
bool registerModelThreadRelease(ModelThreadRelease release);

}  // namespace kelvo
