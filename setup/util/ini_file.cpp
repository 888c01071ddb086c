/*
 * Reads and writes INI values, turning a standard exception met on the way into an empty string or
 * an error code. ReadIniString and WriteIniString name the file on each call; an IniSnapshot takes
 * the bytes once and answers each Read from that one document, so later changes to the file do not
 * show in it.
 */
#include "setup/util/ini_file.h"

#include <exception>
#include <utility>

#include "platform/files/private_profile.h"
#include "platform/files/profile_document.h"
#include "platform/files/whole_file.h"

namespace setup {

std::string ReadIniString(std::string_view section, std::string_view key, std::string_view def,
                          std::string_view file) {
  try {
    return platform::profile::ReadValue(section, key, def, std::string(file),
                                        platform::profile::kValueBufferSize);
  } catch (const std::exception&) {
    // Empty, not `def`: the caller cannot tell this from a key whose value is empty.
    return {};
  }
}

platform::Error WriteIniString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file) {
  try {
    return platform::profile::WriteValue(section, key, value, std::string(file));
  } catch (const std::exception&) {
    return platform::error::kNotEnoughMemory;
  }
}

IniSnapshot::IniSnapshot(std::shared_ptr<const platform::profile::IndexedDocument> document)
    : document_(std::move(document)) {}

IniSnapshot IniSnapshot::OfFile(std::string_view file) {
  std::string bytes;
  (void)platform::fs::ReadAll(std::string(file), bytes);  // unreadable: read as an empty file
  return OfBytes(std::move(bytes));
}

IniSnapshot IniSnapshot::OfBytes(std::string bytes) {
  try {
    return IniSnapshot(
        std::make_shared<const platform::profile::IndexedDocument>(std::move(bytes)));
  } catch (const std::exception&) {
    // The null document records the failure; Read allows for it.
    return IniSnapshot(nullptr);
  }
}

std::string IniSnapshot::Read(std::string_view section, std::string_view key,
                              std::string_view def) const {
  try {
    // Without a document an empty one answers, so the lookup follows the same rules as for an
    // empty file.
    if (document_ == nullptr) return platform::profile::IndexedDocument().Value(section, key, def);
    return document_->Value(section, key, def);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace setup
