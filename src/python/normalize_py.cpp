// The normalization functions: the whole chain with the default options, a
// preset, or a NormalizeOptions object.
#include "kestrin/pipeline.hpp"
#include "python/choices.hpp"
#include "python/functions.hpp"
#include "python/options_py.hpp"

namespace bindings {

namespace {

constexpr Params<1> NORMALIZE{"normalize", {"text"}};

PyObject* normalize_preset_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<2> PARAMS{"normalize_preset", {"text", "preset"}};
  auto [text, preset] = bind(PARAMS, args, nargs, kwnames);
  std::string input = to_utf8(text, "text");
  kestrin::Preset which = parse_preset(to_utf8(preset, "preset"));
  return to_str(without_gil([&] { return kestrin::normalize_preset(input, which); })).release();
}

PyObject* normalize_with_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<2> PARAMS{"normalize_with", {"text", "options"}};
  auto [text, options] = bind(PARAMS, args, nargs, kwnames);
  std::string input = to_utf8(text, "text");
  kestrin::NormalizeOptions record = options_argument(options, "options").try_from();
  return to_str(without_gil([&] { return kestrin::normalize_with(input, record); })).release();
}

}  // namespace

PyMethodDef NORMALIZE_FUNCTIONS[] = {
    function_def<text_function<NORMALIZE, kestrin::normalize>>("normalize",
                               "normalize(text)\n--\n\nNormalize Ukrainian text with the default options."),
    function_def<normalize_preset_py>("normalize_preset",
                                      "normalize_preset(text, preset)\n--\n\nNormalize text using a named preset."),
    function_def<normalize_with_py>(
        "normalize_with",
        "normalize_with(text, options)\n--\n\nNormalize text using a mutable `NormalizeOptions` object."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
