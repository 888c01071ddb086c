#include "platform/files/private_profile.h"

#include <exception>
#include <utility>

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"

namespace platform::profile {

namespace {

// The file as a document; a missing file is an empty one. A file that exists but cannot be read
// must not be replaced.
Error Load(const std::string& path, Document& document) {
  std::string bytes;
  const Error read = fs::ReadAll(path, bytes);
  if (read.Ok()) document = Document(std::move(bytes));
  return read == error::kFileNotFound ? error::kSuccess : read;
}

template <typename Edit>
Error EditFile(const std::string& path, Edit edit) {
  try {
    Document document;
    if (const Error loaded = Load(path, document); loaded.Failed()) return loaded;
    Error refused;
    if (!edit(document, refused)) return refused;
    return fs::WriteAll(path, document.Bytes());
  } catch (const std::exception&) {
    return error::kNotEnoughMemory;
  }
}

}  // namespace

std::string ReadValue(std::string_view section, std::string_view key, std::string_view fallback,
                      const std::string& path, std::size_t size) {
  try {
    std::string bytes;
    (void)fs::ReadAll(path, bytes);  // an unreadable file reads as an empty one
    return Document(std::move(bytes)).Value(section, key, fallback, size);
  } catch (const std::exception&) {
    return {};
  }
}

Error WriteValue(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& path) {
  return EditFile(path, [&](Document& document, Error& refused) {
    if (!document.CanHold(section) || !document.CanHold(key) || !document.CanHold(value)) {
      refused = error::kNoUnicodeTranslation;
      return false;
    }
    return document.SetValue(section, key, value);
  });
}

Error RemoveSection(std::string_view section, const std::string& path) {
  return EditFile(path, [&](Document& document, Error& /*refused*/) {
    return document.RemoveSection(section);
  });
}

}  // namespace platform::profile
