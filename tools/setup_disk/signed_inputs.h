#pragma once
// The inputs of a signed build: the setup program and, when asked, the folder of files copied
// into a folder beside the output ("OUT.signing") with their programs signed there, so that the
// publisher's own files never change and the build reads, checks and lists what it ships. The
// copies go when this does. Paths are UTF-8 host paths. Nothing is thrown.

#include <string>

#include "setup/package/disk_build.h"
#include "tools/setup_disk/authenticode.h"

namespace tools {

class SignedInputs {
 public:
  SignedInputs() = default;
  SignedInputs(const SignedInputs&) = delete;
  SignedInputs& operator=(const SignedInputs&) = delete;
  ~SignedInputs();

  // Copies and signs the setup program (and with `sources` every .exe and .dll of the folder of
  // files but SETUP.EXE) and points `input` at the copies. False with `problem` when something
  // cannot be copied or signed; `input` then is as it was.
  bool Prepare(const Signer& signer, bool sources, setup::package::BuildInput& input,
               std::string& problem);

  // A message of the build with the copies' paths written as the originals'.
  std::string Shown(std::string text) const;

 private:
  bool MakeFolder(const std::string& out, std::string& problem);
  bool StageSetup(const Signer& signer, setup::package::BuildInput& input, std::string& problem);
  bool StageFiles(const Signer& signer, setup::package::BuildInput& input, std::string& problem);

  std::string folder_;       // the copies; empty until made
  std::string stagedFiles_;  // the copy of the folder of files; empty: not copied
  std::string files_;        // the folder of files it stands for
};

}  // namespace tools
