/*
 * Starts a program with posix_spawnp, collects its two output streams through one pipe until it
 * closes them, then waits for its exit status. RunChild records the result in a ChildRun, and
 * OutputTail later cuts the kept text down to one line for a message. Closing the parent's write
 * end, reading to the end and waiting must happen in that order, or parent and child can block
 * each other.
 */
#include "tools/setup_disk/child_program.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

namespace tools {

namespace {

// Enough of a child's output for the reason it failed; a chatty program must not fill memory.
constexpr std::size_t kKeptOutput = 8192;

#ifndef _WIN32
// Reads the pipe to its end, keeping the last kKeptOutput bytes.
void ReadAll(int fd, std::string& kept) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    kept.append(buffer, static_cast<std::size_t>(got));
    // Trims only past twice the limit, so bytes are not moved on each read: 16384 kept plus 4096
    // new makes 20480, which is cut to the last 8192. RunChild makes the final cut.
    if (kept.size() > 2 * kKeptOutput) kept.erase(0, kept.size() - kKeptOutput);
  }
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

#ifdef _WIN32
ChildRun RunChild(const std::vector<std::string>& arguments) {
  ChildRun run;
  run.problem = "the Windows build of KaedeDisk runs no other program (" +
                (arguments.empty() ? std::string() : arguments[0]) +
                "); use the native build for this";
  return run;
}
#else
ChildRun RunChild(const std::vector<std::string>& arguments) {
  ChildRun run;
  if (arguments.empty()) {
    run.problem = "no program to run";
    return run;
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    run.problem = std::string("no pipe for its output: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in the order added. Input from /dev/null gives a program that
  // prompts an end of file instead of a wait at the terminal. The pipe must be duplicated to 1 and
  // 2 before its own descriptors are closed.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, ReadAll would never see the end of the pipe.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    run.missing = spawned == ENOENT;
    run.problem = arguments[0] + " cannot be started: " + std::strerror(spawned);
    return run;
  }
  run.started = true;
  // Reading comes before waiting: a child that fills the pipe stops until someone reads, and would
  // then never exit.
  ReadAll(pipeEnds[0], run.output);
  close(pipeEnds[0]);
  run.exitCode = WaitFor(pid);
  if (run.output.size() > kKeptOutput) run.output.erase(0, run.output.size() - kKeptOutput);
  return run;
}
#endif

std::string OutputTail(const ChildRun& run) {
  std::string text = run.output;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // The last three lines say why; the rest is the program's progress.
  std::size_t start = text.size();
  // Steps back over up to three line ends: in "a\nb\nc\nd" start goes 7, 5, 3, 1, and the text
  // ends up as "b c d". The test for start > 0 keeps start - 1 from wrapping round.
  for (int lines = 0; lines < 3 && start > 0; ++lines) {
    start = text.rfind('\n', start - 1);
    if (start == std::string::npos) {
      start = 0;
      break;
    }
  }
  text = text.substr(start);
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace tools
