/*
 * Walks a PE image from its "MZ" header through the signature, the COFF and optional headers and
 * the section table to the export directory, and copies out the exported names. Image does the
 * bounds-checked little-endian reads, and FileOffset turns the addresses stored in the tables into
 * file offsets by way of the section list. ReadPeExports first checks a whole range with Holds and
 * only then dereferences the optional reads inside it, so a new read has to come after the check
 * that covers it. A failure past the signature goes through Damaged, which leaves no partial list
 * of names.
 */
#include "setup/package/pe_exports.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace setup::package {

namespace {

constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint16_t kLibraryFlag = 0x2000;  // IMAGE_FILE_DLL
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kExportDirectorySize = 40;
// A name of exactly 1024 bytes still passes, because Text looks one byte further for the zero; one
// of 1025 does not.
constexpr std::size_t kLongestName = 1024;

// Views the bytes without owning them, so their buffer has to outlive the Image. Offsets are
// 64-bit so that sums of 32-bit fields from the file do not wrap before Holds sees them.
class Image {
 public:
  explicit Image(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Holds(std::uint64_t offset, std::uint64_t length) const {
    // Subtracts rather than adding offset and length, a sum that could wrap. In a file of 100
    // bytes, offset 96 with length 4 passes and offset 97 with length 4 fails.
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::optional<std::uint16_t> U16(std::uint64_t offset) const {
    if (!Holds(offset, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
  }
  std::optional<std::uint32_t> U32(std::uint64_t offset) const {
    if (!Holds(offset, 4)) return std::nullopt;
    return static_cast<std::uint32_t>(Byte(offset)) |
           static_cast<std::uint32_t>(Byte(offset + 1)) << 8 |
           static_cast<std::uint32_t>(Byte(offset + 2)) << 16 |
           static_cast<std::uint32_t>(Byte(offset + 3)) << 24;
  }
  // The text from `offset` to its zero byte; nothing when the file ends before it or the text
  // is longer than any export name.
  std::optional<std::string> Text(std::uint64_t offset) const {
    // Has to come before substr, which throws for a start past the end.
    if (offset >= bytes_.size()) return std::nullopt;
    // Only as far as the longest name: a table of many names costs its length, not the file's.
    const std::string_view rest = bytes_.substr(static_cast<std::size_t>(offset), kLongestName + 1);
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, end));
  }

 private:
  unsigned Byte(std::uint64_t offset) const {
    // A plain char may be signed: 0x90 would widen to 0xFFFFFF90 and spoil the bits U16 and U32
    // combine. There is no bounds check here; the callers have made it.
    return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(offset)]);
  }
  std::string_view bytes_;
};

struct Section {
  std::uint32_t address = 0;  // relative virtual address
  std::uint32_t extent = 0;   // its size in memory (the larger of the two sizes)
  std::uint32_t rawOffset = 0;
  std::uint32_t rawSize = 0;
};

// Where the file holds the byte at a relative virtual address: in the headers below
// `headerSize`, or in the part of a section that lies in the file.
std::optional<std::uint64_t> FileOffset(std::uint32_t address, std::uint32_t headerSize,
                                        const std::vector<Section>& sections) {
  // With a section at 0x1000, extent 0x600, rawSize 0x400 and rawOffset 0x200, address 0x1234
  // gives 0x434, while 0x1450 has no byte in the file.
  for (const Section& section : sections) {
    if (address < section.address || address - section.address >= section.extent) continue;
    const std::uint32_t within = address - section.address;
    if (within >= section.rawSize) return std::nullopt;  // memory the loader fills with zeros
    return std::uint64_t{section.rawOffset} + within;
  }
  if (address < headerSize) return address;
  return std::nullopt;
}

// Keeps `library` and `wide` as far as they were read, but drops names already gathered.
PeExports Damaged(PeExports result, std::string problem) {
  result.status = PeStatus::kDamaged;
  result.problem = std::move(problem);
  result.names.clear();
  return result;
}

}  // namespace

PeExports ReadPeExports(std::string_view bytes) {
  const Image image(bytes);
  PeExports result;
  if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return result;
  const std::uint32_t peAt = image.U32(0x3C).value_or(0);
  // 24 is the 4-byte signature plus the 20-byte COFF header, which covers the unchecked reads
  // below. The literal needs its explicit length, since it contains zero bytes.
  if (!image.Holds(peAt, 24) || bytes.substr(peAt, 4) != std::string_view("PE\0\0", 4)) {
    return result;
  }
  result.status = PeStatus::kOk;
  const std::uint64_t coff = std::uint64_t{peAt} + 4;
  const std::uint16_t sectionCount = *image.U16(coff + 2);
  const std::uint16_t optionalSize = *image.U16(coff + 16);
  result.library = (*image.U16(coff + 18) & kLibraryFlag) != 0;

  const std::uint64_t optional = coff + 20;
  const std::optional<std::uint16_t> magic = image.U16(optional);
  if (!magic || (*magic != kPe32Magic && *magic != kPe32PlusMagic)) {
    return Damaged(result, "its optional header is missing or of an unknown kind");
  }
  result.wide = *magic == kPe32PlusMagic;
  // The count lies 16 bytes further on in PE32+, whose stack and heap sizes take 8 bytes each
  // instead of 4.
  const std::uint64_t directoryCountAt = optional + (result.wide ? 108 : 92);
  const std::uint64_t directoriesAt = directoryCountAt + 4;
  if (!image.Holds(optional, optionalSize) || directoriesAt > optional + optionalSize) {
    return Damaged(result, "its optional header is cut short");
  }
  const std::uint32_t headerSize = image.U32(optional + 60).value_or(0);
  const std::uint32_t directoryCount = *image.U32(directoryCountAt);

  const std::uint64_t sectionsAt = optional + optionalSize;
  if (!image.Holds(sectionsAt, std::uint64_t{sectionCount} * kSectionHeaderSize)) {
    return Damaged(result, "its section table runs past the end of the file");
  }
  std::vector<Section> sections;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t at = sectionsAt + std::uint64_t{i} * kSectionHeaderSize;
    Section section;
    const std::uint32_t virtualSize = *image.U32(at + 8);
    section.address = *image.U32(at + 12);
    section.rawSize = *image.U32(at + 16);
    section.rawOffset = *image.U32(at + 20);
    section.extent = std::max(virtualSize, section.rawSize);
    // A section without file data, such as one of zeroed variables, may carry any raw offset, so
    // it is not checked.
    if (section.rawSize > 0 && !image.Holds(section.rawOffset, section.rawSize)) {
      return Damaged(result, "a section's data runs past the end of the file");
    }
    sections.push_back(section);
  }

  // The export entry is the first directory, 8 bytes long. A header that ends before it is valid
  // and simply exports nothing.
  if (directoryCount == 0 || directoriesAt + 8 > optional + optionalSize) return result;
  const std::uint32_t exportAddress = *image.U32(directoriesAt);
  if (exportAddress == 0) return result;  // exports nothing
  const std::optional<std::uint64_t> directory = FileOffset(exportAddress, headerSize, sections);
  if (!directory || !image.Holds(*directory, kExportDirectorySize)) {
    return Damaged(result, "its export table lies outside the file");
  }
  const std::uint32_t nameCount = *image.U32(*directory + 24);
  const std::uint32_t namesAddress = *image.U32(*directory + 32);
  // Tested before the name table is looked up, because a library that exports by ordinal alone may
  // have no such table.
  if (nameCount == 0) return result;
  const std::optional<std::uint64_t> names = FileOffset(namesAddress, headerSize, sections);
  // The product is taken in 64 bits: 0x40000000 names times 4 would wrap to 0 in 32. Passing also
  // limits the loop below by the file's size.
  if (!names || !image.Holds(*names, std::uint64_t{nameCount} * 4)) {
    return Damaged(result, "its table of export names lies outside the file");
  }
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    const std::uint32_t nameAddress = *image.U32(*names + std::uint64_t{i} * 4);
    const std::optional<std::uint64_t> at = FileOffset(nameAddress, headerSize, sections);
    const std::optional<std::string> name = at ? image.Text(*at) : std::nullopt;
    if (!name) return Damaged(result, "an export name lies outside the file");
    result.names.push_back(*name);
  }
  return result;
}

// Compares case and all. False also comes back for a file that is damaged or no PE, so callers who
// care must look at `status`.
bool Exports(const PeExports& exports, std::string_view name) {
  return std::find(exports.names.begin(), exports.names.end(), name) != exports.names.end();
}

}  // namespace setup::package
