// Checks the MIDI capture winmm.dll from the outside, the way a program using the platform's MIDI
// library meets it. run_selftest.sh starts it under Wine with the dll beside it and the override
// active, once per configuration; argv[1] names the configuration the environment was set up for.

#include <windows.h>
// <windows.h> must come first.
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

void Check(bool ok, const char* what, int line) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED line %d: %s\n", line, what);
  }
}

void CheckEq(unsigned long long actual, unsigned long long expected, const char* what, int line) {
  Check(actual == expected, what, line);
  if (actual != expected) std::printf("  got %llu, expected %llu\n", actual, expected);
}

void CheckEq(const std::wstring& actual, const std::wstring& expected, const char* what, int line) {
  Check(actual == expected, what, line);
  if (actual != expected) {
    std::printf("  got '%ls', expected '%ls'\n", actual.c_str(), expected.c_str());
  }
}

void CheckEq(const std::string& actual, const std::string& expected, const char* what, int line) {
  Check(actual == expected, what, line);
  if (actual != expected) {
    std::printf("  got '%s', expected '%s'\n", actual.c_str(), expected.c_str());
  }
}

#define CHECK(cond) Check((cond), #cond, __LINE__)
#define CHECK_EQ(actual, expected) CheckEq((actual), (expected), #actual " == " #expected, __LINE__)

// ---- the callback window ----

struct Notice {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

std::vector<Notice> notices;  // MM_MOM_* messages dispatched to the window, oldest first
HWND window = nullptr;

LRESULT CALLBACK CallbackProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == MM_MOM_OPEN || message == MM_MOM_CLOSE || message == MM_MOM_DONE) {
    notices.push_back({message, wparam, lparam});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool CreateCallbackWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CallbackProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MidicapSelftest";
  if (RegisterClassW(&wc) == 0) return false;
  // Top-level and never shown, like the hidden windows programs hand to midiOutOpen.
  window = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                           nullptr, wc.hInstance, nullptr);
  return window != nullptr;
}

void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
  }
}

// Pumps until the next notice arrives and takes it; false on timeout.
bool NextNotice(Notice* notice, DWORD timeout = 2000) {
  const DWORD start = GetTickCount();
  while (notices.empty() && GetTickCount() - start < timeout) PumpFor(10);
  if (notices.empty()) return false;
  *notice = notices.front();
  notices.erase(notices.begin());
  return true;
}

// Notices must come only through the message queue: anything the window saw before the caller
// pumped was sent synchronously from inside the call.
#define CHECK_NO_NOTICE_YET() CHECK(notices.empty())

void CheckNotice(UINT message, HMIDIOUT handle, LPARAM lparam, const char* what, int line) {
  Notice n{};
  const bool arrived = NextNotice(&n);
  const bool ok = arrived && n.message == message && n.wparam == reinterpret_cast<WPARAM>(handle) &&
                  n.lparam == lparam;
  Check(ok, what, line);
  if (!arrived) std::printf("  nothing arrived\n");
  if (arrived && !ok) {
    std::printf("  got message 0x%x wParam %p lParam %p\n", n.message,
                reinterpret_cast<void*>(n.wparam), reinterpret_cast<void*>(n.lparam));
  }
}

#define CHECK_NOTICE(message, handle, lparam) \
  CheckNotice((message), (handle), (lparam), "notice " #message " for " #handle, __LINE__)

// ---- helpers ----

std::wstring NameW(UINT_PTR id, MMRESULT* result = nullptr) {
  MIDIOUTCAPSW caps{};
  const MMRESULT r = midiOutGetDevCapsW(id, &caps, sizeof caps);
  if (result != nullptr) *result = r;
  return r == MMSYSERR_NOERROR ? std::wstring(caps.szPname)
                               : L"<error " + std::to_wstring(r) + L">";
}

std::string NameA(UINT_PTR id) {
  MIDIOUTCAPSA caps{};
  const MMRESULT r = midiOutGetDevCapsA(id, &caps, sizeof caps);
  return r == MMSYSERR_NOERROR ? std::string(caps.szPname) : "<error " + std::to_string(r) + ">";
}

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
  return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

// The log path is the one the dll was given, so it is resolved the same way: a Unix path goes
// through Wine's own conversion when that exists.
std::wstring LogPath() {
  std::wstring path = Environment(L"MIDICAP_LOG");
  if (path.empty() || path[0] != L'/') return path;
  using ToDos = WCHAR*(CDECL*)(LPCSTR);
  const auto to_dos = reinterpret_cast<ToDos>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (to_dos == nullptr) return path;
  char unix_path[1024];
  WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, unix_path, sizeof unix_path, nullptr, nullptr);
  WCHAR* dos = to_dos(unix_path);
  if (dos == nullptr) return path;
  path = dos;
  HeapFree(GetProcessHeap(), 0, dos);
  return path;
}

// The log lines so far, each without its time stamp; stamps that are malformed or run backwards
// are reported as failures here.
std::vector<std::string> ReadLog() {
  std::vector<std::string> lines;
  if (LogPath().empty()) std::printf("  MIDICAP_LOG is not set, so there is no log to read\n");
  const HANDLE file =
      CreateFileW(LogPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  CHECK(file != INVALID_HANDLE_VALUE);
  if (file == INVALID_HANDLE_VALUE) return lines;
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  CHECK(!text.empty() && text.back() == '\n');

  double previous = -1;
  bool stamps_ok = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    unsigned long long whole = 0;
    unsigned fraction = 0;
    int consumed = 0;
    const bool parsed =
        std::sscanf(line.c_str(), "%llu.%3u %n", &whole, &fraction, &consumed) == 2 &&
        consumed > 0 && line.find('.') + 4 == static_cast<std::size_t>(consumed) - 1;
    const double stamp = static_cast<double>(whole) + fraction / 1000.0;
    if (!parsed || stamp < previous) {
      stamps_ok = false;
      std::printf("  bad log line: '%s'\n", line.c_str());
    }
    previous = stamp;
    lines.push_back(parsed ? line.substr(consumed) : line);
  }
  CHECK(stamps_ok);
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines) {
    if (line == wanted) return true;
  }
  return false;
}

// True when the `wanted` lines appear in this order, other lines possibly between them.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  std::size_t next = 0;
  for (const std::string& line : lines) {
    if (next < wanted.size() && line == wanted[next]) ++next;
  }
  if (next < wanted.size()) {
    std::printf("  missing from the log, in order: '%s'\n", wanted[next].c_str());
  }
  return next == wanted.size();
}

struct SysEx {
  unsigned char data[6] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};  // General MIDI system on
  MIDIHDR header{};
  SysEx() {
    header.lpData = reinterpret_cast<LPSTR>(data);
    header.dwBufferLength = sizeof data;
  }
};

HMIDIOUT Open(UINT id, MMRESULT expected = MMSYSERR_NOERROR) {
  HMIDIOUT handle = reinterpret_cast<HMIDIOUT>(0x1234);
  const MMRESULT r =
      midiOutOpen(&handle, id, reinterpret_cast<DWORD_PTR>(window), 0, CALLBACK_WINDOW);
  CHECK_EQ(r, expected);
  if (r == MMSYSERR_NOERROR) {
    CHECK(handle != nullptr);
  } else {
    // A refused open must not hand out anything that looks like a handle.
    CHECK(handle == nullptr);
  }
  return handle;
}

void Close(HMIDIOUT handle) {
  CHECK_EQ(midiOutClose(handle), MMSYSERR_NOERROR);
  CHECK_NOTICE(MM_MOM_CLOSE, handle, 0);
}

// ---- checks shared by several configurations ----

// Without the override Wine's own winmm answers, and every later check would be meaningless. Its
// file name proves nothing: Wine reports its builtin under the path of the dll it passed over. The
// capture dll has no waveform audio, so that is what tells the two apart.
bool CheckOurDllLoaded() {
  const HMODULE loaded = GetModuleHandleW(L"winmm.dll");
  const bool ours = loaded != nullptr && GetProcAddress(loaded, "midiOutOpen") != nullptr &&
                    GetProcAddress(loaded, "waveOutOpen") == nullptr;
  CHECK(ours);
  if (!ours) {
    std::printf(
        "  the winmm.dll in use is not the capture dll; is WINEDLLOVERRIDES=winmm=n,b set "
        "and winmm.dll beside the program?\n");
  }
  return ours;
}

void CheckDefaultDeviceList() {
  CHECK_EQ(midiOutGetNumDevs(), 2u);
  // The mapper answers to its 16-bit id as well as to MIDI_MAPPER.
  CHECK_EQ(NameW(0xFFFF), L"Capture Mapper");
  CHECK_EQ(NameW(MIDI_MAPPER), L"Capture Mapper");
  CHECK_EQ(NameW(0), L"Capture A");
  CHECK_EQ(NameW(1), L"Capture B");
  CHECK_EQ(NameA(1), "Capture B");
  MMRESULT r = 0;
  NameW(2, &r);
  CHECK_EQ(r, MMSYSERR_BADDEVICEID);
  NameW(0xFFFE, &r);
  CHECK_EQ(r, MMSYSERR_BADDEVICEID);
  CHECK_EQ(midiOutGetDevCapsW(0, nullptr, sizeof(MIDIOUTCAPSW)), MMSYSERR_INVALPARAM);

  // A caller's smaller struct must be filled only as far as it says.
  unsigned char buffer[sizeof(MIDIOUTCAPSW) + 8];
  std::memset(buffer, 0xAB, sizeof buffer);
  CHECK_EQ(midiOutGetDevCapsW(0, reinterpret_cast<MIDIOUTCAPSW*>(buffer), 8), MMSYSERR_NOERROR);
  bool untouched = true;
  for (std::size_t i = 8; i < sizeof buffer; ++i) untouched = untouched && buffer[i] == 0xAB;
  CHECK(untouched);
}

// The whole life of a port as a program drives it: open, play, SysEx, reset, close, with every
// completion reported through the window's message queue.
void CheckSession() {
  const HMIDIOUT handle = Open(0);
  CHECK_NO_NOTICE_YET();
  CHECK_NOTICE(MM_MOM_OPEN, handle, 0);

  CHECK_EQ(midiOutShortMsg(handle, 0x00643C90), MMSYSERR_NOERROR);

  SysEx sysex;
  CHECK_EQ(midiOutPrepareHeader(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  CHECK((sysex.header.dwFlags & MHDR_PREPARED) != 0);
  CHECK_EQ(midiOutLongMsg(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  CHECK_NO_NOTICE_YET();
  CHECK_NOTICE(MM_MOM_DONE, handle, reinterpret_cast<LPARAM>(&sysex.header));
  CHECK_EQ(sysex.header.dwFlags & (MHDR_DONE | MHDR_INQUEUE | MHDR_PREPARED),
           static_cast<DWORD>(MHDR_DONE | MHDR_PREPARED));
  CHECK_EQ(midiOutUnprepareHeader(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  CHECK((sysex.header.dwFlags & MHDR_PREPARED) == 0);

  CHECK_EQ(midiOutReset(handle), MMSYSERR_NOERROR);
  CHECK_EQ(midiOutClose(handle), MMSYSERR_NOERROR);
  CHECK_NO_NOTICE_YET();
  CHECK_NOTICE(MM_MOM_CLOSE, handle, 0);

  // Once closed the handle is dead for every call, including a second close.
  CHECK_EQ(midiOutShortMsg(handle, 0x00643C80), MMSYSERR_INVALHANDLE);
  CHECK_EQ(midiOutReset(handle), MMSYSERR_INVALHANDLE);
  CHECK_EQ(midiOutClose(handle), MMSYSERR_INVALHANDLE);
}

void CheckMisuse() {
  // Values that were never handles, including the address of real memory, are refused without
  // being followed.
  int not_a_port = 0;
  CHECK_EQ(midiOutShortMsg(reinterpret_cast<HMIDIOUT>(&not_a_port), 0x90), MMSYSERR_INVALHANDLE);
  CHECK_EQ(midiOutShortMsg(nullptr, 0x90), MMSYSERR_INVALHANDLE);
  CHECK_EQ(midiOutClose(reinterpret_cast<HMIDIOUT>(0x10)), MMSYSERR_INVALHANDLE);

  Open(2, MMSYSERR_BADDEVICEID);
  Open(0xFFFE, MMSYSERR_BADDEVICEID);
  HMIDIOUT handle = reinterpret_cast<HMIDIOUT>(0x1234);
  CHECK_EQ(midiOutOpen(&handle, 0, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALFLAG);
  CHECK(handle == nullptr);
  CHECK_EQ(midiOutOpen(&handle, 0, reinterpret_cast<DWORD_PTR>(&not_a_port), 0, CALLBACK_WINDOW),
           MMSYSERR_INVALPARAM);
  CHECK_EQ(midiOutOpen(nullptr, 0, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);

  handle = Open(1);
  CHECK_NOTICE(MM_MOM_OPEN, handle, 0);
  SysEx sysex;
  CHECK_EQ(midiOutLongMsg(handle, &sysex.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
  CHECK_EQ(midiOutPrepareHeader(handle, &sysex.header, sizeof(MIDIHDR) - 1), MMSYSERR_INVALPARAM);
  CHECK_EQ(midiOutPrepareHeader(handle, nullptr, sizeof(MIDIHDR)), MMSYSERR_INVALPARAM);
  sysex.header.lpData = nullptr;
  CHECK_EQ(midiOutPrepareHeader(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_INVALPARAM);
  CHECK((sysex.header.dwFlags & MHDR_PREPARED) == 0);
  Close(handle);
  PumpFor(20);
  CHECK(notices.empty());  // refused calls notify nobody
}

// Without exclusive use every open gets a port of its own, and the mapper is a device like any.
void CheckSharedOpens() {
  const HMIDIOUT first = Open(0);
  const HMIDIOUT second = Open(0);
  const HMIDIOUT mapper = Open(0xFFFF);
  const HMIDIOUT mapper_again = Open(MIDI_MAPPER);
  CHECK(first != second && mapper != mapper_again);
  CHECK_NOTICE(MM_MOM_OPEN, first, 0);
  CHECK_NOTICE(MM_MOM_OPEN, second, 0);
  CHECK_NOTICE(MM_MOM_OPEN, mapper, 0);
  CHECK_NOTICE(MM_MOM_OPEN, mapper_again, 0);
  // An open handle may stand in for its device's id.
  CHECK_EQ(NameW(reinterpret_cast<UINT_PTR>(mapper)), L"Capture Mapper");
  Close(first);
  CHECK_EQ(midiOutShortMsg(second, 0x90), MMSYSERR_NOERROR);
  Close(second);
  Close(mapper);
  Close(mapper_again);
}

void CheckErrorTexts() {
  char narrow[MAXERRORLENGTH] = "";
  wchar_t wide[MAXERRORLENGTH] = L"";
  CHECK_EQ(midiOutGetErrorTextA(MMSYSERR_ALLOCATED, narrow, MAXERRORLENGTH), MMSYSERR_NOERROR);
  CHECK_EQ(midiOutGetErrorTextW(MMSYSERR_ALLOCATED, wide, MAXERRORLENGTH), MMSYSERR_NOERROR);
  CHECK(std::strlen(narrow) > 0);
  CHECK_EQ(std::wstring(narrow, narrow + std::strlen(narrow)), std::wstring(wide));
  // A short buffer gets a cut but terminated text.
  std::memset(narrow, 'x', sizeof narrow);
  CHECK_EQ(midiOutGetErrorTextA(MIDIERR_STILLPLAYING, narrow, 5), MMSYSERR_NOERROR);
  CHECK_EQ(std::strlen(narrow), 4u);
  CHECK_EQ(midiOutGetErrorTextA(1000, narrow, MAXERRORLENGTH), MMSYSERR_BADERRNUM);
  CHECK_EQ(midiOutGetErrorTextW(MMSYSERR_ERROR, nullptr, MAXERRORLENGTH), MMSYSERR_INVALPARAM);
}

void CheckTimer() {
  TIMECAPS caps{};
  CHECK_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  CHECK_EQ(caps.wPeriodMin, 1u);
  CHECK(caps.wPeriodMax >= 1000);
  CHECK_EQ(timeGetDevCaps(&caps, sizeof caps - 1), TIMERR_NOCANDO);
  CHECK_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
  CHECK_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  CHECK_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  CHECK_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  CHECK_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  // An end with no begin left to match is a caller's bug and must be visible.
  CHECK_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
  CHECK_EQ(timeEndPeriod(5), TIMERR_NOCANDO);

  // Same epoch as the tick count, which message times use too.
  const LONG apart = static_cast<LONG>(timeGetTime() - GetTickCount());
  CHECK(apart >= -20 && apart <= 20);

  // Milliseconds at the rate of the performance counter: each reading is bracketed by two counter
  // readings, so preemption widens the bounds instead of failing the check.
  LARGE_INTEGER frequency;
  LARGE_INTEGER a0;
  LARGE_INTEGER a1;
  LARGE_INTEGER b0;
  LARGE_INTEGER b1;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&a0);
  const DWORD start = timeGetTime();
  QueryPerformanceCounter(&a1);
  Sleep(250);
  QueryPerformanceCounter(&b0);
  const DWORD end = timeGetTime();
  QueryPerformanceCounter(&b1);
  const auto ms = [&](LONGLONG ticks) {
    return static_cast<double>(ticks) * 1000 / frequency.QuadPart;
  };
  const double elapsed = end - start;
  const double shortest = ms(b0.QuadPart - a1.QuadPart);
  const double longest = ms(b1.QuadPart - a0.QuadPart);
  CHECK(shortest >= 240 && elapsed >= shortest - 1 && elapsed <= longest + 1);
  if (!(elapsed >= shortest - 1 && elapsed <= longest + 1)) {
    std::printf("  timeGetTime advanced %.0f ms while the counter advanced %.3f..%.3f ms\n",
                elapsed, shortest, longest);
  }
  // Consecutive readings never go backwards.
  bool monotonic = true;
  DWORD last = timeGetTime();
  for (int i = 0; i < 100000; ++i) {
    const DWORD now = timeGetTime();
    monotonic = monotonic && static_cast<LONG>(now - last) >= 0;
    last = now;
  }
  CHECK(monotonic);
}

// ---- configurations ----

void RunDefault() {
  CheckDefaultDeviceList();
  CheckSession();
  CheckMisuse();
  CheckSharedOpens();
  CheckErrorTexts();
  CheckTimer();

  // Read while the dll is still loaded: every line must already be in the file.
  const std::vector<std::string> log = ReadLog();
  CHECK(!log.empty() && log[0] == "start pid=" + std::to_string(GetCurrentProcessId()));
  CHECK(InOrder(
      log, {"open dev=0 handle=1 callback=window flags=0x10000", "short handle=1 msg=0x00643c90",
            "prepare handle=1 len=6", "long handle=1 len=6 data=f07e7f0901f7",
            "unprepare handle=1 len=6", "reset handle=1", "close handle=1", "error short result=5",
            "error reset result=5", "error close result=5"}));
  CHECK(InOrder(log, {"error open result=2", "error open result=2", "error open result=10",
                      "error open result=11", "error open result=11", "error long result=64",
                      "error prepare result=11"}));
  // Both spellings of the mapper are logged as the mapper.
  CHECK(InOrder(log, {"open dev=-1 handle=5 callback=window flags=0x10000",
                      "open dev=-1 handle=6 callback=window flags=0x10000"}));
  // Refused calls log nothing but their error line.
  CHECK(!Contains(log, "short handle=1 msg=0x00643c80"));
}

void RunExclusive() {
  const HMIDIOUT first = Open(0);
  Open(0, MMSYSERR_ALLOCATED);
  // Another device and the mapper are not held by that.
  const HMIDIOUT other = Open(1);
  const HMIDIOUT mapper = Open(MIDI_MAPPER);
  Open(0xFFFF, MMSYSERR_ALLOCATED);
  CHECK_NOTICE(MM_MOM_OPEN, first, 0);
  CHECK_NOTICE(MM_MOM_OPEN, other, 0);
  CHECK_NOTICE(MM_MOM_OPEN, mapper, 0);
  PumpFor(20);
  CHECK(notices.empty());

  Close(first);
  const HMIDIOUT again = Open(0);
  CHECK_NOTICE(MM_MOM_OPEN, again, 0);
  Close(again);
  Close(other);
  Close(mapper);

  const std::vector<std::string> log = ReadLog();
  CHECK(InOrder(log, {"open dev=0 handle=1 callback=window flags=0x10000", "error open result=4",
                      "error open result=4", "close handle=1",
                      "open dev=0 handle=4 callback=window flags=0x10000"}));
}

void RunNoDevices() {
  CHECK_EQ(midiOutGetNumDevs(), 0u);
  MMRESULT r = 0;
  for (UINT_PTR id : {UINT_PTR{0}, UINT_PTR{1}, UINT_PTR{0xFFFF}, UINT_PTR{MIDI_MAPPER}}) {
    NameW(id, &r);
    CHECK_EQ(r, MMSYSERR_BADDEVICEID);
    CHECK_EQ(NameA(id), "<error 2>");
    Open(static_cast<UINT>(id), MMSYSERR_BADDEVICEID);
  }
}

// Long messages stay queued until a reset returns them, as a busy device would keep them; names
// that do not fit the caps struct are cut on a character boundary.
void RunHold() {
  CHECK_EQ(midiOutGetNumDevs(), 3u);
  CHECK_EQ(NameW(0), std::wstring(L"Synth\u00e9 \u266a with a product name that").substr(0, 31));
  // 30 characters and a surrogate pair: only the 30 fit.
  CHECK_EQ(NameW(1), L"123456789012345678901234567890");
  CHECK_EQ(NameW(2), L"1234567890123456789012345678901");
  MIDIOUTCAPSW wide{};
  MIDIOUTCAPSA narrow{};
  CHECK_EQ(midiOutGetDevCapsW(0, &wide, sizeof wide), MMSYSERR_NOERROR);
  CHECK_EQ(midiOutGetDevCapsA(0, &narrow, sizeof narrow), MMSYSERR_NOERROR);
  char expected[64] = "";
  WideCharToMultiByte(CP_ACP, 0, wide.szPname, -1, expected, sizeof expected, nullptr, nullptr);
  // The ANSI name is the same name in the ANSI code page, as far as 31 bytes take it.
  CHECK(std::strlen(narrow.szPname) <= 31 &&
        std::strncmp(narrow.szPname, expected, std::strlen(narrow.szPname)) == 0 &&
        std::strlen(narrow.szPname) + 4 >= std::strlen(expected));

  const HMIDIOUT handle = Open(0);
  CHECK_NOTICE(MM_MOM_OPEN, handle, 0);
  SysEx first;
  SysEx second;
  second.data[4] = 0x02;  // General MIDI system off
  for (SysEx* sysex : {&first, &second}) {
    CHECK_EQ(midiOutPrepareHeader(handle, &sysex->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    CHECK_EQ(midiOutLongMsg(handle, &sysex->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    CHECK_EQ(sysex->header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), static_cast<DWORD>(MHDR_INQUEUE));
  }
  CHECK_EQ(midiOutLongMsg(handle, &first.header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
  PumpFor(100);
  CHECK(notices.empty());
  CHECK_EQ(midiOutUnprepareHeader(handle, &first.header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
  CHECK((first.header.dwFlags & MHDR_PREPARED) != 0);
  CHECK_EQ(midiOutClose(handle), MIDIERR_STILLPLAYING);
  // The refused close left the port fully usable.
  CHECK_EQ(midiOutShortMsg(handle, 0x00007FB0), MMSYSERR_NOERROR);

  CHECK_EQ(midiOutReset(handle), MMSYSERR_NOERROR);
  CHECK_NO_NOTICE_YET();
  CHECK_NOTICE(MM_MOM_DONE, handle, reinterpret_cast<LPARAM>(&first.header));
  CHECK_NOTICE(MM_MOM_DONE, handle, reinterpret_cast<LPARAM>(&second.header));
  for (SysEx* sysex : {&first, &second}) {
    CHECK_EQ(sysex->header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), static_cast<DWORD>(MHDR_DONE));
    CHECK_EQ(midiOutUnprepareHeader(handle, &sysex->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  }
  Close(handle);

  const std::vector<std::string> log = ReadLog();
  CHECK(InOrder(log,
                {"long handle=1 len=6 data=f07e7f0901f7", "long handle=1 len=6 data=f07e7f0902f7",
                 "error long result=65", "error unprepare result=65", "error close result=65",
                 "short handle=1 msg=0x00007fb0", "reset handle=1", "close handle=1"}));
}

void RunFailOpen() {
  // The devices are listed but refuse to open, like devices held by another program.
  CHECK_EQ(midiOutGetNumDevs(), 2u);
  CHECK_EQ(NameW(0), L"Capture A");
  Open(0, MMSYSERR_ALLOCATED);
  Open(MIDI_MAPPER, MMSYSERR_ALLOCATED);
  // An id that does not exist is still reported as such.
  Open(7, MMSYSERR_BADDEVICEID);
  PumpFor(20);
  CHECK(notices.empty());
  CHECK(InOrder(ReadLog(), {"error open result=4", "error open result=4", "error open result=2"}));
}

void RunFailSend() {
  const HMIDIOUT handle = Open(0);
  CHECK_NOTICE(MM_MOM_OPEN, handle, 0);
  CHECK_EQ(midiOutShortMsg(handle, 0x00643C90), MMSYSERR_ERROR);
  SysEx sysex;
  CHECK_EQ(midiOutPrepareHeader(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_NOMEM);
  CHECK((sysex.header.dwFlags & MHDR_PREPARED) == 0);
  CHECK_EQ(midiOutLongMsg(handle, &sysex.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
  Close(handle);

  const std::vector<std::string> log = ReadLog();
  CHECK(InOrder(log, {"error short result=1", "error prepare result=7", "error long result=64"}));
  CHECK(!Contains(log, "short handle=1 msg=0x00643c90"));
}

void RunFailLong() {
  const HMIDIOUT handle = Open(0);
  CHECK_NOTICE(MM_MOM_OPEN, handle, 0);
  SysEx sysex;
  CHECK_EQ(midiOutPrepareHeader(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  CHECK_EQ(midiOutLongMsg(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_ERROR);
  // A refused buffer was never queued, so it is neither in the queue nor returned.
  CHECK_EQ(sysex.header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), 0u);
  PumpFor(50);
  CHECK(notices.empty());
  CHECK_EQ(midiOutUnprepareHeader(handle, &sysex.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  CHECK_EQ(midiOutShortMsg(handle, 0x00643C90), MMSYSERR_NOERROR);
  Close(handle);

  const std::vector<std::string> log = ReadLog();
  CHECK(InOrder(log, {"prepare handle=1 len=6", "error long result=1", "unprepare handle=1 len=6",
                      "short handle=1 msg=0x00643c90"}));
  CHECK(!Contains(log, "long handle=1 len=6 data=f07e7f0901f7"));
}

// Run by the script as two processes at once on one log, which it then checks for lost or torn
// lines; each message value is distinct within a process.
void RunBurst() {
  HMIDIOUT handle = nullptr;
  CHECK_EQ(midiOutOpen(&handle, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  int refused = 0;
  for (DWORD i = 0; i < 2000; ++i) refused += midiOutShortMsg(handle, 0x90 + (i << 8)) != 0;
  CHECK_EQ(refused, 0u);
  CHECK_EQ(midiOutClose(handle), MMSYSERR_NOERROR);
}

struct Mode {
  const char* name;
  void (*run)();
};

constexpr Mode kModes[] = {
    {"default", RunDefault},   {"exclusive", RunExclusive}, {"nodevices", RunNoDevices},
    {"hold", RunHold},         {"failopen", RunFailOpen},   {"failsend", RunFailSend},
    {"faillong", RunFailLong}, {"burst", RunBurst},
};

}  // namespace

int main(int argc, char** argv) {
  const Mode* mode = nullptr;
  for (const Mode& m : kModes) {
    if (argc == 2 && std::strcmp(argv[1], m.name) == 0) mode = &m;
  }
  if (mode == nullptr) {
    std::printf(
        "usage: midicap_selftest default|exclusive|nodevices|hold|failopen|failsend|"
        "faillong|burst\n");
    return 2;
  }
  if (CheckOurDllLoaded()) {
    CHECK(CreateCallbackWindow());
    if (window != nullptr) mode->run();
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 && passed > 0 ? 0 : 1;
}
