#pragma once
// Files for the script checker's tests: minimal program files (PE, 32- and 64-bit) with chosen
// exports, SZDD-compressed copies, and a source disk in a temporary host folder.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace package_test {

inline void PutU16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct PeLayout {
  static constexpr std::size_t kPeAt = 0x40;
  static constexpr std::size_t kCoff = kPeAt + 4;
  static constexpr std::size_t kOptional = kCoff + 20;
  static constexpr std::uint32_t kSectionRva = 0x1000;
  static constexpr std::uint32_t kSectionFile = 0x200;
};

// A library (or, with `library` false, a program) exporting `names`: one section holding the
// export directory, the table of name addresses and the names.
inline std::string MakePe(const std::vector<std::string>& names, bool wide = false,
                          bool library = true) {
  using L = PeLayout;
  const std::uint16_t optionalSize = wide ? 240 : 224;
  const std::size_t sectionTable = L::kOptional + optionalSize;
  std::string section(40 + 4 * names.size(), '\0');
  const std::uint32_t namesRva = L::kSectionRva + 40;
  PutU32(section, 24, static_cast<std::uint32_t>(names.size()));
  PutU32(section, 32, namesRva);
  for (std::size_t i = 0; i < names.size(); ++i) {
    PutU32(section, 40 + 4 * i, L::kSectionRva + static_cast<std::uint32_t>(section.size()));
    section.append(names[i]).append(1, '\0');
  }
  section.resize((section.size() + 0x1FF) & ~std::size_t{0x1FF}, '\0');

  std::string image(L::kSectionFile, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  PutU32(image, 0x3C, L::kPeAt);
  image.replace(L::kPeAt, 4, std::string("PE\0\0", 4));
  PutU16(image, L::kCoff, wide ? 0x8664 : 0x14C);
  PutU16(image, L::kCoff + 2, 1);
  PutU16(image, L::kCoff + 16, optionalSize);
  PutU16(image, L::kCoff + 18, library ? 0x2102 : 0x0102);
  PutU16(image, L::kOptional, wide ? 0x20B : 0x10B);
  PutU32(image, L::kOptional + 60, L::kSectionFile);  // size of the headers
  const std::size_t countAt = L::kOptional + (wide ? 108 : 92);
  PutU32(image, countAt, 16);
  PutU32(image, countAt + 4, L::kSectionRva);  // the export directory
  PutU32(image, countAt + 8, static_cast<std::uint32_t>(section.size()));
  image.replace(sectionTable, 6, ".edata");
  PutU32(image, sectionTable + 8, static_cast<std::uint32_t>(section.size()));
  PutU32(image, sectionTable + 12, L::kSectionRva);
  PutU32(image, sectionTable + 16, static_cast<std::uint32_t>(section.size()));
  PutU32(image, sectionTable + 20, L::kSectionFile);
  return image + section;
}

// `data` in the SZDD format, every byte stored as a literal: a valid compressed file that any
// expander reads. `missing` is the last character of the original name ('\0': none recorded).
inline std::string StoreAsSzdd(std::string_view data, char missing) {
  std::string out(
      "SZDD\x88\xF0\x27\x33"
      "A",
      9);
  out += missing;
  std::string length(4, '\0');
  PutU32(length, 0, static_cast<std::uint32_t>(data.size()));
  out += length;
  for (std::size_t i = 0; i < data.size(); i += 8) {
    out += '\xFF';
    out.append(data.substr(i, 8));
  }
  return out;
}

// A temporary host folder standing for a source disk; removed with the object.
class DiskFolder {
 public:
  DiskFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "kaede-disk-XXXXXX").string();
    if (mkdtemp(folder.data()) != nullptr) path_ = folder;
  }
  ~DiskFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  DiskFolder(const DiskFolder&) = delete;
  DiskFolder& operator=(const DiskFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string At(std::string_view name) const { return path_ + "/" + std::string(name); }
  void Put(std::string_view name, std::string_view bytes) const {
    std::ofstream(At(name), std::ios::binary) << bytes;
  }

 private:
  std::string path_;
};

}  // namespace package_test
