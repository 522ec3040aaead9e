// Makes the module's own resources current while a handler runs.
#pragma once

#include "host/win32.h"

// Guard: on construction installs the module's resource handle in the UI
// class library's module state; on destruction puts the previous one back.
class ResourceOverride {
 public:
  ResourceOverride();
  virtual ~ResourceOverride();
  ResourceOverride(const ResourceOverride&) = delete;
  ResourceOverride& operator=(const ResourceOverride&) = delete;

 private:
  HINSTANCE previousHandle;
};
