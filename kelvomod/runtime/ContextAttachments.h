#pragma once
// Objects of the layers above the runtime and of other libraries that a
// context owns for one run: the FEEL and decision objects, the model writer,
// the engine record that drives writing, and the workflow reading. The
// context knows them only through these bases and destroys them in its
// teardown order.

namespace kelvo {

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

}  // namespace kelvo
