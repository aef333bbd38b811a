#pragma once

#include <stdexcept>
#include <string>

namespace kestrin {

// A defect of the module itself: built-in data that does not parse, a
// built-in pattern that does not compile. Thrown where the data is first used;
// the Python boundary turns it into orvela's internal-error exception.
class InternalError : public std::runtime_error {
 public:
  explicit InternalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kestrin
