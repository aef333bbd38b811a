#define Py_LIMITED_API 0x030B0000
#include <Python.h>

static int orvela_exec(PyObject* m) { return PyModule_AddStringConstant(m, "__version__", "0.6.0"); }
static PyModuleDef_Slot slots[] = {{Py_mod_exec, (void*)orvela_exec}, {0, nullptr}};
static PyModuleDef def = {PyModuleDef_HEAD_INIT, "orvela", "", 0, nullptr, slots, nullptr, nullptr, nullptr};
PyMODINIT_FUNC PyInit_orvela(void) { return PyModuleDef_Init(&def); }
