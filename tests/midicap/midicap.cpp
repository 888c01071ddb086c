// winmm.dll for tests: a MIDI output "device" that plays nothing but appends every call it gets to
// a log file, so a test running a program under Wine can see exactly which messages and SysEx
// bytes reached the device, and can make devices busy, missing or failing on purpose. It carries
// the timer calls too, because with the override active it is the only winmm in the process.
//
// Configuration comes from the environment, read once at load: MIDICAP_DEVICES, MIDICAP_MAPPER,
// MIDICAP_EXCLUSIVE, MIDICAP_HOLD, MIDICAP_FAIL and MIDICAP_LOG (see run_selftest.sh).

// Makes <mmsystem.h> declare the functions for export here instead of as imports.
#define _WINMM_
#include <windows.h>
// <windows.h> must come first.
#include <mmsystem.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Device ids stay far below the mapper's 16-bit id so that the two can never be confused.
constexpr std::size_t kMaxDevices = 256;
// szPname holds 32 characters including the terminator.
constexpr std::size_t kMaxNameLength = 31;
constexpr int kMapper = -1;
constexpr UINT kMapperShortId = 0xFFFF;
// The documented upper bound of one long message.
constexpr DWORD kMaxLongMessage = 0x10000;
constexpr UINT kMaxTimerPeriod = 1000000;
constexpr wchar_t kMapperName[] = L"Capture Mapper";
constexpr wchar_t kDefaultDevices[] = L"Capture A;Capture B";

struct Port {
  int device;  // kMapper or 0..n-1
  unsigned serial;
  HWND window;                 // null: the caller asked for no notifications
  std::vector<MIDIHDR*> held;  // long messages not yet returned, oldest first
};

struct Config {
  std::vector<std::wstring> devices;  // already cut to what the caps struct can hold
  bool mapper = true;
  bool exclusive = false;
  bool hold = false;
  bool fail_open = false;
  bool fail_prepare = false;
  bool fail_long = false;
  bool fail_short = false;
};

CRITICAL_SECTION lock;
Config config;
LARGE_INTEGER frequency;
LARGE_INTEGER loaded_at;
DWORD tick_at_load = 0;
HANDLE log_file = INVALID_HANDLE_VALUE;
// Every port ever opened stays allocated until unload, so that a stale handle can never turn
// valid again by a new port landing at the same address.
std::vector<std::unique_ptr<Port>> all_ports;
std::set<const Port*> open_ports;
unsigned next_serial = 1;
std::map<UINT, unsigned> timer_periods;  // period -> begin calls not yet ended

class Locked {
 public:
  Locked() { EnterCriticalSection(&lock); }
  ~Locked() { LeaveCriticalSection(&lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// Problems with the configuration itself go to stderr, which Wine passes through to the test.
void Warn(const std::wstring& text) {
  const std::wstring line = L"midicap: " + text + L"\n";
  OutputDebugStringW(line.c_str());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err != nullptr && err != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

std::uint64_t Scale(std::uint64_t ticks, std::uint64_t per_second) {
  const std::uint64_t f = static_cast<std::uint64_t>(frequency.QuadPart);
  // Split so that the multiplication cannot overflow after days of uptime.
  return ticks / f * per_second + ticks % f * per_second / f;
}

// The caller holds the lock, so lines from different threads never interleave.
void Log(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
void Log(const char* format, ...) {
  if (log_file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const std::uint64_t micros =
      Scale(static_cast<std::uint64_t>(now.QuadPart - loaded_at.QuadPart), 1000000);
  char stamp[48];
  const int stamp_length = std::snprintf(stamp, sizeof stamp, "%llu.%03u ",
                                         static_cast<unsigned long long>(micros / 1000),
                                         static_cast<unsigned>(micros % 1000));
  std::va_list args;
  va_start(args, format);
  std::va_list copy;
  va_copy(copy, args);
  const int body_length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(stamp, stamp_length);
  line.resize(stamp_length + body_length + 1);
  std::vsnprintf(line.data() + stamp_length, body_length + 1, format, args);
  va_end(args);
  line.back() = '\n';
  // Several processes may share one log, and Wine's append-only access does not keep their lines
  // apart. A lock on a byte far beyond any real log serialises the writers without hindering
  // readers, and each line goes to the end of the file as it is at that moment. One unbuffered
  // write per line: the test may read the file while this process still runs.
  OVERLAPPED region{};
  region.OffsetHigh = 0x40000000;
  const bool locked = LockFileEx(log_file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region) != 0;
  LARGE_INTEGER end{};
  SetFilePointerEx(log_file, end, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(log_file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  if (locked) UnlockFileEx(log_file, 0, 1, 0, &region);
}

MMRESULT Refuse(const char* call, MMRESULT result) {
  Log("error %s result=%u", call, result);
  return result;
}

// Tells whether the variable is set at all; an empty value counts as set.
bool ReadEnvironment(const wchar_t* name, std::wstring* value) {
  value->clear();
  SetLastError(ERROR_SUCCESS);
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  for (;;) {
    value->resize(size);
    const DWORD length = GetEnvironmentVariableW(name, value->data(), size);
    if (length < size) {
      value->resize(length);
      return true;
    }
    size = length;
  }
}

std::wstring Trim(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

// Cuts at a character boundary: half a surrogate pair would not survive conversion.
std::wstring FitName(const std::wstring& name) {
  if (name.size() <= kMaxNameLength) return name;
  std::size_t length = kMaxNameLength;
  if (IS_HIGH_SURROGATE(name[length - 1])) --length;
  return name.substr(0, length);
}

bool Flag(const wchar_t* name, bool fallback) {
  std::wstring value;
  if (!ReadEnvironment(name, &value)) return fallback;
  value = Trim(value);
  if (value == L"1") return true;
  if (value == L"0") return false;
  Warn(std::wstring(name) + L"='" + value + L"' is neither 0 nor 1; using the default");
  return fallback;
}

void ReadConfig() {
  std::wstring devices;
  if (!ReadEnvironment(L"MIDICAP_DEVICES", &devices)) devices = kDefaultDevices;
  for (const std::wstring& name : Split(devices, L';')) {
    // "A;;B" and a trailing ';' must not create nameless devices that shift the ids.
    if (name.empty()) continue;
    if (config.devices.size() == kMaxDevices) {
      Warn(L"MIDICAP_DEVICES lists more than 256 devices; the rest are ignored");
      break;
    }
    config.devices.push_back(FitName(name));
  }
  config.mapper = Flag(L"MIDICAP_MAPPER", true);
  config.exclusive = Flag(L"MIDICAP_EXCLUSIVE", false);
  config.hold = Flag(L"MIDICAP_HOLD", false);

  std::wstring fail;
  ReadEnvironment(L"MIDICAP_FAIL", &fail);
  for (const std::wstring& raw : Split(fail, L',')) {
    const std::wstring call = Trim(raw);
    if (call.empty()) continue;
    if (call == L"open") {
      config.fail_open = true;
    } else if (call == L"prepare") {
      config.fail_prepare = true;
    } else if (call == L"long") {
      config.fail_long = true;
    } else if (call == L"short") {
      config.fail_short = true;
    } else {
      Warn(L"MIDICAP_FAIL names unknown call '" + call + L"'");
    }
  }
}

// Test scripts naturally pass Unix paths; under Wine those would otherwise be taken relative to
// whatever drive the program happens to run on.
std::wstring WindowsPath(const std::wstring& path) {
  if (path.empty() || path[0] != L'/') return path;
  using ToDos = WCHAR*(CDECL*)(LPCSTR);
  const auto to_dos = reinterpret_cast<ToDos>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (to_dos == nullptr) return path;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string unix_path(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, unix_path.data(), bytes, nullptr, nullptr);
  WCHAR* dos = to_dos(unix_path.c_str());
  if (dos == nullptr) return path;
  std::wstring result(dos);
  HeapFree(GetProcessHeap(), 0, dos);
  return result;
}

void OpenLog() {
  std::wstring path;
  if (!ReadEnvironment(L"MIDICAP_LOG", &path) || path.empty()) return;
  log_file = CreateFileW(WindowsPath(path).c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log_file == INVALID_HANDLE_VALUE) {
    Warn(L"cannot open MIDICAP_LOG '" + path + L"' (error " + std::to_wstring(GetLastError()) +
         L"); nothing will be logged");
  }
}

// Accepts the mapper in both its 16-bit and its 32-bit spelling, as programs use either.
bool ResolveDevice(UINT_PTR id, int* device) {
  if (id < config.devices.size()) {
    *device = static_cast<int>(id);
    return true;
  }
  if (id == kMapperShortId || id == static_cast<UINT>(MIDI_MAPPER) ||
      id == static_cast<UINT_PTR>(-1)) {
    *device = kMapper;
    return config.mapper;
  }
  return false;
}

HMIDIOUT HandleOf(const Port& port) { return reinterpret_cast<HMIDIOUT>(const_cast<Port*>(&port)); }

// Never dereferences the handle: an unknown value is only compared against the table.
Port* FindPort(HMIDIOUT handle) {
  const auto it = open_ports.find(reinterpret_cast<const Port*>(handle));
  return it == open_ports.end() ? nullptr : const_cast<Port*>(*it);
}

bool DeviceIsOpen(int device) {
  for (const Port* port : open_ports) {
    if (port->device == device) return true;
  }
  return false;
}

bool HeaderUsable(const MIDIHDR* header, UINT size) {
  if (header == nullptr || size < sizeof(MIDIHDR)) return false;
  // A test double should report a wild pointer as a refused call in the log, not crash inside
  // the library where the fault is hard to place.
  if (IsBadWritePtr(const_cast<MIDIHDR*>(header), sizeof(MIDIHDR))) return false;
  if (header->dwBufferLength > kMaxLongMessage) return false;
  if (header->dwBufferLength == 0) return true;
  return header->lpData != nullptr && !IsBadReadPtr(header->lpData, header->dwBufferLength);
}

// Always by PostMessage: a real device reports from its own context, never from inside the
// caller's midiOut* call, and a program must cope with that.
void Notify(const Port& port, UINT message, LPARAM lparam) {
  if (port.window != nullptr) {
    PostMessageW(port.window, message, reinterpret_cast<WPARAM>(HandleOf(port)), lparam);
  }
}

void Complete(const Port& port, MIDIHDR* header) {
  header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
  Notify(port, MM_MOM_DONE, reinterpret_cast<LPARAM>(header));
}

MIDIOUTCAPSW CapsOf(int device) {
  MIDIOUTCAPSW caps{};
  caps.wMid = 0xFFFF;  // unregistered manufacturer
  caps.wPid = 0xFFFF;
  caps.vDriverVersion = 0x0100;
  const std::wstring& name = device == kMapper ? std::wstring(kMapperName) : config.devices[device];
  std::memcpy(caps.szPname, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  caps.wTechnology = device == kMapper ? MOD_MAPPER : MOD_MIDIPORT;
  caps.wChannelMask = 0xFFFF;
  return caps;
}

bool DeviceForCaps(UINT_PTR id, int* device) {
  if (ResolveDevice(id, device)) return true;
  // Like the real library, an open handle may stand in for the id of its device.
  const Port* port = FindPort(reinterpret_cast<HMIDIOUT>(id));
  if (port == nullptr) return false;
  *device = port->device;
  return true;
}

// Drops whole characters from the end until the ANSI form fits, so that a double-byte
// character is never cut in half.
void ToAnsiName(const WCHAR* name, CHAR* out) {
  const int full = static_cast<int>(wcslen(name));
  for (int length = full; length > 0; --length) {
    if (length < full && IS_LOW_SURROGATE(name[length])) continue;
    const int bytes = WideCharToMultiByte(CP_ACP, 0, name, length, nullptr, 0, nullptr, nullptr);
    if (bytes > 0 && bytes <= static_cast<int>(kMaxNameLength)) {
      WideCharToMultiByte(CP_ACP, 0, name, length, out, bytes, nullptr, nullptr);
      out[bytes] = '\0';
      return;
    }
  }
  out[0] = '\0';
}

struct ErrorText {
  MMRESULT code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {MMSYSERR_NOERROR, "No error."},
    {MMSYSERR_ERROR, "Unspecified error."},
    {MMSYSERR_BADDEVICEID, "The device ID is out of range."},
    {MMSYSERR_NOTENABLED, "The driver could not be enabled."},
    {MMSYSERR_ALLOCATED, "The device is already in use."},
    {MMSYSERR_INVALHANDLE, "The device handle is invalid."},
    {MMSYSERR_NODRIVER, "No device driver is installed."},
    {MMSYSERR_NOMEM, "Not enough memory."},
    {MMSYSERR_NOTSUPPORTED, "The function is not supported."},
    {MMSYSERR_BADERRNUM, "The error number is not defined."},
    {MMSYSERR_INVALFLAG, "An invalid flag was passed."},
    {MMSYSERR_INVALPARAM, "An invalid parameter was passed."},
    {MMSYSERR_HANDLEBUSY, "The handle is in use by another thread."},
    {MMSYSERR_INVALIDALIAS, "The alias was not found."},
    {MMSYSERR_BADDB, "The registry database is damaged."},
    {MMSYSERR_KEYNOTFOUND, "The registry key was not found."},
    {MMSYSERR_READERROR, "The registry could not be read."},
    {MMSYSERR_WRITEERROR, "The registry could not be written."},
    {MMSYSERR_DELETEERROR, "The registry value could not be deleted."},
    {MMSYSERR_VALNOTFOUND, "The registry value was not found."},
    {MMSYSERR_NODRIVERCB, "The driver gave no callback."},
    {MMSYSERR_MOREDATA, "More data is waiting to be returned."},
    {MIDIERR_UNPREPARED, "The MIDI header has not been prepared."},
    {MIDIERR_STILLPLAYING, "MIDI data is still being played."},
    {MIDIERR_NOMAP, "No MIDI map is set up."},
    {MIDIERR_NOTREADY, "The MIDI port is still busy sending data."},
    {MIDIERR_NODEVICE, "The MIDI map names a device that is not installed."},
    {MIDIERR_INVALIDSETUP, "The MIDI setup is invalid."},
    {MIDIERR_BADOPENMODE, "The operation is not possible in this open mode."},
    {MIDIERR_DONT_CONTINUE, "Processing of the stream was stopped."},
};

template <typename Char>
MMRESULT CopyErrorText(MMRESULT error, Char* out, UINT capacity) {
  if (out == nullptr) return MMSYSERR_INVALPARAM;
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code != error) continue;
    if (capacity == 0) return MMSYSERR_NOERROR;
    UINT i = 0;
    // The texts are ASCII, the same in every code page and in UTF-16.
    for (; i + 1 < capacity && entry.text[i] != '\0'; ++i) {
      out[i] = static_cast<Char>(entry.text[i]);
    }
    out[i] = 0;
    return MMSYSERR_NOERROR;
  }
  return MMSYSERR_BADERRNUM;
}

// The capabilities of a device number as the library reports them, or its error.
MMRESULT LookUpCaps(UINT_PTR uDeviceID, MIDIOUTCAPSW& caps) {
  Locked locked;
  int device = 0;
  if (!DeviceForCaps(uDeviceID, &device)) return MMSYSERR_BADDEVICEID;
  caps = CapsOf(device);
  return MMSYSERR_NOERROR;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    InitializeCriticalSection(&lock);
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&loaded_at);
    tick_at_load = GetTickCount();
    ReadConfig();
    OpenLog();
    Locked locked;
    Log("start pid=%lu", GetCurrentProcessId());
    // The counter's reading at load, so that the log's times can be put on the host's monotonic
    // clock (Wine's counter is that clock in 100 ns units) beside the times of X events.
    Log("clock counter_us=%llu", static_cast<unsigned long long>(Scale(
                                     static_cast<std::uint64_t>(loaded_at.QuadPart), 1000000)));
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Only on FreeLibrary: at process exit other threads may have died holding the lock.
    if (log_file != INVALID_HANDLE_VALUE) CloseHandle(log_file);
    log_file = INVALID_HANDLE_VALUE;
    DeleteCriticalSection(&lock);
  }
  return TRUE;
}

UINT WINAPI midiOutGetNumDevs() {
  Locked locked;
  return static_cast<UINT>(config.devices.size());
}

MMRESULT WINAPI midiOutGetDevCapsW(UINT_PTR uDeviceID, LPMIDIOUTCAPSW pmoc, UINT cbmoc) {
  if (pmoc == nullptr) return MMSYSERR_INVALPARAM;
  MIDIOUTCAPSW caps{};
  if (const MMRESULT error = LookUpCaps(uDeviceID, caps); error != MMSYSERR_NOERROR) return error;
  std::memcpy(pmoc, &caps, cbmoc < sizeof caps ? cbmoc : sizeof caps);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutGetDevCapsA(UINT_PTR uDeviceID, LPMIDIOUTCAPSA pmoc, UINT cbmoc) {
  if (pmoc == nullptr) return MMSYSERR_INVALPARAM;
  MIDIOUTCAPSW wide{};
  if (const MMRESULT error = LookUpCaps(uDeviceID, wide); error != MMSYSERR_NOERROR) return error;
  MIDIOUTCAPSA caps{};
  caps.wMid = wide.wMid;
  caps.wPid = wide.wPid;
  caps.vDriverVersion = wide.vDriverVersion;
  ToAnsiName(wide.szPname, caps.szPname);
  caps.wTechnology = wide.wTechnology;
  caps.wVoices = wide.wVoices;
  caps.wNotes = wide.wNotes;
  caps.wChannelMask = wide.wChannelMask;
  caps.dwSupport = wide.dwSupport;
  std::memcpy(pmoc, &caps, cbmoc < sizeof caps ? cbmoc : sizeof caps);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutGetErrorTextA(MMRESULT mmrError, LPSTR pszText, UINT cchText) {
  return CopyErrorText(mmrError, pszText, cchText);
}

MMRESULT WINAPI midiOutGetErrorTextW(MMRESULT mmrError, LPWSTR pszText, UINT cchText) {
  return CopyErrorText(mmrError, pszText, cchText);
}

MMRESULT WINAPI midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback,
                            DWORD_PTR /*dwInstance*/, DWORD fdwOpen) {
  Locked locked;
  if (phmo == nullptr) return Refuse("open", MMSYSERR_INVALPARAM);
  // A failed open must not leave the caller holding something that looks like a handle.
  *phmo = nullptr;
  const DWORD type = fdwOpen & CALLBACK_TYPEMASK;
  if (type != CALLBACK_NULL && type != CALLBACK_WINDOW) return Refuse("open", MMSYSERR_INVALFLAG);
  int device = 0;
  if (!ResolveDevice(uDeviceID, &device)) return Refuse("open", MMSYSERR_BADDEVICEID);
  const HWND window = type == CALLBACK_WINDOW ? reinterpret_cast<HWND>(dwCallback) : nullptr;
  if (window != nullptr && !IsWindow(window)) return Refuse("open", MMSYSERR_INVALPARAM);
  if (config.fail_open) return Refuse("open", MMSYSERR_ALLOCATED);
  if (config.exclusive && DeviceIsOpen(device)) return Refuse("open", MMSYSERR_ALLOCATED);

  all_ports.push_back(std::make_unique<Port>(Port{device, next_serial++, window, {}}));
  Port& port = *all_ports.back();
  open_ports.insert(&port);
  *phmo = HandleOf(port);
  Log("open dev=%d handle=%u callback=%s flags=0x%x", device, port.serial,
      type == CALLBACK_WINDOW ? "window" : "null", static_cast<unsigned>(fdwOpen));
  Notify(port, MM_MOM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutClose(HMIDIOUT hmo) {
  Locked locked;
  Port* port = FindPort(hmo);
  if (port == nullptr) return Refuse("close", MMSYSERR_INVALHANDLE);
  if (!port->held.empty()) return Refuse("close", MIDIERR_STILLPLAYING);
  open_ports.erase(port);
  Log("close handle=%u", port->serial);
  Notify(*port, MM_MOM_CLOSE, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg) {
  Locked locked;
  const Port* port = FindPort(hmo);
  if (port == nullptr) return Refuse("short", MMSYSERR_INVALHANDLE);
  if (config.fail_short) return Refuse("short", MMSYSERR_ERROR);
  Log("short handle=%u msg=0x%08x", port->serial, static_cast<unsigned>(dwMsg));
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutPrepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh) {
  Locked locked;
  const Port* port = FindPort(hmo);
  if (port == nullptr) return Refuse("prepare", MMSYSERR_INVALHANDLE);
  if (!HeaderUsable(pmh, cbmh)) return Refuse("prepare", MMSYSERR_INVALPARAM);
  if (config.fail_prepare) return Refuse("prepare", MMSYSERR_NOMEM);
  pmh->dwFlags |= MHDR_PREPARED;
  Log("prepare handle=%u len=%u", port->serial, static_cast<unsigned>(pmh->dwBufferLength));
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutUnprepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh) {
  Locked locked;
  const Port* port = FindPort(hmo);
  if (port == nullptr) return Refuse("unprepare", MMSYSERR_INVALHANDLE);
  if (pmh == nullptr || cbmh < sizeof(MIDIHDR) || IsBadWritePtr(pmh, sizeof(MIDIHDR))) {
    return Refuse("unprepare", MMSYSERR_INVALPARAM);
  }
  if ((pmh->dwFlags & MHDR_INQUEUE) != 0) return Refuse("unprepare", MIDIERR_STILLPLAYING);
  pmh->dwFlags &= ~MHDR_PREPARED;
  Log("unprepare handle=%u len=%u", port->serial, static_cast<unsigned>(pmh->dwBufferLength));
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutLongMsg(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh) {
  Locked locked;
  Port* port = FindPort(hmo);
  if (port == nullptr) return Refuse("long", MMSYSERR_INVALHANDLE);
  if (!HeaderUsable(pmh, cbmh)) return Refuse("long", MMSYSERR_INVALPARAM);
  if ((pmh->dwFlags & MHDR_PREPARED) == 0) return Refuse("long", MIDIERR_UNPREPARED);
  // Queuing a header twice would hand the same buffer back twice.
  if ((pmh->dwFlags & MHDR_INQUEUE) != 0) return Refuse("long", MIDIERR_STILLPLAYING);
  if (config.fail_long) return Refuse("long", MMSYSERR_ERROR);

  static constexpr char kHex[] = "0123456789abcdef";
  std::string data;
  data.reserve(2 * pmh->dwBufferLength);
  const auto* bytes = reinterpret_cast<const unsigned char*>(pmh->lpData);
  for (DWORD i = 0; i < pmh->dwBufferLength; ++i) {
    data += kHex[bytes[i] >> 4];
    data += kHex[bytes[i] & 0xF];
  }
  Log("long handle=%u len=%u data=%s", port->serial, static_cast<unsigned>(pmh->dwBufferLength),
      data.c_str());
  pmh->dwFlags = (pmh->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
  if (config.hold) {
    port->held.push_back(pmh);
  } else {
    Complete(*port, pmh);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutReset(HMIDIOUT hmo) {
  Locked locked;
  Port* port = FindPort(hmo);
  if (port == nullptr) return Refuse("reset", MMSYSERR_INVALHANDLE);
  Log("reset handle=%u", port->serial);
  std::vector<MIDIHDR*> held;
  held.swap(port->held);
  for (MIDIHDR* header : held) Complete(*port, header);
  return MMSYSERR_NOERROR;
}

// Counts in the tick count's epoch, as the system's does, so that it can be compared with
// GetTickCount and message times, but with the counter's millisecond resolution.
DWORD WINAPI timeGetTime() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return tick_at_load + static_cast<DWORD>(Scale(
                            static_cast<std::uint64_t>(now.QuadPart - loaded_at.QuadPart), 1000));
}

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
  if (ptc == nullptr || cbtc < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  ptc->wPeriodMin = 1;
  ptc->wPeriodMax = kMaxTimerPeriod;
  return TIMERR_NOERROR;
}

MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) {
  if (uPeriod < 1 || uPeriod > kMaxTimerPeriod) return TIMERR_NOCANDO;
  Locked locked;
  ++timer_periods[uPeriod];
  return TIMERR_NOERROR;
}

// Refuses an end without a matching begin, so that unbalanced calls show up in tests.
MMRESULT WINAPI timeEndPeriod(UINT uPeriod) {
  Locked locked;
  const auto it = timer_periods.find(uPeriod);
  if (it == timer_periods.end()) return TIMERR_NOCANDO;
  if (--it->second == 0) timer_periods.erase(it);
  return TIMERR_NOERROR;
}

}  // extern "C"
