#include "python/results.hpp"

namespace bindings {

namespace {

Ref size_object(std::size_t value) { return check(PyLong_FromSize_t(value)); }

Ref span_start(const PySpan& span) { return size_object(span.start); }
Ref span_stop(const PySpan& span) { return size_object(span.stop); }
Ref span_text(const PySpan& span) { return to_str(span.text); }

std::string span_repr(const PySpan& span) {
  return "Span(start=" + std::to_string(span.start) + ", stop=" + std::to_string(span.stop) +
         ", text=" + quoted(span.text) + ")";
}

PyGetSetDef SPAN_ATTRIBUTES[] = {
    {"start", &getter<PySpan, span_start>, nullptr, nullptr, nullptr},
    {"stop", &getter<PySpan, span_stop>, nullptr, nullptr, nullptr},
    {"text", &getter<PySpan, span_text>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

std::vector<PyType_Slot> PySpan::slots() {
  return {
      {Py_tp_getset, SPAN_ATTRIBUTES},
      {Py_tp_repr, reinterpret_cast<void*>(&repr<PySpan, span_repr>)},
  };
}

std::vector<PySpan> span_records(const std::vector<pallaso::Substring>& slices) {
  std::vector<PySpan> records;
  records.reserve(slices.size());
  for (const pallaso::Substring& slice : slices)
    records.push_back({slice.start, slice.end, std::string(slice.text)});
  return records;
}

}  // namespace bindings
