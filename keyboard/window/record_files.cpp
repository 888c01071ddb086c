// Record files: reading with the first-line check, writing, and the touch-up switch.

#include <cctype>

#include "keyboard/record/midi_file.h"
#include "keyboard/record/record_format.h"
#include "keyboard/window/keyboard_window.h"
#include "platform/core/error.h"
#include "platform/core/exception.h"
#include "platform/files/whole_file.h"
#include "platform/ui/application.h"
#include "platform/ui/window_system.h"

namespace melodan {

namespace {

std::string OpenError(const std::string& path) { return "ﾌｧｲﾙ " + path + " は開けません"; }

// A name ending in ".mid" (or ".midi"), in any case, is written as a Standard MIDI File.
bool IsMidiFileName(const std::string& path) {
  const std::size_t dot = path.find_last_of(".\\/");
  if (dot == std::string::npos || path[dot] != '.') return false;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "mid" || extension == "midi";
}

// Too big to stay responsive: refused with this one box, from the file's size or its line count
// before anything is converted.
std::string TooBigMessage(const std::string& path) {
  return "ファイル " + path + " は大きすぎるため読み込みません。\r\n(" +
         std::to_string(record::kMaxRecordLines) + " 行、32 MB まで)";
}

}  // namespace

namespace {
constexpr std::uint32_t kOpenDocumentMessage = platform::kWmUser + 1;
}  // namespace

void KeyboardWindow::OpenDocument(const std::string& path) {
  documentToOpen_ = path;
  platform::Windows().PostWindowMessage(Handle(), kOpenDocumentMessage, 0, 0);
}

void KeyboardWindow::WndProc(platform::Message& message) {
  if (message.msg != kOpenDocumentMessage) {
    TForm::WndProc(message);
    return;
  }
  const std::string path = std::move(documentToOpen_);
  documentToOpen_.clear();
  // The record at start is the magic line alone: nothing to lose, so no question is asked.
  try {
    LoadRecordFile(path);
  } catch (const std::exception& error) {
    platform::Application().ShowException(error);
  }
}

void KeyboardWindow::FileInClick() {
  if (document_.Modified()) {
    const int answer = platform::Windows().ShowMessageBox(
        "演奏記録中の情報は失われます。\r\nファイル入力しますか？", platform::Application().Title,
        platform::mb::kYesNo | platform::mb::kIconWarning);
    if (answer != platform::mb::kIdYes) {
      session_->RecordNotRead();
      return;
    }
  }
  if (!openDialog->Execute()) {
    session_->RecordNotRead();
    return;
  }
  LoadRecordFile(openDialog->FileName);
}

void KeyboardWindow::LoadRecordFile(const std::string& path) {
  document_.Replace({});
  std::string bytes;
  const platform::Error read = platform::fs::ReadAll(path, bytes, record::kMaxRecordFileBytes);
  if (read == platform::error::kFileTooLarge) {
    RefuseRecordFile(TooBigMessage(path));
    return;
  }
  if (read.Failed()) throw platform::Exception(OpenError(path));
  if (midifile::LooksLikeMidiFile(bytes)) {
    midifile::MidiReadResult midi = midifile::MidiToRecord(bytes, record::kMaxRecordLines);
    if (!midi.ok()) {
      RefuseRecordFile("ファイル " + path + "\r\n" + midi.error);
      return;
    }
    document_.Replace(std::move(midi.lines));
    // Which track of a file from elsewhere became the record, in the note display until the
    // next note.
    if (!midi.ours) noteDisplay->SetCaption("ﾄﾗｯｸ " + std::to_string(midi.track));
  } else if (record::CountFileLines(bytes) > record::kMaxRecordLines) {
    RefuseRecordFile(TooBigMessage(path));
    return;
  } else {
    document_.Replace(record::LinesFromFile(bytes));
  }
  if (!CheckFirstLine()) {
    ResetToMagicLine();
    return;
  }
  recorder_.Loaded();
  document_.SetModified(false);
  session_->RecordRead();
}

// A file that is not taken leaves the record as a refused file does: the magic line alone.
void KeyboardWindow::RefuseRecordFile(const std::string& message) {
  platform::Windows().ShowMessageBox(message, platform::Application().Title,
                                     platform::mb::kOk | platform::mb::kIconError);
  ResetToMagicLine();
}

void KeyboardWindow::ResetToMagicLine() {
  document_.Replace({record::kMagic});
  recorder_.SetLineCount(1);
  document_.SetModified(false);
}

bool KeyboardWindow::CheckFirstLine() {
  if (record::IsRecordFirstLine(document_.Line(0))) return true;
  platform::Windows().ShowMessageBox(
      "テキスト・ファイルの１行目に\r\n  yumekazeoto  という文字列が無いです。\r\n"
      "  (演奏を記録したファイルではない様なので、読み込みません)",
      platform::Application().Title, platform::mb::kOk | platform::mb::kIconError);
  return false;
}

bool KeyboardWindow::SaveRecordWithDialog() {
  if (!saveDialog->Execute()) return false;
  const std::string& path = saveDialog->FileName;
  const std::string bytes = IsMidiFileName(path) ? midifile::RecordToMidi(document_.Lines())
                                                 : record::FileFromLines(document_.Lines());
  if (platform::fs::WriteAll(path, bytes).Failed()) {
    throw platform::Exception("ﾌｧｲﾙ " + saveDialog->FileName + " を作成できません");
  }
  document_.SetModified(false);
  return true;
}

void KeyboardWindow::FileOutClick() { SaveRecordWithDialog(); }

void KeyboardWindow::TouchUpClick() {
  recordView->SetReadOnly(false);
  touchUpButton->SetEnabled(false);
  helpPanel->SetVisible(true);
}

}  // namespace melodan
