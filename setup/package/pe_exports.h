#pragma once
// The names a Windows program file (PE, 32- or 64-bit) exports, read from its bytes without
// loading it: whether a component marked for registration has its DllRegisterServer. Every
// offset and count of the file is checked against its size, so any bytes give an answer; nothing
// is thrown.

#include <string>
#include <string_view>
#include <vector>

namespace setup::package {

enum class PeStatus {
  kOk,
  kNotPe,    // no "MZ" header leading to a "PE" signature: no program file at all
  kDamaged,  // a program file whose headers or export table point outside it
};

struct PeExports {
  PeStatus status = PeStatus::kNotPe;
  std::string problem;             // for kDamaged: what is wrong, in a few words
  bool library = false;            // the file says it is a library (DLL, OCX), not a program
  bool wide = false;               // PE32+ (64-bit) rather than PE32
  std::vector<std::string> names;  // the exported names, in the table's order
};

PeExports ReadPeExports(std::string_view image);

bool Exports(const PeExports& exports, std::string_view name);

}  // namespace setup::package
