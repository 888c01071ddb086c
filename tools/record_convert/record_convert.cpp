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

constexpr char kUsage[] =
    "使い方: MelodanConvert 入力 出力\n"
    "\n"
    "Melodan の演奏記録（Shift-JIS のテキスト、1 行目 yumekazeoto）を標準 MIDI ファイル\n"
    "（.mid）に、または標準 MIDI ファイルを演奏記録に変換します。どちらへ変換するかは\n"
    "入力の中身で決まります（MThd で始まれば MIDI ファイル）。\n"
    "\n"
    "  演奏記録 → MIDI: 形式 0、1 ティック = 1 ミリ秒。Melodan の再生と同じく一度に一音が\n"
    "                   鳴り、MIDI にできない行はテキスト・イベントとして残るので、\n"
    "                   読み戻すと同じ行になります。\n"
    "  MIDI → 演奏記録: 音符のある最初のトラックを、鍵盤で弾いたように一音ずつ記録します。\n"
    "                   コントロールチェンジなど記録にできないものは標準エラーに一覧します。\n"
    "                   演奏記録は 1000000 行までです。\n"
    "\n"
    "出力は一時ファイルに書いてから置き換えるので、途中までのファイルは残りません。\n"
    "終了コード: 0 成功、1 変換できない入力か書き込みの失敗、2 使い方の誤り。\n";

int Fail(const std::string& message) {
  tools::Say(stderr, "MelodanConvert: " + message + "\n");
  return 1;
}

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
    file.close();
    if (!file) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      why = "一時ファイル " + tools::PathText(temp) + " に書き込めません";
      return false;
    }
  }
  std::error_code error;
  fs::rename(temp, out, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    why = tools::PathText(out) + " を置き換えられません（" + error.message() + "）";
    return false;
  }
  return true;
}

int Convert(const fs::path& in, const fs::path& out) {
  std::string bytes;
  if (!ReadWhole(in, bytes)) return Fail(tools::PathText(in) + " を読めません");
  std::string result;
  if (midifile::LooksLikeMidiFile(bytes)) {
    const midifile::MidiReadResult read = midifile::MidiToRecord(bytes, record::kMaxRecordLines);
    if (!read.ok()) return Fail(tools::PathText(in) + ": " + read.error);
    for (const std::string& item : read.dropped) {
      tools::Say(stderr, "MelodanConvert: 記録に入れなかったもの: " + item + "\n");
    }
    result = record::FileFromLines(read.lines);
  } else {
    const std::vector<std::string> lines = record::LinesFromFile(bytes);
    if (lines.empty() || !record::IsRecordFirstLine(lines[0])) {
      return Fail(tools::PathText(in) +
                  " は演奏記録でも MIDI ファイルでもありません（1 行目が yumekazeoto で始まって"
                  "いません）");
    }
    result = midifile::RecordToMidi(lines);
  }
  std::string why;
  if (!WriteReplacing(out, result, why)) return Fail(why);
  return 0;
}

int Run(const std::vector<fs::path>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "/?")) {
    tools::Say(stdout, kUsage);
    return 0;
  }
  if (args.size() != 2) {
    tools::Say(stderr, kUsage);
    return 2;
  }
  return Convert(args[0], args[1]);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Run(std::vector<fs::path>(argv + 1, argv + argc)); }
#else
int main(int argc, char** argv) { return Run(std::vector<fs::path>(argv + 1, argv + argc)); }
#endif
