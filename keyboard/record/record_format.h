#pragma once
// The performance record: text lines, the first being the magic word, every other an 8-byte key
// and a number in bytes 9–13. Lines are UTF-8 inside the program; bytes are counted in
// Shift-JIS, the encoding of record files.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace melodan::record {

inline constexpr char kMagic[] = "yumekazeoto";
inline constexpr char kDevice[] = "mididrv=";
inline constexpr char kChannel[] = "channel=";
inline constexpr char kVelocity[] = "vel____=";
inline constexpr char kPause[] = "timer2_=";
inline constexpr char kNoteOn[] = "noteon_=";
inline constexpr char kLength[] = "timer1_=";
inline constexpr char kNoteOff[] = "noteoff=";
// The instrument, as General MIDI numbers it for people: 1 to 128. Readers that do not know the
// key skip the line as they skip any other unknown key.
inline constexpr char kProgram[] = "program=";

// The program byte (0..127) that a "program=" number sends: 1..128 less one, what lies outside
// brought to the nearest end.
constexpr int ProgramByte(int number) { return number < 1 ? 0 : number > 128 ? 127 : number - 1; }

// The largest record taken from a file; a bigger one is refused with a message.
inline constexpr std::size_t kMaxRecordLines = 1000000;
inline constexpr std::size_t kMaxRecordFileBytes = 32u << 20;

// The note-name entries, six Shift-JIS bytes each.
extern const char* const kNoteNames[12];

std::string NoteOnLine(int note);
std::string NoteOffLine(int note);
// Key followed by the number in plain decimal.
std::string SettingLine(const char* key, int value);

// The first 8 bytes of a line (in Shift-JIS), or fewer when the line is shorter.
std::string KeyOf(const std::string& line);
bool HasKey(const std::string& line, const char* key);

struct ParsedLine {
  std::string key;
  int value = 0;
  bool ok = false;
  std::string numberText;  // bytes 9–13 as UTF-8, when they are no integer (for the message)
};
ParsedLine Parse(const std::string& line);
// "optional leading spaces, an optional sign, then decimal digits to the end"
bool ToInteger(std::string_view text, int& value);

bool IsRecordFirstLine(const std::string& line);

// Files: Shift-JIS with CR LF after every line. Reading accepts CR LF, LF and CR as line ends;
// a final line end does not start an empty line.
std::vector<std::string> LinesFromFile(std::string_view bytes);
// The number of lines LinesFromFile would give, without making them.
std::size_t CountFileLines(std::string_view bytes);
std::string FileFromLines(const std::vector<std::string>& lines);

// The help panel's text.
const std::vector<std::string>& HelpText();

}  // namespace melodan::record
