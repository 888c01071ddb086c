#pragma once
// Inputs for the SZDD encoder: shared by the native tests, which expand its output with our
// decoder, and by the Windows test, which expands it with the platform's LZ library. Each input
// is made for one way an encoder goes wrong: the shortest files (whose last flag byte is nearly
// empty), runs at and around the longest match, strings that reach into the spaces the window
// starts with, references that overlap what they write, the edge of the window's reach, and
// data that does not compress. The random bytes come straight from std::mt19937, whose sequence
// is fixed, so every build sees the same inputs.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace szdd_inputs {

struct Input {
  std::string name;  // also a file name on the Windows side
  std::string data;
};

inline std::string RandomBytes(std::uint32_t seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random() & 0xFF);
  return out;
}

inline std::string AllByteValues() {
  std::string out;
  for (int i = 0; i < 256; ++i) out += static_cast<char>(i);
  return out;
}

// `block`, `gap` random bytes, then `block` again: the repeat lies block.size() + gap back.
inline std::string RepeatAfter(std::size_t blockSize, std::size_t gap, std::uint32_t seed) {
  const std::string block = RandomBytes(seed, blockSize);
  return block + RandomBytes(seed + 1, gap) + block;
}

// Text with repeated words and lines, runs, binary records and noise, a megabyte in all.
inline std::string Mix() {
  static const char* const kWords[] = {"setup",   "install", "folder", "file ", "\r\n",
                                       "Melodan", "window",  "key",    "value", "=",
                                       "[",       "]",       "of the", "copy",  "ファイル"};
  std::mt19937 random(11);
  std::string out;
  while (out.size() < (1u << 20)) {
    switch (random() % 6) {
      case 0:
        out.append(random() % 300, static_cast<char>(random() & 0xFF));
        break;
      case 1:
        out += RandomBytes(random(), random() % 200);
        break;
      case 2: {  // a record of little-endian numbers, as in a program's tables
        for (std::uint32_t i = 0, n = random() % 64; i < n; ++i) {
          const std::uint32_t value = random() % 4096;
          for (int b = 0; b < 4; ++b) out += static_cast<char>((value >> (8 * b)) & 0xFF);
        }
        break;
      }
      default:
        for (std::uint32_t i = 0, n = random() % 40; i < n; ++i) {
          out += kWords[random() % std::size(kWords)];
          out += ' ';
        }
    }
  }
  out.resize(1u << 20);
  return out;
}

inline std::vector<Input> All() {
  return {
      {"empty", ""},
      {"one", "A"},
      {"two", "AB"},
      {"three", "abc"},
      {"one_space", " "},
      {"two_spaces", "  "},
      {"nine", "abcdefghi"},  // a second flag byte for one item
      {"run17", std::string(17, 'x')},
      {"run18", std::string(18, 'x')},
      {"run19", std::string(19, 'x')},
      {"run37", std::string(37, 'x')},
      {"bytes256", AllByteValues()},
      {"bytes256x3", AllByteValues() + AllByteValues() + AllByteValues()},
      // The window starts with spaces: these match there, also across into the data.
      {"spaces3", "   "},
      {"spaces18", std::string(18, ' ')},
      {"spaces_then_text", std::string(40, ' ') + "text after the spaces"},
      {"space_pairs", "  ab  ab  ab"},
      {"spaces5000", std::string(5000, ' ')},
      {"long_run", std::string(100000, 'a')},
      {"zeros", std::string(70000, '\0')},
      {"random", RandomBytes(1, 65536)},
      // Repeats at the window's reach and beyond it.
      {"repeat4000", RepeatAfter(3000, 1000, 2)},
      {"repeat4078", RepeatAfter(100, 3978, 3)},
      {"repeat4079", RepeatAfter(100, 3979, 4)},
      {"repeat4096", RepeatAfter(100, 3996, 5)},
      {"repeat6000", RepeatAfter(3000, 3000, 6)},
      {"mix", Mix()},
  };
}

}  // namespace szdd_inputs
