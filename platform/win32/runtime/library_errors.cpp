// The standard library's errors (a string's length_error, at()'s out_of_range, …) thrown as one
// light type that carries the library's message. The runtime's own throwers make each of those
// classes from a reference-counted copy of the message, which brings the whole older string
// implementation (about 45 KB) into the program for text that only a catch of std::exception
// ever reads. Linked as an object, so it takes the place of the runtime's throwers; everything
// thrown is still a std::exception, and the bad_alloc family keeps its own types.

#include <exception>
#include <new>
#include <typeinfo>

namespace {

class LibraryError final : public std::exception {
 public:
  explicit LibraryError(const char* message) : message_(message) {}
  const char* what() const noexcept override { return message_; }

 private:
  const char* message_;  // the library passes literals
};

[[noreturn]] void Throw(const char* message) { throw LibraryError(message); }

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_bad_exception() { throw bad_exception(); }
void __throw_logic_error(const char* message) { Throw(message); }
void __throw_domain_error(const char* message) { Throw(message); }
void __throw_invalid_argument(const char* message) { Throw(message); }
void __throw_length_error(const char* message) { Throw(message); }
void __throw_out_of_range(const char* message) { Throw(message); }
// The format's arguments (index and size) are left out of the message.
void __throw_out_of_range_fmt(const char* format, ...) { Throw(format); }
void __throw_runtime_error(const char* message) { Throw(message); }
void __throw_range_error(const char* message) { Throw(message); }
void __throw_overflow_error(const char* message) { Throw(message); }
void __throw_underflow_error(const char* message) { Throw(message); }

}  // namespace std
