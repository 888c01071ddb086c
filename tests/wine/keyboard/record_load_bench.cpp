// Figure: reading and showing a 100 000-line record in the real keyboard window (real windows,
// real message loop), beside the reference cost of only reading and converting the same file.
// The file dialog is answered by the benchmark; everything else is the real platform.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "keyboard/record/record_format.h"
#include "keyboard/window/keyboard_window.h"
#include "platform/files/whole_file.h"
#include "platform/services.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"
#include "tests/shared/named_component.h"

namespace {

// The real window system, except that file dialogs and message boxes answer by themselves.
class AnsweringWindows final : public platform::WindowSystem {
 public:
  explicit AnsweringWindows(platform::WindowSystem& real) : real_(real) {}
  std::unique_ptr<platform::WindowPeer> CreatePeer(platform::TControl& c) override {
    return real_.CreatePeer(c);
  }
  bool PostWindowMessage(platform::WindowHandle w, std::uint32_t m, std::uintptr_t wp,
                         std::intptr_t lp) override {
    return real_.PostWindowMessage(w, m, wp, lp);
  }
  void ProcessMessages() override { real_.ProcessMessages(); }
  void HandleMessage() override { real_.HandleMessage(); }
  int ShowMessageBox(const std::string& text, const std::string&, unsigned) override {
    std::printf("box: %s\n", text.c_str());
    return platform::mb::kIdYes;
  }
  std::int64_t NowUs() override { return real_.NowUs(); }
  void WaitForMessage(std::int64_t until) override { real_.WaitForMessage(until); }
  bool ExecuteFileDialog(platform::FileDialogRequest& request) override {
    request.fileName = path;
    return true;
  }
  void SetCapture(platform::TWinControl& c) override { real_.SetCapture(c); }
  void ReleaseCapture() override { real_.ReleaseCapture(); }
  void StartWindowDrag(platform::TForm& f, int x, int y) override {
    real_.StartWindowDrag(f, x, y);
  }
  void ShellOpen(const std::string& d) override { real_.ShellOpen(d); }
  void PostQuit() override { real_.PostQuit(); }
  std::optional<platform::FolderBrowseResult> BrowseForFolder(
      const platform::FolderBrowseRequest& request) override {
    return real_.BrowseForFolder(request);
  }
  platform::TextExtent MeasureText(const platform::TFont& font, const std::string& text) override {
    return real_.MeasureText(font, text);
  }
  std::string path;

 private:
  platform::WindowSystem& real_;
};

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  platform::win32::InstallWin32Platform();
  platform::Services real = platform::InstalledServices();
  AnsweringWindows windows(*real.windows);
  platform::InstallServices({&windows, real.midiOut, real.globalMemory});

  // A record of `lines` lines, as the program writes them.
  std::vector<std::string> record = {"yumekazeoto", "mididrv=0", "channel=13", "vel____=100"};
  while (static_cast<int>(record.size()) < lines) {
    record.push_back("timer2_=850");
    record.push_back(melodan::record::NoteOnLine(60 + static_cast<int>(record.size()) % 12));
    record.push_back("timer1_=400");
    record.push_back(melodan::record::NoteOffLine(60 + static_cast<int>(record.size()) % 12));
  }
  record.resize(static_cast<std::size_t>(lines));
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  windows.path = std::string(temp) + "melodan_bench_record.txt";
  (void)platform::fs::WriteAll(windows.path, melodan::record::FileFromLines(record));

  // Reference: reading and converting the file, no window.
  auto t0 = std::chrono::steady_clock::now();
  std::string bytes;
  (void)platform::fs::ReadAll(windows.path, bytes);
  const auto parsed = melodan::record::LinesFromFile(bytes);
  const double reference = Ms(std::chrono::steady_clock::now() - t0);

  auto form = std::make_unique<melodan::KeyboardWindow>(nullptr);
  form->Show();
  form->RecordClick();  // record layout: the record view is in sight
  form->CancelClick();
  form->RecordClick();
  platform::Application().ProcessMessages();
  form->Document().SetModified(false);

  t0 = std::chrono::steady_clock::now();
  form->FileInClick();
  UpdateWindow(reinterpret_cast<HWND>(form->Handle()));
  platform::Application().ProcessMessages();
  const double load = Ms(std::chrono::steady_clock::now() - t0);

  // The window stays usable: one more message round trip after the load.
  t0 = std::chrono::steady_clock::now();
  SendMessageW(reinterpret_cast<HWND>(form->Handle()), WM_NULL, 0, 0);
  platform::Application().ProcessMessages();
  const double after = Ms(std::chrono::steady_clock::now() - t0);

  std::printf("lines in the view: %d (file %zu bytes, parsed %zu)\n",
              testing_support::Named<platform::TMemo>(*form, "recordView")->Count(), bytes.size(),
              parsed.size());
  std::printf("read+convert only (reference): %.1f ms\n", reference);
  std::printf("read and show in the window:   %.1f ms (%.1fx the reference)\n", load,
              load / reference);
  std::printf("a message round trip afterwards: %.2f ms\n", after);
  DeleteFileA(windows.path.c_str());
  return 0;
}
