// The number functions: spell a non-negative 64-bit integer. The three that
// spell an integer keep the interpreter lock: a call takes a fraction of a
// microsecond, less than releasing and retaking the lock costs, and another
// thread would gain nothing in that time. Reading digits keeps the release, as
// its text may be of any length.
#include "kestrin/numbers.hpp"
#include "python/choices.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

PyObject* number_to_words_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"number_to_words", {"number"}};
  auto [number] = bind(PARAMS, args, nargs, kwnames);
  std::uint64_t n = to_u64(number, "number");
  return to_short_str(kestrin::number_to_words(n)).release();
}

constexpr Params<1> DIGIT_BY_DIGIT{"number_to_words_digit_by_digit", {"digits"}};

PyObject* number_to_ordinal_words_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<2> PARAMS{"number_to_ordinal_words", {"number", "form"}, 1};
  auto [number, form] = bind(PARAMS, args, nargs, kwnames);
  std::uint64_t n = to_u64(number, "number");
  std::string_view form_name = form == nullptr ? "nom_m" : to_utf8_view(form, "form");
  std::string_view key = kestrin::ORDINAL_FORMS[parse_choice(ORDINAL_FORM, form_name)];
  return to_short_str(kestrin::ordinal_words(n, key)).release();
}

PyObject* number_to_words_case_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<2> PARAMS{"number_to_words_case", {"number", "case"}};
  auto [number, grammatical_case] = bind(PARAMS, args, nargs, kwnames);
  std::uint64_t n = to_u64(number, "number");
  auto case_index = static_cast<int>(parse_choice(GRAMMATICAL_CASE, to_utf8_view(grammatical_case, "case")));
  return to_short_str(kestrin::number_to_words_case(n, case_index)).release();
}

}  // namespace

PyMethodDef NUMBER_FUNCTIONS[] = {
    function_def<number_to_words_py>("number_to_words",
                                     "number_to_words(number)\n--\n\nSpell an integer in Ukrainian words."),
    function_def<text_function<DIGIT_BY_DIGIT, kestrin::number_to_words_digit_by_digit>>(
        "number_to_words_digit_by_digit",
        "number_to_words_digit_by_digit(digits)\n--\n\nRead every ASCII digit separately."),
    function_def<number_to_ordinal_words_py>(
        "number_to_ordinal_words",
        "number_to_ordinal_words(number, form=\"nom_m\")\n--\n\nSpell an integer as an ordinal in the requested "
        "form."),
    function_def<number_to_words_case_py>(
        "number_to_words_case", "number_to_words_case(number, case)\n--\n\nSpell an integer in a grammatical case."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
