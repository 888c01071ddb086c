/*
 * Gets a signing password and signs one file by running osslsigncode. ReadSignPassword fills the
 * password a caller puts in a Signer; SignInPlace writes it to a short-lived file, has the child
 * write a signed copy beside the original, and renames that copy over it on success. The password
 * file has to exist until the child has ended, so a local object of SignInPlace holds it. Failures
 * come back as text.
 */
#include "tools/setup_disk/authenticode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tools/console_text.h"
#include "tools/setup_disk/child_program.h"

namespace tools {

namespace {

namespace stdfs = std::filesystem;

constexpr char kSignedSuffix[] = ".signing";

// The password in a file of its own that only this user can read, for osslsigncode -readpass;
// removed when this goes.
class PasswordFile {
 public:
  explicit PasswordFile(const std::string& password) {
#ifndef _WIN32
    // mkstemp overwrites the six X in this buffer with the name it picks, so the string must be
    // writable, and it is kept afterwards as the path.
    std::string pattern = (stdfs::temp_directory_path() / "kaededisk-XXXXXX").string();
    const int fd = mkstemp(pattern.data());  // mode 0600
    if (fd < 0) return;
    path_ = pattern;
    // A short write counts as a failure: Remove then empties path_, and an empty path is how
    // SignInPlace learns that there is no usable file.
    const bool written =
        write(fd, password.data(), password.size()) == static_cast<ssize_t>(password.size());
    close(fd);
    if (!written) Remove();
#else
    (void)password;
#endif
  }
  ~PasswordFile() { Remove(); }
  PasswordFile(const PasswordFile&) = delete;
  PasswordFile& operator=(const PasswordFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  void Remove() {
    if (path_.empty()) return;
    std::error_code error;
    stdfs::remove(path_, error);
    path_.clear();
  }
  std::string path_;
};

// What osslsigncode said, the password blanked out wherever it appears.
std::string Said(const ChildRun& run, const std::string& password) {
  std::string text = OutputTail(run);
  // The empty string is found at every position, so the loop below would keep inserting asterisks
  // without end.
  if (password.empty()) return text;
  for (std::size_t at = text.find(password); at != std::string::npos;
       at = text.find(password, at)) {
    text.replace(at, password.size(), "***");
  }
  return text;
}

}  // namespace

// A named file that cannot be read is a failure, with no fallback to the environment. The
// variable's value is taken whole, and one that is set but empty counts as a password.
bool ReadSignPassword(const std::string& passwordFile, std::string& password,
                      std::string& problem) {
  if (passwordFile.empty()) {
    const char* const value = std::getenv(kSignPasswordVariable);
    if (value == nullptr) {
      problem = std::string(
                    "no password for the certificate: give --sign-password-file FILE or "
                    "set ") +
                kSignPasswordVariable;
      return false;
    }
    password = value;
    return true;
  }
  std::ifstream in(HostPath(passwordFile), std::ios::binary);
  if (!in) {
    problem = "the password file " + passwordFile + " cannot be read";
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops at CR as well as LF, so a file with Windows line ends leaves no CR in the password.
  // Without a line end the result is npos and substr takes the whole text.
  const std::size_t end = text.find_first_of("\r\n");
  password = text.substr(0, end);
  return true;
}

std::string SignInPlace(const Signer& signer, const std::string& file) {
#ifdef _WIN32
  return RunChild({"osslsigncode"}).problem;  // the Windows build runs no other program
#endif
  const PasswordFile secret(signer.password);
  if (secret.Path().empty()) return "no private file for the password can be made";
  const std::string signedCopy = file + kSignedSuffix;
  std::error_code error;
  stdfs::remove(HostPath(signedCopy), error);
  const ChildRun run = RunChild({"osslsigncode", "sign", "-pkcs12", signer.certificate, "-readpass",
                                 secret.Path(), "-h", "sha256", "-in", file, "-out", signedCopy});
  if (!run.Succeeded()) {
    stdfs::remove(HostPath(signedCopy), error);
    // Tested before started, because a program that was not found leaves started false too and
    // would get the general message.
    if (run.missing) return "osslsigncode is not installed (Debian: apt-get install osslsigncode)";
    if (!run.started) return run.problem;
    const std::string said = Said(run, signer.password);
    return file + " cannot be signed with " + signer.certificate +
           " (a wrong password or a damaged certificate?): osslsigncode failed" +
           (said.empty() ? std::string() : ": " + said);
  }
  stdfs::rename(HostPath(signedCopy), HostPath(file), error);
  if (error) {
    stdfs::remove(HostPath(signedCopy), error);
    return "the signed " + file + " cannot take the place of the unsigned one";
  }
  return {};
}

}  // namespace tools
