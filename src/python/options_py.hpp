#pragma once
// `NormalizeOptions`: the mutable Python configuration of normalize_with and
// flag_uncertain_with. It mirrors the core options record field for field,
// but holds each choice as the string the caller set; the strings are checked
// only when the object is converted into the core record, before each use.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "kestrin/options.hpp"
#include "python/classes.hpp"

namespace bindings {

// Shared borrows (reading) or one exclusive borrow (a setter's replacement)
// of an instance. A copy of the record starts unborrowed.
class BorrowState {
 public:
  BorrowState() = default;
  BorrowState(const BorrowState&) noexcept {}
  BorrowState& operator=(const BorrowState&) noexcept { return *this; }

  bool try_share() {
    if (count_ < 0) return false;
    ++count_;
    return true;
  }
  void unshare() { --count_; }
  bool try_lock() {
    if (count_ != 0) return false;
    count_ = -1;
    return true;
  }
  void unlock() { count_ = 0; }

 private:
  int count_ = 0;  // > 0: shared borrows; -1: the exclusive one
};

// The record behind `NormalizeOptions`, in attribute order.
struct PyNormalizeOptions {
  static constexpr const char* NAME = "orvela.NormalizeOptions";
  static constexpr const char* DOC =
      "NormalizeOptions(preset=\"default\")\n--\n\nConfiguration for `normalize_with` and `flag_uncertain_with`.";
  static constexpr bool INSTANTIABLE = true;
  static constexpr bool TRACKED = false;  // plain values only, as Span
  static std::vector<PyType_Slot> slots();

  static constexpr std::size_t FLAG_COUNT = 8;
  static constexpr std::size_t CHOICE_COUNT = 9;

  std::array<bool, FLAG_COUNT> flags{};               // expand_known_acronyms ... normalize_network_addresses
  std::array<std::string, CHOICE_COUNT> choices;      // quote_style ... input_tolerance, as set
  std::vector<std::string> asr_vocabulary;
  kestrin::VocabularyMap vocabulary;
  mutable BorrowState borrow;

  // The strings of a core record: its flags, its lists, its choices' names.
  static PyNormalizeOptions from_core(kestrin::NormalizeOptions core);

  // The core record of these values: a new record sharing nothing with this
  // one. The first choice string (in attribute order) that names none of its
  // choice's values raises ValueError "invalid <attribute> "<value>"; expected
  // one of: ..."; this record is left as it was. Needs the interpreter lock.
  kestrin::NormalizeOptions try_from() const;
};

using NormalizeOptionsClass = PyClass<PyNormalizeOptions>;

// The NormalizeOptions instance passed as the argument `name`; TypeError
// "'<type>' object is not an instance of 'NormalizeOptions'" (with the note
// naming the argument) for anything else.
const PyNormalizeOptions& options_argument(PyObject* value, const char* name);

}  // namespace bindings
