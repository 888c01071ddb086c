#pragma once
// Runs another program of the host (xorriso, osslsigncode) as a child process: by an argument
// vector, found on PATH, with no shell in between, so nothing in an argument (a path with blanks,
// quotes or "$") is interpreted; waits for it and keeps what it wrote for the messages. Only the
// native build runs programs; the Windows build reports that it cannot. Nothing is thrown.

#include <string>
#include <vector>

namespace tools {

struct ChildRun {
  bool started = false;  // false: the program could not be started (`problem` says why)
  bool missing = false;  // not started because no such program was found
  int exitCode = -1;     // its exit status; -1 when it ended otherwise (a signal)
  std::string output;    // the end of what it wrote, its output and error output together
  std::string problem;
  bool Succeeded() const { return started && exitCode == 0; }
};

// `arguments[0]` is the program's name, looked for on PATH; its input is empty.
ChildRun RunChild(const std::vector<std::string>& arguments);

// The last lines of a child's output for a message, on one line ("" when it wrote nothing).
std::string OutputTail(const ChildRun& run);

}  // namespace tools
