#pragma once
// What a program sets up for its process and its one thread before it opens a window.

#include <memory>

namespace platform::system {

// Libraries that the program or the platform loads by name are looked for in the system folder
// only: a library planted beside a downloaded program, or in the current folder, is never
// loaded in place of the system's. False when the platform could not be told.
bool RestrictLibrarySearchToSystemFolder();

// The component object library, initialised for the calling thread while the object lives
// (shell links and the folder browser need it).
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool Initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace platform::system
