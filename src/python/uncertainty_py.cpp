// The uncertainty report as a list of `UncertainSpan`: flag_uncertain with no
// options record, flag_uncertain_with with the record of a NormalizeOptions.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kestrin/uncertainty.hpp"
#include "python/functions.hpp"
#include "python/options_py.hpp"
#include "python/results.hpp"

namespace bindings {

namespace {

// Flags `input` with the lock released; the copy of the input (and of the
// options, when given) is dropped before the lock is taken back.
Ref uncertain_list(std::string input, std::optional<kestrin::NormalizeOptions> options) {
  std::vector<PyUncertainSpan> records = without_gil([&] {
    std::string owned = std::move(input);
    std::optional<kestrin::NormalizeOptions> record = std::move(options);
    return uncertain_records(kestrin::flag_uncertain_impl(owned, record ? &*record : nullptr));
  });
  return UncertainSpanClass::list(std::move(records));
}

PyObject* flag_uncertain_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"flag_uncertain", {"text"}};
  auto [text] = bind(PARAMS, args, nargs, kwnames);
  return uncertain_list(to_utf8(text, "text"), std::nullopt).release();
}

PyObject* flag_uncertain_with_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<2> PARAMS{"flag_uncertain_with", {"text", "options"}};
  auto [text, options] = bind(PARAMS, args, nargs, kwnames);
  std::string input = to_utf8(text, "text");
  kestrin::NormalizeOptions record = options_argument(options, "options").try_from();
  return uncertain_list(std::move(input), std::move(record)).release();
}

}  // namespace

PyMethodDef UNCERTAIN_FUNCTIONS[] = {
    function_def<flag_uncertain_py>("flag_uncertain",
                                    "flag_uncertain(text)\n--\n\nReport ambiguous spans using the default options."),
    function_def<flag_uncertain_with_py>(
        "flag_uncertain_with",
        "flag_uncertain_with(text, options)\n--\n\nReport ambiguous spans after applying explicit option choices."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
