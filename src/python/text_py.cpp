// The stand-alone text functions: common abbreviations, vowel-less acronyms
// and transliteration, each one pass of the normalizer run on its own.
#include "kestrin/passes.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

constexpr Params<1> NORMALIZE_ABBREVIATIONS{"normalize_abbreviations", {"text"}};
constexpr Params<1> EXPAND_ABBREVIATIONS{"expand_abbreviations", {"text"}};
constexpr Params<1> TRANSLITERATE_TO_CYRILLIC{"transliterate_to_cyrillic", {"text"}};

}  // namespace

PyMethodDef TEXT_FUNCTIONS[] = {
    function_def<text_function<NORMALIZE_ABBREVIATIONS, kestrin::normalize_abbreviations>>(
        "normalize_abbreviations", "normalize_abbreviations(text)\n--\n\nNormalize common abbreviations."),
    function_def<text_function<EXPAND_ABBREVIATIONS, kestrin::expand_abbreviations>>(
        "expand_abbreviations",
        "expand_abbreviations(text)\n--\n\nExpand uppercase Ukrainian acronyms letter by letter."),
    function_def<text_function<TRANSLITERATE_TO_CYRILLIC, kestrin::transliterate_to_cyrillic>>(
        "transliterate_to_cyrillic", "transliterate_to_cyrillic(text)\n--\n\nTransliterate Latin text to Cyrillic."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
