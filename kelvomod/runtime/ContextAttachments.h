#pragma once
// Objects of other libraries that a context owns for one run: the model
// writer, the engine record that drives writing, and the workflow reading.
// The context knows them only through these bases and destroys them with
// itself.

namespace kelvo {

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
