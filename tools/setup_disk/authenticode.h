#pragma once
// Authenticode signatures for the programs of a disk set, made by osslsigncode (Debian's
// package) from a PKCS#12 certificate, run by an argument vector with no shell. The password
// never goes on a command line: it is read from a file or from KAEDEDISK_SIGN_PASSWORD and
// handed to osslsigncode in a file only this user can read, removed afterwards, and it is
// blanked out of anything osslsigncode says before that reaches a message. Paths are UTF-8 host
// paths. Nothing is thrown.

#include <string>

namespace tools {

// The environment variable that holds the password when no password file is given.
inline constexpr char kSignPasswordVariable[] = "KAEDEDISK_SIGN_PASSWORD";

struct Signer {
  std::string certificate;  // the .pfx / .p12 file
  std::string password;
};

// The password from `passwordFile` (its first line) or, when that is empty, from the
// environment. On failure returns false and `problem` says why (without the password).
bool ReadSignPassword(const std::string& passwordFile, std::string& password, std::string& problem);

// Signs `file` in place: the signed copy is written beside it under a temporary name and
// replaces the file only when osslsigncode succeeded. Returns "" or why it is not signed.
std::string SignInPlace(const Signer& signer, const std::string& file);

}  // namespace tools
