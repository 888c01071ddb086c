// Recording a take: three setting lines, then a pause and a note-on line per press and a length
// and a note-off line per release, timed in 50 ms ticks by two timers.

#include "keyboard/record/record_format.h"
#include "keyboard/window/Unit1.h"

namespace melodan {

namespace {
constexpr int kMaxTicks = 1200;  // 60 s: longer pauses and notes are written as 60050 ms
}  // namespace

void TForm1::AppendLine(const std::string& line) { memo1->Add(line); }

void TForm1::Button5Click() {
  SetColor(colors::kGrey);
  const bool wasModified = memo1->Modified();
  SavedHeight = ClientHeight();
  SetClientHeight(280);
  TrackBar2->SetVisible(false);
  gMpOutPortCombo1->SetBounds(gMpOutPortCombo1->Left(), gMpOutPortCombo1->Top(), 0, 0);
  UpDown1->SetVisible(false);
  UpDown2->SetVisible(false);
  Recording = true;
  TakeStart = LineCount;
  LineCount += 3;
  AppendLine(record::SettingLine(record::kDevice, gMpOutPortCombo1->DevN()));
  AppendLine(record::kChannel + Button3->Caption());
  AppendLine(record::kVelocity + Button2->Caption());
  GapTicks = 0;
  Timer2->SetInterval(50);
  Button5->SetEnabled(false);
  Button11->SetEnabled(true);
  Button6->SetEnabled(true);
  if (!wasModified) memo1->SetModified(false);
  Button9->SetEnabled(false);
  Button15->SetEnabled(false);
  Button16->SetEnabled(false);
}

void TForm1::Timer1Timer() {
  if (NoteTicks < kMaxTicks) NoteTicks += 1;
}

void TForm1::Timer2Timer() {
  if (GapTicks < kMaxTicks) GapTicks += 1;
}

void TForm1::RecordSetting(const char* key, const std::string& value) {
  // A run of changes leaves one line with the final value.
  const int last = LineCount - 1;
  if (!record::HasKey(memo1->Line(last), key)) {
    LineCount += 1;
  } else {
    memo1->Delete(last);
  }
  AppendLine(key + value);
}

}  // namespace melodan
