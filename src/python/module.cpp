// The module `orvela`: its definition for multi-phase initialisation and the
// execution step that registers every class, function and constant in order.
#include <initializer_list>

#include "kestrin/numbers.hpp"
#include "python/functions.hpp"
#include "python/options_py.hpp"
#include "python/py.hpp"
#include "python/results.hpp"

namespace bindings {

namespace {

// Appends `name` to the module's __all__ (creating the list when there is
// none), then sets the attribute.
void add(PyObject* module, const char* name, PyObject* value) {
  Ref all(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw PythonError{};
    PyErr_Clear();
    all = check(PyList_New(0));
    check(PyObject_SetAttrString(module, "__all__", all.get()));
  } else if (!PyList_Check(all.get())) {
    raise_not_instance(all.get(), "list");
  }
  Ref key = check(PyUnicode_FromString(name));
  check(PyList_Append(all.get(), key.get()));
  check(PyModule_AddObjectRef(module, name, value));
}

template <class Class>
void add_class(PyObject* module, const char* name) {
  add(module, name, reinterpret_cast<PyObject*>(Class::type()));
}

void add_functions(PyObject* module, PyMethodDef* group) {
  Ref module_name = check(PyModule_GetNameObject(module));
  for (PyMethodDef* def = group; def->ml_name != nullptr; ++def) {
    Ref function = check(PyCFunction_NewEx(def, module, module_name.get()));
    Ref name = check(PyObject_GetAttrString(function.get(), "__name__"));
    const char* utf8 = PyUnicode_AsUTF8AndSize(name.get(), nullptr);
    if (utf8 == nullptr) throw PythonError{};
    add(module, utf8, function.get());
  }
}

void register_all(PyObject* module) {
  if (!PyModule_Check(module)) raise_not_instance(module, "module");
  add_class<NormalizeOptionsClass>(module, "NormalizeOptions");
  add_class<SpanClass>(module, "Span");
  add_class<UncertainSpanClass>(module, "UncertainSpan");
  for (PyMethodDef* group : {NORMALIZE_FUNCTIONS, SPAN_FUNCTIONS, UNCERTAIN_FUNCTIONS, NUMBER_FUNCTIONS,
                             TEXT_FUNCTIONS, VOCABULARY_FUNCTIONS})
    add_functions(module, group);
  add(module, "MAX_SPELLED_NUMBER", check(PyLong_FromUnsignedLongLong(kestrin::MAX_SPELLED_NUMBER)).get());
  add(module, "__version__", check(PyUnicode_FromString(ORVELA_VERSION)).get());
}

int exec_module(PyObject* module) {
  return boundary([&] {
    register_all(module);
    return 0;
  });
}

PyModuleDef_Slot SLOTS[] = {
    {Py_mod_exec, reinterpret_cast<void*>(&exec_module)},
    {0, nullptr},
};

constexpr const char* DOC =
    "Ukrainian text normalization for speech.\n"
    "\n"
    "Turns written Ukrainian into the words a speaker would say: numbers, dates,\n"
    "clock times, money, units, fractions, identifiers, web addresses and\n"
    "abbreviations, with the case, gender and number the surrounding words demand.\n"
    "\n"
    "    normalize(text)                      the default preset\n"
    "    normalize_preset(text, preset)       \"default\", \"tts_friendly\", \"conservative\"\n"
    "                                         or \"search_indexing\"\n"
    "    normalize_with(text, options)        a NormalizeOptions built from a preset\n"
    "    flag_uncertain(text)                 spans that cannot be read with confidence\n"
    "    split_sentences(text), tokenize(text)  Span(start, stop, text), UTF-8 byte offsets\n"
    "    number_to_words(n), number_to_words_case(n, case), number_to_ordinal_words(n, form)\n"
    "\n"
    "Every text function releases the interpreter lock, so threads run in parallel.\n"
    "A bad choice raises ValueError naming the accepted values.";

PyModuleDef DEFINITION = {
    PyModuleDef_HEAD_INIT, "orvela", DOC, 0, nullptr, SLOTS, nullptr, nullptr, nullptr,
};

}  // namespace

}  // namespace bindings

PyMODINIT_FUNC PyInit_orvela(void) { return PyModuleDef_Init(&bindings::DEFINITION); }
