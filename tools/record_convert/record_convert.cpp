// MelodanConvert IN OUT: a performance record (Shift-JIS text, first line "yumekazeoto") to a
// Standard MIDI File, or a Standard MIDI File to a record, by what IN holds. OUT is written
// beside itself first and then put in its place, so that it is never left half-written.
// Exit status: 0 done, 1 the input cannot be converted or OUT cannot be written, 2 wrong use.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "keyboard/record/midi_file.h"
#include "keyboard/record/record_format.h"
#include "tools/console_text.h"

namespace {

namespace fs = std::filesystem;
using namespace melodan;

// Printed to standard output for a help request and to standard error after wrong use. The line
// limit is written out in the text, while List and Convert pass record::kMaxRecordLines, so the
// two must be changed together.
constexpr char kUsage[] =
    "使い方: MelodanConvert [--track N] 入力 出力\n"
    "        MelodanConvert --list 入力.mid\n"
    "\n"
    "Melodan の演奏記録（Shift-JIS のテキスト、1 行目 yumekazeoto）を標準 MIDI ファイル\n"
    "（.mid）に、または標準 MIDI ファイルを演奏記録に変換します。どちらへ変換するかは\n"
    "入力の中身で決まります（MThd で始まれば MIDI ファイル）。\n"
    "\n"
    "  演奏記録 → MIDI: 形式 0、1 ティック = 1 ミリ秒。Melodan の再生と同じく一度に一音が\n"
    "                   鳴り、MIDI にできない行はテキスト・イベントとして残るので、\n"
    "                   読み戻すと同じ行になります。program= の行はプログラムチェンジにも\n"
    "                   なります。\n"
    "  MIDI → 演奏記録: 旋律のトラックを、鍵盤で弾いたように一音ずつ記録します。旋律は、\n"
    "                   音符がすべてチャンネル 10（打楽器）のトラックを除き、中央のド（60）\n"
    "                   以上の音符がいちばん多いトラック（同じなら音符の多いほう、次に前の\n"
    "                   トラック）です。--track N でトラック N（最初のトラックが 1）を選べます。\n"
    "                   重なった音はいちばん高い音を取り、ほかのチャンネルにも音符のある\n"
    "                   トラックからはチャンネル 10（打楽器）を除きます。プログラムチェンジは\n"
    "                   program= の行になります。\n"
    "                   選んだトラックは標準エラーに示し、コントロールチェンジなど記録に\n"
    "                   できないものも一覧します。演奏記録は 1000000 行までです。\n"
    "  --list: MIDI ファイルのトラック（番号、名前、チャンネル、音符の数、音域）を一覧し、\n"
    "          自動で選ぶトラックに * を付けます。\n"
    "\n"
    "出力は一時ファイルに書いてから置き換えるので、途中までのファイルは残りません。\n"
    "終了コード: 0 成功、1 変換できない入力か書き込みの失敗、2 使い方の誤り。\n";

// Returns the exit status, so that callers can report and leave in one statement. The program name
// and the line end are added here.
int Fail(const std::string& message) {
  tools::Say(stderr, "MelodanConvert: " + message + "\n");
  return 1;
}

// Binary mode keeps line ends and Shift-JIS bytes as they are. An empty file counts as read and
// gives an empty string; bytes is changed only on success.
bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  bytes = std::move(content).str();
  return true;
}

// A name beside OUT that no file has yet, so that no file of the user's is written over.
fs::path FreeNameBeside(const fs::path& out) {
  std::random_device random;
  fs::path temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Starts again from OUT at each attempt, so suffixes do not pile up. A result looks like
    // "song.mid.483920.part", in the same folder as OUT, so the later rename does not have to
    // cross volumes.
    temp = out;
    temp += ".";
    temp += std::to_string(random() % 1000000);
    temp += ".part";
    std::error_code error;
    if (!fs::exists(temp, error)) break;  // also when it cannot be told: writing will say why
  }
  return temp;
}

// Writes a file beside OUT and renames it over OUT.
bool WriteReplacing(const fs::path& out, const std::string& bytes, std::string& why) {
  const fs::path temp = FreeNameBeside(out);
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) {
      why = "一時ファイル " + tools::PathText(temp) + " を作れません";
      return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
    // That is why the stream is tested after closing, not just after the write.
    file.close();
    if (!file) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      why = "一時ファイル " + tools::PathText(temp) + " に書き込めません";
      return false;
    }
  }
  std::error_code error;
  // Replaces an existing OUT in one step. Up to this point OUT has not been touched.
  fs::rename(temp, out, error);
  if (error) {
    // A second error code, so that the clean-up does not overwrite the reason reported below.
    std::error_code ignored;
    fs::remove(temp, ignored);
    why = tools::PathText(out) + " を置き換えられません（" + error.message() + "）";
    return false;
  }
  return true;
}

// Bit 0 stands for channel 1: a mask of 0x0201 gives "1,10". A mask without bits gives "-".
std::string Channels(std::uint16_t mask) {
  std::string out;
  for (int c = 1; c <= 16; ++c) {
    if ((mask & (1u << (c - 1))) == 0) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(c);
  }
  return out.empty() ? "-" : out;
}

// One line a track: number, name, channels, notes, range.
std::string TrackLine(const midifile::TrackSummary& t, bool chosen) {
  std::string line = chosen ? "* " : "  ";
  line += std::to_string(t.number);
  line += '\t';
  line += t.name.empty() ? std::string("-") : t.name;
  line += "\tch ";
  line += Channels(t.channels);
  line += '\t';
  line += std::to_string(t.notes);
  line += " 音";
  // A track without notes has no range to show, so the column is left out.
  if (t.notes > 0) {
    line += '\t';
    line += std::to_string(t.lowest);
    line += '-';
    line += std::to_string(t.highest);
  }
  if (t.Percussion()) line += "\t(打楽器)";
  line += '\n';
  return line;
}

int List(const fs::path& in) {
  std::string bytes;
  if (!ReadWhole(in, bytes)) return Fail(tools::PathText(in) + " を読めません");
  if (!midifile::LooksLikeMidiFile(bytes)) {
    return Fail(tools::PathText(in) + " は MIDI ファイルではありません");
  }
  // Runs the full conversion without naming a track, so read.track is the automatic choice that
  // gets the asterisk.
  const midifile::MidiReadResult read = midifile::MidiToRecord(bytes, record::kMaxRecordLines);
  // Without tracks there is only the error to report. If tracks were found but the conversion
  // failed, they are still listed first, and the error and exit status 1 follow below.
  if (read.tracks.empty()) return Fail(tools::PathText(in) + ": " + read.error);
  tools::Say(stdout, "  番号\t名前\tチャンネル\t音符\t音域\n");
  for (const midifile::TrackSummary& t : read.tracks) {
    tools::Say(stdout, TrackLine(t, t.number == read.track));
  }
  if (!read.ok()) return Fail(tools::PathText(in) + ": " + read.error);
  return 0;
}

// Track 0 leaves the choice to MidiToRecord. The number has no effect when the input is a record.
int Convert(const fs::path& in, const fs::path& out, int track) {
  std::string bytes;
  if (!ReadWhole(in, bytes)) return Fail(tools::PathText(in) + " を読めません");
  std::string result;
  if (midifile::LooksLikeMidiFile(bytes)) {
    const midifile::MidiReadResult read =
        midifile::MidiToRecord(bytes, record::kMaxRecordLines, track);
    if (!read.ok()) return Fail(tools::PathText(in) + ": " + read.error);
    if (!read.ours) {
      // Track numbers start at 1 and the vector at 0: track 3 is tracks[2].
      const midifile::TrackSummary& t = read.tracks[static_cast<std::size_t>(read.track - 1)];
      std::string told = "MelodanConvert: トラック ";
      told += std::to_string(t.number);
      if (!t.name.empty()) told += "「" + t.name + "」";
      told += "（ch ";
      told += Channels(t.channels);
      told += "、";
      told += std::to_string(t.notes);
      told += " 音）を記録にしました\n";
      tools::Say(stderr, told);
    }
    // What could not be recorded is only reported; the conversion goes on and can still end with
    // 0.
    for (const std::string& item : read.dropped) {
      tools::Say(stderr, "MelodanConvert: 記録に入れなかったもの: " + item + "\n");
    }
    result = record::FileFromLines(read.lines);
  } else {
    const std::vector<std::string> lines = record::LinesFromFile(bytes);
    // The test for an empty list comes first because lines[0] needs at least one line.
    if (lines.empty() || !record::IsRecordFirstLine(lines[0])) {
      return Fail(tools::PathText(in) +
                  " は演奏記録でも MIDI ファイルでもありません（1 行目が yumekazeoto で始まって"
                  "いません）");
    }
    result = midifile::RecordToMidi(lines);
  }
  // Writing starts only when the whole result is in memory, so rejected input leaves OUT as it
  // was. IN is already closed by then, so both names may mean the same file.
  std::string why;
  if (!WriteReplacing(out, result, why)) return Fail(why);
  return 0;
}

int Run(const std::vector<fs::path>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "/?")) {
    tools::Say(stdout, kUsage);
    return 0;
  }
  // The options are recognised by the argument count too: "--list" alone falls through to the
  // usage text and status 2.
  if (args.size() == 2 && args[0] == "--list") return List(args[1]);
  if (args.size() == 4 && args[0] == "--track") {
    const std::string text = tools::PathText(args[1]);
    int track = 0;
    for (char c : text) {
      // The size is tested before the next digit is added, so track never passes 100000 * 10 + 9 =
      // 1000009 and cannot overflow an int. "12" goes 0, 1, 12; "1x" falls back to 0.
      if (c < '0' || c > '9' || track > 100000) {
        track = 0;
        break;
      }
      track = track * 10 + (c - '0');
    }
    // Catches a given 0, an empty argument and the rejected texts alike, since all of them leave
    // track at 0.
    if (track < 1) {
      tools::Say(stderr, "MelodanConvert: --track には 1 以上の番号を指定してください\n\n");
      tools::Say(stderr, kUsage);
      return 2;
    }
    return Convert(args[2], args[3], track);
  }
  if (args.size() != 2) {
    tools::Say(stderr, kUsage);
    return 2;
  }
  return Convert(args[0], args[1], 0);
}

}  // namespace

#ifdef _WIN32
// Wide arguments keep file names that the system's code page could not express.
int wmain(int argc, wchar_t** argv) { return Run(std::vector<fs::path>(argv + 1, argv + argc)); }
#else
int main(int argc, char** argv) { return Run(std::vector<fs::path>(argv + 1, argv + argc)); }
#endif
