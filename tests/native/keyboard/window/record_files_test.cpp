// Record files: reading with the first-line check, writing and reading back, refusals, and
// recording onto a loaded record.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "keyboard/record/midi_file.h"
#include "keyboard/record/record_format.h"
#include "tests/native/keyboard/window/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Puts real files in the test's temporary folder and drives the window's file input button with a
// prepared dialog answer. A test therefore takes the same path as a user, and then looks at the
// view, the recorder's counts, the modified flag and the boxes shown.
class RecordFilesTest : public WindowTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + "/" + name;
    // Binary mode keeps CR, LF and Shift-JIS bytes as given. The stream is a temporary, closed at
    // the end of this statement, so the file is complete before the path is returned; a name used
    // again is overwritten.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void Open(const std::string& path) {
    // The answer must be in place before the click, because the dialog is asked for inside it.
    sim.windows.dialogAnswers = {path};
    Click(ui.fileInButton);
  }
};

// Eight lines, so the note-on is index 5. The note name is in Shift-JIS, as it is on disk. A hex
// escape takes in every hex digit after it, so take care when changing the character that follows
// one.
const char kOneNote[] =
    "yumekazeoto\r\nmididrv=0\r\nchannel=13\r\nvel____=100\r\ntimer2_=850\r\n"
    "noteon_=00060 . \x83\x68       \x83\x49\x83\x4e\x83\x5e=3\r\ntimer1_=400\r\nnoteoff=00060\r\n";

TEST_F(RecordFilesTest, AcceptedFileBecomesTheConfirmedRecord) {
  Open(Write("one.txt", kOneNote));
  // Line count and take start are both 8: everything read lies before the take, so nothing of it
  // is open to confirm or cancel.
  EXPECT_EQ(form->TakeRecorder().LineCount(), 8);
  EXPECT_EQ(form->TakeRecorder().TakeStart(), 8);
  EXPECT_FALSE(form->Document().Modified());
  // The view holds UTF-8, so this also checks the conversion from the Shift-JIS bytes in the file.
  EXPECT_EQ(ui.recordView->Line(5), "noteon_=00060 . ド       オクタ=3");
  // The pattern is both the mask and the expected value; change the two together.
  EXPECT_EQ(Masked(States(), "1000111100."), "1000111100.");
  ASSERT_EQ(sim.windows.shownDialogs.size(), 1u);
  EXPECT_EQ(sim.windows.shownDialogs[0].defaultExt, "txt");
  EXPECT_EQ(sim.windows.shownDialogs[0].filter,
            "テキスト・ファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*|MIDIファイル(*.mid)|*.mid");
  // Filter entries count from 1, so this is the *.txt pair.
  EXPECT_EQ(sim.windows.shownDialogs[0].filterIndex, 1);
  // Recording onto it: the take starts at index 8 and a check plays from there.
  Click(ui.recordButton);
  // The take's own setting lines follow the eight loaded ones, so the first of them lands at index
  // 8.
  EXPECT_EQ(ui.recordView->Line(8), "mididrv=0");
  EXPECT_EQ(form->TakeRecorder().TakeStart(), 8);
}

TEST_F(RecordFilesTest, RefusedFilesLeaveOnlyTheMagicWord) {
  // The contents are std::string because the binary case holds zero bytes; its length, 11, is
  // given since a plain literal would end at the first zero.
  const std::pair<const char*, std::string> refused[] = {
      {"empty", ""},
      {"first line empty", "\r\nyumekazeoto\r\n"},
      {"wrong case", "Yumekazeoto\r\n"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
  };
  for (const auto& [what, bytes] : refused) {
    SCOPED_TRACE(what);
    sim.windows.shownBoxes.clear();
    // Disabled by hand, so that the check at the end of the pass shows a refusal does not enable
    // it.
    ui.playButton->SetEnabled(false);
    Open(Write("refused.txt", bytes));
    ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
    EXPECT_EQ(sim.windows.shownBoxes[0].text,
              "テキスト・ファイルの１行目に\r\n  yumekazeoto  という文字列が無いです。\r\n"
              "  (演奏を記録したファイルではない様なので、読み込みません)");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"yumekazeoto"}));
    EXPECT_FALSE(form->Document().Modified());
    EXPECT_FALSE(ui.playButton->Enabled());
  }
}

TEST_F(RecordFilesTest, OddButReadableFilesAreReadAsText) {
  struct Case {
    const char* what;
    std::string bytes;
    int lines;
    std::string lastLine;
  };
  // Counts include the magic word, and a final line end adds no line: the LF case has three line
  // ends and three lines. In the last case each of the two bad bytes becomes one U+FFFD, which is
  // EF BF BD in UTF-8.
  const Case cases[] = {
      {"LF only", "yumekazeoto\nnoteon_=00060\nnoteoff=00060\n", 3, "noteoff=00060"},
      {"CR only", "yumekazeoto\rnoteon_=00060\r", 2, "noteon_=00060"},
      {"line of 100 000 bytes", "yumekazeoto\r\n" + std::string(100000, 'x'), 2,
       std::string(100000, 'x')},
      {"not Shift-JIS", "yumekazeoto\r\n\xFF\xFE", 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Write("odd.txt", c.bytes));
    EXPECT_EQ(ui.recordView->Count(), c.lines);
    EXPECT_EQ(ui.recordView->Line(c.lines - 1), c.lastLine);
    EXPECT_EQ(form->TakeRecorder().LineCount(), c.lines);
  }
}

// One box, the size box, and the record left as a refused file leaves it; the size is looked at
// before anything is read, so a file of 2 GB or more is refused at once.
TEST_F(RecordFilesTest, OversizedFilesAreRefusedWithOneBox) {
  std::string big = "yumekazeoto\r\n";
  // One byte over the limit. The first line is valid, so only the size can be the ground for
  // refusal.
  big.resize(melodan::record::kMaxRecordFileBytes + 1, 'x');
  const std::string huge = testing::TempDir() + "/huge.txt";
  std::ofstream(huge, std::ios::binary) << "yumekazeoto\r\n";
  // 2 << 30 is 2147483648, one more than a signed 32-bit integer holds; the 64-bit operand keeps
  // the shift itself from overflowing.
  std::filesystem::resize_file(huge, std::uint64_t{2} << 30);  // sparse: nothing is written
  // In the second case the magic word's line and a million empty ones make 1000001 lines, one too
  // many.
  const std::pair<const char*, std::string> cases[] = {
      {"over 32 MB", Write("big.txt", big)},
      {"over a million lines", Write("long.txt", "yumekazeoto\n" + std::string(1000000, '\n'))},
      {"2 GB", huge},
  };
  for (const auto& [what, path] : cases) {
    SCOPED_TRACE(what);
    sim.windows.shownBoxes.clear();
    // Gives the record a second line, so that finding only the magic word afterwards proves it was
    // reset.
    form->Document().Append("noteon_=00060");
    // A modified record would bring up the question about losing it first, and the count of one
    // box would fail.
    form->Document().SetModified(false);
    Open(path);
    ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
    EXPECT_NE(sim.windows.shownBoxes[0].text.find("大きすぎる"), std::string::npos);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"yumekazeoto"}));
    EXPECT_EQ(form->TakeRecorder().LineCount(), 1);
    EXPECT_FALSE(form->Document().Modified());
  }
  std::filesystem::remove(huge);
  // Exactly a million lines is still a record.
  sim.windows.shownBoxes.clear();
  // The first line and 999999 empty ones make exactly 1000000.
  Open(Write("limit.txt", "yumekazeoto\n" + std::string(999999, '\n')));
  EXPECT_TRUE(sim.windows.shownBoxes.empty());
  EXPECT_EQ(form->TakeRecorder().LineCount(), 1000000);
}

// A record named on the command line is read once the window runs, as file input reads it;
// a file that cannot be read gets the same boxes.
TEST_F(RecordFilesTest, DocumentFromTheCommandLineOpensAfterStartUp) {
  form->OpenDocument(Write("one.txt", kOneNote));
  EXPECT_EQ(form->TakeRecorder().LineCount(), 1);  // not yet: the loop has not run
  sim.windows.ProcessMessages();
  EXPECT_EQ(form->TakeRecorder().LineCount(), 8);
  EXPECT_EQ(form->TakeRecorder().TakeStart(), 8);
  EXPECT_FALSE(form->Document().Modified());
  EXPECT_TRUE(sim.windows.shownDialogs.empty());
  EXPECT_EQ(Masked(States(), "1000111100."), "1000111100.");

  const std::string missing = testing::TempDir() + "/no such record.txt";
  // Each path goes with the start of its box text; the comparison below is a prefix test, so the
  // rest of a longer message is not checked.
  const std::pair<std::string, std::string> refused[] = {
      {missing, "ﾌｧｲﾙ " + missing + " は開けません"},
      {Write("hello.txt", "hello\r\n"), "テキスト・ファイルの１行目に"},
  };
  for (const auto& [path, box] : refused) {
    sim.windows.shownBoxes.clear();
    form->OpenDocument(path);
    sim.windows.ProcessMessages();
    ASSERT_EQ(sim.windows.shownBoxes.size(), 1u) << path;
    EXPECT_EQ(sim.windows.shownBoxes[0].text.rfind(box, 0), 0u) << sim.windows.shownBoxes[0].text;
  }
}

TEST_F(RecordFilesTest, ModifiedRecordAsksAndNoKeepsIt) {
  form->Document().Append("noteon_=00060");
  sim.windows.boxAnswers = {platform::mb::kIdNo};
  Click(ui.fileInButton);
  EXPECT_EQ(ui.recordView->Count(), 2);
  // Answering No still enables loop play, just as cancelling the dialog does.
  EXPECT_TRUE(ui.loopPlayButton->Enabled());
  EXPECT_EQ(sim.windows.shownBoxes[0].text,
            "演奏記録中の情報は失われます。\r\nファイル入力しますか？");
}

TEST_F(RecordFilesTest, MissingFileReportsTheErrorAndLeavesTheViewEmpty) {
  const std::string path = testing::TempDir() + "/does-not-exist.txt";
  sim.windows.dialogAnswers = {path};
  ui.playButton->SetEnabled(false);
  // Scheduled on the virtual clock, so the click, and the error box it leads to, happen inside
  // Advance and not in a direct call from the test.
  sim.windows.After(0, [&] { ui.fileInButton->Click(); });
  sim.windows.Advance(1);
  ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
  EXPECT_EQ(sim.windows.shownBoxes[0].text, "ﾌｧｲﾙ " + path + " は開けません");
  // Unlike a refused file, which leaves the magic word in the view, a file that cannot be opened
  // leaves no line at all, while the recorder still counts one.
  EXPECT_EQ(ui.recordView->Count(), 0);
  EXPECT_EQ(form->TakeRecorder().LineCount(), 1);
  EXPECT_FALSE(ui.loopPlayButton->Enabled());
}

TEST_F(RecordFilesTest, UnwritableFileKeepsTheModifiedFlag) {
  form->Document().SetModified(true);
  const std::string path = testing::TempDir() + "/no-such-folder/x.txt";
  sim.windows.dialogAnswers = {path};
  // Nothing was recorded or loaded here, so the button is enabled by hand.
  ui.fileOutButton->SetEnabled(true);
  sim.windows.After(0, [&] { ui.fileOutButton->Click(); });
  sim.windows.Advance(1);
  ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
  EXPECT_EQ(sim.windows.shownBoxes[0].text, "ﾌｧｲﾙ " + path + " を作成できません");
  // The record has not been saved, so the flag must stay set for the next file input to ask before
  // dropping it.
  EXPECT_TRUE(form->Document().Modified());
}

TEST_F(RecordFilesTest, WrittenRecordReadsBackTheSame) {
  Open(Write("one.txt", kOneNote));
  form->Document().Append("channel=   5");
  const std::string out = testing::TempDir() + "/saved.txt";
  sim.windows.dialogAnswers = {out};
  Click(ui.fileOutButton);
  EXPECT_FALSE(form->Document().Modified());
  std::ifstream in(out, std::ios::binary);
  // The parentheses round the first iterator are needed: without them this line declares a
  // function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string(kOneNote) + "channel=   5\r\n");
  const auto before = Lines();
  Open(out);
  EXPECT_EQ(Lines(), before);
}

// A name ending in ".mid" is written as a MIDI file, and file input reads MIDI files by their
// content, whatever their name; the text paths stay as they are.
TEST_F(RecordFilesTest, RecordsGoToMidiFilesAndComeBack) {
  Open(Write("one.txt", kOneNote));
  const std::vector<std::string> record = Lines();
  // The ending is matched whatever its case, and ".midi" counts too.
  for (const char* name : {"take.mid", "TAKE.MID", "take.midi"}) {
    SCOPED_TRACE(name);
    const std::string out = testing::TempDir() + "/" + name;
    sim.windows.dialogAnswers = {out};
    // Set again in each pass, so that the cleared flag is the work of this write.
    form->Document().SetModified(true);
    Click(ui.fileOutButton);
    EXPECT_FALSE(form->Document().Modified());
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, melodan::midifile::RecordToMidi(record));
    EXPECT_EQ(bytes.rfind("MThd", 0), 0u);
    // Read back, also under a text file's name.
    const std::string renamed = Write("take-as.txt", bytes);
    for (const std::string& path : {out, renamed}) {
      Open(path);
      EXPECT_EQ(Lines(), record);
      EXPECT_EQ(form->TakeRecorder().LineCount(), 8);
      EXPECT_EQ(form->TakeRecorder().TakeStart(), 8);
      EXPECT_FALSE(form->Document().Modified());
    }
  }
}

// A file from elsewhere: the melody is taken, not the drums before it, and the note display
// says which track; our own files say nothing.
TEST_F(RecordFilesTest, AFileFromElsewhereTellsWhichTrackItTook) {
  // Each note is a note-on at delta 0 and, 0x60 ticks later, a note-on with velocity 0, which ends
  // it. The chunk length is written as three zero bytes and one size byte, so a body may have at
  // most 255 bytes; four notes take 4 * 8 + 4 = 36.
  auto track = [](int status, std::initializer_list<int> notes) {
    std::string body;
    for (int n : notes) {
      body += std::string{'\x00', static_cast<char>(status), static_cast<char>(n), '\x50'};
      body += std::string{'\x60', static_cast<char>(status), static_cast<char>(n), '\x00'};
    }
    body += std::string("\x00\xFF\x2F\x00", 4);
    const auto size = static_cast<char>(body.size());
    return std::string("MTrk\x00\x00\x00", 7) + size + body;
  };
  // Format 1, two tracks, 0x60 ticks to a quarter note. Status 0x99 is channel 10, the drums. That
  // track comes first and has more and higher notes than the melody, so neither order, count nor
  // pitch alone would lead to track 2.
  const std::string file = std::string("MThd\x00\x00\x00\x06\x00\x01\x00\x02\x00\x60", 14) +
                           track(0x99, {80, 82, 84, 86}) + track(0x90, {72, 74});
  Open(Write("song.mid", file));
  EXPECT_EQ(ui.noteDisplay->Caption(), "ﾄﾗｯｸ 2");
  std::vector<std::string> notes;
  for (const std::string& line : Lines()) {
    // "noteon_=" and five digits are 13 characters; the note name after them is cut off.
    if (line.rfind("noteon_=", 0) == 0) notes.push_back(line.substr(0, 13));
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"noteon_=00072", "noteon_=00074"}));
  Open(Write("one.txt", kOneNote));
  // The caption from the first file would otherwise still be there; emptied, it shows whether the
  // next read writes one.
  ui.noteDisplay->SetCaption("");
  Open(Write("ours.mid", melodan::midifile::RecordToMidi(Lines())));
  EXPECT_EQ(ui.noteDisplay->Caption(), "");
}

TEST_F(RecordFilesTest, ABrokenMidiFileGetsOneBoxAndLeavesTheMagicWord) {
  Open(Write("one.txt", kOneNote));
  std::string bytes = melodan::midifile::RecordToMidi(Lines());
  // The header stays whole, so the file is still recognised as MIDI, but its track chunk now
  // promises more bytes than follow.
  bytes.resize(bytes.size() - 10);  // the track chunk cut short
  sim.windows.shownBoxes.clear();
  Open(Write("broken.mid", bytes));
  ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
  // The box for a text file without the magic word does not contain "MIDI", so this tells the two
  // refusals apart.
  EXPECT_NE(sim.windows.shownBoxes[0].text.find("MIDI"), std::string::npos)
      << sim.windows.shownBoxes[0].text;
  EXPECT_EQ(Lines(), (std::vector<std::string>{"yumekazeoto"}));
  EXPECT_FALSE(form->Document().Modified());
}

TEST_F(RecordFilesTest, TouchUpMakesTheRecordEditableAndShowsHelp) {
  Click(ui.recordButton);
  Click(ui.touchUpButton);
  EXPECT_FALSE(ui.recordView->ReadOnly());
  EXPECT_TRUE(ui.helpPanel->Visible());
  EXPECT_FALSE(ui.touchUpButton->Enabled());
  // Deleting a line above the take shifts it against TakeStart: the check starts one late.
  auto lines = Lines();
  // Removes the magic word at index 0: "mididrv=0" moves from index 1 to 0, while the take start
  // stays 1 and now points at the channel line.
  lines.erase(lines.begin());
  ui.recordView->UserEdited(lines);
  EXPECT_TRUE(form->Document().Modified());
  EXPECT_EQ(form->TakeRecorder().TakeStart(), 1);
}

}  // namespace
