// Reference for the unattended figures (not a test): the plain loop a deployment script would run
// instead of SETUP.EXE /S. "copy SRC DST" copies every file of SRC into DST with CopyFileW;
// "delete DIR" deletes every file of DIR, then DIR. Whole processes are timed against SETUP.EXE.

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      names.emplace_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wstring(argv[1]) == L"copy") {
    CreateDirectoryW(argv[3], nullptr);
    for (const std::wstring& name : FilesIn(argv[2])) {
      const std::wstring from = std::wstring(argv[2]) + L"\\" + name;
      const std::wstring to = std::wstring(argv[3]) + L"\\" + name;
      if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return 1;
    }
    return 0;
  }
  if (argc == 3 && std::wstring(argv[1]) == L"delete") {
    for (const std::wstring& name : FilesIn(argv[2])) {
      if (!DeleteFileW((std::wstring(argv[2]) + L"\\" + name).c_str())) return 1;
    }
    return RemoveDirectoryW(argv[2]) ? 0 : 1;
  }
  return 2;
}
