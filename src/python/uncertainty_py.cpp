// The uncertainty report: flag_uncertain (no options record) as a list of
// `UncertainSpan`.
#include <string>
#include <utility>
#include <vector>

#include "kestrin/uncertainty.hpp"
#include "python/functions.hpp"
#include "python/results.hpp"

namespace bindings {

namespace {

// Flags `input` with the lock released; the copy of the input (and of the
// options, when given) is dropped before the lock is taken back.
Ref uncertain_list(std::string input, const kestrin::NormalizeOptions* options) {
  std::vector<PyUncertainSpan> records = without_gil([&] {
    std::string owned = std::move(input);
    return uncertain_records(kestrin::flag_uncertain_impl(owned, options));
  });
  return UncertainSpanClass::list(std::move(records));
}

PyObject* flag_uncertain_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"flag_uncertain", {"text"}};
  auto [text] = bind(PARAMS, args, nargs, kwnames);
  return uncertain_list(to_utf8(text, "text"), nullptr).release();
}

}  // namespace

PyMethodDef UNCERTAIN_FUNCTIONS[] = {
    function_def<flag_uncertain_py>("flag_uncertain",
                                    "flag_uncertain(text)\n--\n\nReport ambiguous spans using the default options."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
