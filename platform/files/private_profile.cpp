#include "platform/files/private_profile.h"

#include <exception>
#include <utility>

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"

namespace platform::profile {

namespace {

namespace error = fs::error;

// The file as a document; a missing file is an empty one. False when the file exists but
// cannot be read: it must not then be replaced.
bool Load(const std::string& path, Document& document, int& error) {
  std::string bytes;
  int readError = 0;
  if (files::ReadAll(path, bytes, readError)) {
    document = Document(std::move(bytes));
    return true;
  }
  if (readError == static_cast<int>(error::kFileNotFound)) return true;
  error = readError;
  return false;
}

template <typename Edit>
bool EditFile(const std::string& path, int& error, Edit edit) {
  try {
    Document document;
    if (!Load(path, document, error)) return false;
    if (!edit(document)) return true;
    return files::WriteAll(path, document.Bytes(), error);
  } catch (const std::exception&) {
    error = static_cast<int>(error::kNotEnoughMemory);
    return false;
  }
}

}  // namespace

std::string ReadValue(std::string_view section, std::string_view key, std::string_view fallback,
                      const std::string& path, std::size_t size) {
  try {
    std::string bytes;
    int error = 0;
    if (!files::ReadAll(path, bytes, error)) bytes.clear();
    return Document(std::move(bytes)).Value(section, key, fallback, size);
  } catch (const std::exception&) {
    return {};
  }
}

bool WriteValue(std::string_view section, std::string_view key, std::string_view value,
                const std::string& path, int& error) {
  return EditFile(path, error,
                  [&](Document& document) { return document.SetValue(section, key, value); });
}

bool RemoveSection(std::string_view section, const std::string& path, int& error) {
  return EditFile(path, error, [&](Document& document) { return document.RemoveSection(section); });
}

}  // namespace platform::profile
