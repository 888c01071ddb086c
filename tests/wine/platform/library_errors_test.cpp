// The library's errors as the small programs throw them (linked with the lighter throwers): each
// is still caught as a std::exception with the library's message, and running out of memory is
// still a std::bad_alloc. The code that reads files and settings relies on both.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct LibraryFault {
  const char* name;
  std::function<void()> cause;
  const char* messagePart;
};

TEST(LibraryErrors, AreCaughtAsStdExceptionWithTheLibrarysMessage) {
  const std::vector<LibraryFault> faults = {
      {"string at past the end", [] { (void)std::string("ab").at(5); }, "basic_string"},
      {"string longer than max_size", [] { std::string().reserve(std::string().max_size() + 1); },
       "basic_string"},
      {"vector longer than max_size",
       [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); }, "vector"},
      {"number that is no number", [] { (void)std::stoi("x"); }, "stoi"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    bool caught = false;
    try {
      fault.cause();
    } catch (const std::exception& error) {
      caught = true;
      EXPECT_NE(std::string(error.what()).find(fault.messagePart), std::string::npos)
          << error.what();
      // The lighter thrower is the one linked: the runtime's would make a logic_error.
      EXPECT_EQ(dynamic_cast<const std::logic_error*>(&error), nullptr);
    }
    EXPECT_TRUE(caught);
  }
}

TEST(LibraryErrors, AnImpossibleAllocationIsStillBadAlloc) {
  EXPECT_THROW((void)std::allocator<std::uint32_t>().allocate(SIZE_MAX / 2), std::bad_alloc);
}

}  // namespace
