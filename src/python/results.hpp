#pragma once
// The result classes of the list-returning functions: `Span`, one sentence or
// token of the splitter with its UTF-8 byte offsets, and `UncertainSpan`, one
// finding of the uncertainty report. Instances are made only by the module,
// never changed, and read from Python through getters.

#include <cstddef>
#include <string>
#include <vector>

#include "kestrin/uncertainty.hpp"
#include "pallaso/sentences.hpp"
#include "python/classes.hpp"

namespace bindings {

// The record behind `Span`, in attribute order.
struct PySpan {
  static constexpr const char* NAME = "orvela.Span";
  static constexpr const char* DOC =
      "A sentence or token with UTF-8 byte offsets into the input.\n"
      "\n"
      "start and stop count bytes of the input's UTF-8 encoding, not characters:\n"
      "the span is text.encode()[span.start:span.stop].decode(), which span.text\n"
      "already holds; text[span.start:span.stop] is another piece of the text as\n"
      "soon as a letter beyond ASCII comes before or inside the span.";
  static constexpr bool INSTANTIABLE = false;
  // Plain values and no Python objects, in a class that cannot be subclassed
  // and has no __dict__: an instance can be in no reference cycle, so the
  // collector need not know it (a list of thousands of tokens stays cheap).
  static constexpr bool TRACKED = false;
  static std::vector<PyType_Slot> slots();

  std::size_t start;
  std::size_t stop;
  std::string text;
};

using SpanClass = PyClass<PySpan>;

// One record per core slice, in order, each holding its own copy of the text.
std::vector<PySpan> span_records(const std::vector<pallaso::Substring>& slices);

// The record behind `UncertainSpan`, in attribute order; category and
// severity become their names when read.
struct PyUncertainSpan {
  static constexpr const char* NAME = "orvela.UncertainSpan";
  static constexpr const char* DOC =
      "An input span whose spoken interpretation may be ambiguous.\n"
      "\n"
      "start and stop count bytes of the input's UTF-8 encoding, not characters:\n"
      "the span is text.encode()[span.start:span.stop].decode(), which span.text\n"
      "already holds.";
  static constexpr bool INSTANTIABLE = false;
  static constexpr bool TRACKED = false;  // as Span: plain values only
  static std::vector<PyType_Slot> slots();

  std::size_t start;
  std::size_t stop;
  std::string text;
  std::string reason;
  kestrin::UncertainCategory category;
  kestrin::UncertainSeverity severity;
};

using UncertainSpanClass = PyClass<PyUncertainSpan>;

// One record per core span, in order; the core's strings are moved, not copied.
std::vector<PyUncertainSpan> uncertain_records(std::vector<kestrin::UncertainSpan> spans);

}  // namespace bindings
