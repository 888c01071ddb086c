// Record files: reading with the first-line check, writing, and the touch-up switch.

#include "keyboard/window/Unit1.h"
#include "keyboard/window/record_format.h"
#include "platform/core/exception.h"
#include "platform/core/services.h"
#include "platform/files/whole_file.h"
#include "platform/ui/application.h"

namespace melodan {

namespace {

std::string OpenError(const std::string& path) { return "ﾌｧｲﾙ " + path + " は開けません"; }

}  // namespace

void TForm1::Button9Click() {
  auto& windows = platform::Windows();
  if (memo1->Modified()) {
    const int answer = windows.ShowMessageBox(
        "演奏記録中の情報は失われます。\r\nファイル入力しますか？", platform::Application().Title,
        platform::mb::kYesNo | platform::mb::kIconWarning);
    if (answer != platform::mb::kIdYes) {
      Button15->SetEnabled(true);
      return;
    }
  }
  if (!OpenDialog1->Execute()) {
    Button15->SetEnabled(true);
    return;
  }
  memo1->Clear();
  std::string bytes;
  if (platform::fs::ReadAll(OpenDialog1->FileName, bytes).Failed()) {
    throw platform::Exception(OpenError(OpenDialog1->FileName));
  }
  std::vector<std::string> lines;
  if (bytes.size() <= kMaxRecordFileBytes) lines = record::LinesFromFile(bytes);
  if (bytes.size() > kMaxRecordFileBytes || lines.size() > kMaxRecordLines) {
    // Too big to stay responsive: refused like a file that is not a record, nothing half-read.
    windows.ShowMessageBox(
        "ファイル " + OpenDialog1->FileName + " は大きすぎるため読み込みません。\r\n(" +
            std::to_string(kMaxRecordLines) + " 行、32 MB まで)",
        platform::Application().Title, platform::mb::kOk | platform::mb::kIconError);
    lines = {""};
  }
  memo1->SetLines(std::move(lines));
  first_line_ck();
  if (!FirstLineOK) {
    LineCount = 0;
    memo1->Clear();
    LineCount = 1;
    memo1->Add(record::kMagic);
    memo1->SetModified(false);
    return;
  }
  LineCount = memo1->Count();
  memo1->SetModified(false);
  Button6->SetEnabled(true);
  TakeStart = LineCount;
  Button10->SetEnabled(true);
  Button15->SetEnabled(true);
}

void TForm1::first_line_ck() {
  FirstLineOK = true;
  if (record::IsRecordFirstLine(memo1->Line(0))) return;
  platform::Windows().ShowMessageBox(
      "テキスト・ファイルの１行目に\r\n  yumekazeoto  という文字列が無いです。\r\n"
      "  (演奏を記録したファイルではない様なので、読み込みません)",
      platform::Application().Title, platform::mb::kOk | platform::mb::kIconError);
  FirstLineOK = false;
}

bool TForm1::SaveRecordWithDialog() {
  if (!SaveDialog1->Execute()) return false;
  if (platform::fs::WriteAll(SaveDialog1->FileName, record::FileFromLines(memo1->Lines()))
          .Failed()) {
    throw platform::Exception("ﾌｧｲﾙ " + SaveDialog1->FileName + " を作成できません");
  }
  memo1->SetModified(false);
  return true;
}

void TForm1::Button10Click() { SaveRecordWithDialog(); }

void TForm1::Button14Click() {
  memo1->SetReadOnly(false);
  Button14->SetEnabled(false);
  Memo2->SetVisible(true);
}

}  // namespace melodan
