# The dictionary table (data/dictionary/uk_words.bin, built from hunspell-uk by
# tools/build_dictionary.py) goes into the binary as it is: an assembler
# .incbin in a generated source, so its megabytes cost nothing to configure
# or compile, and the module reads them in place.
set(ORVELA_DICTIONARY_TABLE ${CMAKE_SOURCE_DIR}/data/dictionary/uk_words.bin)
set(ORVELA_DICTIONARY_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_dictionary.cpp)
configure_file(${CMAKE_SOURCE_DIR}/cmake/embedded_dictionary.cpp.in ${ORVELA_DICTIONARY_SOURCE} @ONLY)
set_source_files_properties(${ORVELA_DICTIONARY_SOURCE} PROPERTIES OBJECT_DEPENDS ${ORVELA_DICTIONARY_TABLE})
