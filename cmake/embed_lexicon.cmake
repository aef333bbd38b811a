# Turns every data/lexicon/*.tsv into bytes of one generated source file, so the
# tables travel inside the binary and are never read from disk at run time.
file(GLOB ORVELA_LEXICON_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/lexicon/*.tsv)
set(ORVELA_LEXICON_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_lexicon.cpp)
add_custom_command(
  OUTPUT ${ORVELA_LEXICON_SOURCE}
  COMMAND ${CMAKE_COMMAND}
          -DOUT=${ORVELA_LEXICON_SOURCE}
          -DDIR=${CMAKE_SOURCE_DIR}/data/lexicon
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_lexicon_run.cmake
  DEPENDS ${ORVELA_LEXICON_FILES} ${CMAKE_SOURCE_DIR}/cmake/embed_lexicon_run.cmake
  COMMENT "Embedding lexicon tables"
  VERBATIM)
