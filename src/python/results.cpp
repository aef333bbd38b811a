#include "python/results.hpp"

namespace bindings {

namespace {

constexpr const char* START_DOC =
    "UTF-8 byte offset of the span's first byte in the input (a byte, not a character: slice text.encode()).";
constexpr const char* STOP_DOC =
    "UTF-8 byte offset just past the span's last byte (a byte, not a character: slice text.encode()).";
constexpr const char* TEXT_DOC = "The span's text as it stands in the input.";

Ref size_object(std::size_t value) { return check(PyLong_FromSize_t(value)); }

Ref span_start(const PySpan& span) { return size_object(span.start); }
Ref span_stop(const PySpan& span) { return size_object(span.stop); }
Ref span_text(const PySpan& span) { return to_str(span.text); }

std::string span_repr(const PySpan& span) {
  return "Span(start=" + std::to_string(span.start) + ", stop=" + std::to_string(span.stop) +
         ", text=" + quoted(span.text) + ")";
}

PyGetSetDef SPAN_ATTRIBUTES[] = {
    {"start", &getter<PySpan, span_start>, nullptr, START_DOC, nullptr},
    {"stop", &getter<PySpan, span_stop>, nullptr, STOP_DOC, nullptr},
    {"text", &getter<PySpan, span_text>, nullptr, TEXT_DOC, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

Ref uncertain_start(const PyUncertainSpan& span) { return size_object(span.start); }
Ref uncertain_stop(const PyUncertainSpan& span) { return size_object(span.stop); }
Ref uncertain_text(const PyUncertainSpan& span) { return to_str(span.text); }
Ref uncertain_reason(const PyUncertainSpan& span) { return to_str(span.reason); }
Ref uncertain_category(const PyUncertainSpan& span) { return to_str(kestrin::category_name(span.category)); }
Ref uncertain_severity(const PyUncertainSpan& span) { return to_str(kestrin::severity_name(span.severity)); }

// The reason is left out.
std::string uncertain_repr(const PyUncertainSpan& span) {
  return "UncertainSpan(start=" + std::to_string(span.start) + ", stop=" + std::to_string(span.stop) +
         ", text=" + quoted(span.text) + ", category=" + quoted(kestrin::category_name(span.category)) +
         ", severity=" + quoted(kestrin::severity_name(span.severity)) + ")";
}

PyGetSetDef UNCERTAIN_ATTRIBUTES[] = {
    {"start", &getter<PyUncertainSpan, uncertain_start>, nullptr, START_DOC, nullptr},
    {"stop", &getter<PyUncertainSpan, uncertain_stop>, nullptr, STOP_DOC, nullptr},
    {"text", &getter<PyUncertainSpan, uncertain_text>, nullptr, TEXT_DOC, nullptr},
    {"reason", &getter<PyUncertainSpan, uncertain_reason>, nullptr, "Why the span is uncertain, in words.", nullptr},
    {"category", &getter<PyUncertainSpan, uncertain_category>, nullptr,
     "The kind of the span (\"date\", \"time\", \"bare_number\", \"currency\", ...).", nullptr},
    {"severity", &getter<PyUncertainSpan, uncertain_severity>, nullptr,
     "\"info\", \"warning\" or \"error\": how likely the reading is wrong.", nullptr},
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

std::vector<PyType_Slot> PyUncertainSpan::slots() {
  return {
      {Py_tp_getset, UNCERTAIN_ATTRIBUTES},
      {Py_tp_repr, reinterpret_cast<void*>(&repr<PyUncertainSpan, uncertain_repr>)},
  };
}

std::vector<PyUncertainSpan> uncertain_records(std::vector<kestrin::UncertainSpan> spans) {
  std::vector<PyUncertainSpan> records;
  records.reserve(spans.size());
  for (kestrin::UncertainSpan& span : spans) {
    records.push_back(
        {span.start, span.end, std::move(span.text), std::move(span.reason), span.category, span.severity});
  }
  return records;
}

}  // namespace bindings
