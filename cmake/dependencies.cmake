# PCRE2 (8-bit) and utf8proc, as the targets orvela::pcre2 and orvela::utf8proc.
#
# With ORVELA_STATIC_DEPS (the default) both are built here from the sources
# in third_party/, with the compiler that builds the module, and linked in
# statically: building needs no system package and the module needs neither
# library at run time. With it OFF, the system's shared libraries are found
# through pkg-config; when something is missing, configuring stops with the
# packages to install.

option(ORVELA_STATIC_DEPS "Build PCRE2 and utf8proc from third_party/ and link them in statically" ON)

if(ORVELA_STATIC_DEPS)
  enable_language(C)
  set(CMAKE_C_VISIBILITY_PRESET hidden)
  set(_orvela_third_party ${CMAKE_SOURCE_DIR}/third_party)
  set(_orvela_pcre2 ${_orvela_third_party}/pcre2/src)
  set(_orvela_generated ${CMAKE_BINARY_DIR}/generated/pcre2)

  # The configuration header, the public header and the character tables as
  # the release ships them for builds without its own build scripts.
  configure_file(${_orvela_pcre2}/config.h.generic ${_orvela_generated}/config.h COPYONLY)
  configure_file(${_orvela_pcre2}/pcre2.h.generic ${_orvela_generated}/pcre2.h COPYONLY)
  configure_file(${_orvela_pcre2}/pcre2_chartables.c.dist ${_orvela_generated}/pcre2_chartables.c COPYONLY)

  # The library's own sources; the JIT's and the Unicode property tables'
  # further files are included by pcre2_jit_compile.c and pcre2_tables.c.
  set(_orvela_pcre2_sources)
  foreach(name auto_possess compile config context convert dfa_match error extuni find_bracket
               jit_compile maketables match match_data newline ord2utf pattern_info script_run
               serialize string_utils study substitute substring tables ucd valid_utf xclass)
    list(APPEND _orvela_pcre2_sources ${_orvela_pcre2}/pcre2_${name}.c)
  endforeach()
  add_library(orvela_pcre2 STATIC ${_orvela_pcre2_sources} ${_orvela_generated}/pcre2_chartables.c)
  target_include_directories(orvela_pcre2 PRIVATE ${_orvela_pcre2} PUBLIC ${_orvela_generated})
  # What the Debian build enables for the 8-bit library: Unicode and the JIT
  # compiler; the limits stay the release's defaults.
  target_compile_definitions(orvela_pcre2
    PRIVATE HAVE_CONFIG_H SUPPORT_UNICODE SUPPORT_JIT HAVE_MEMMOVE HAVE_STRERROR HAVE_LIMITS_H
            HAVE_STDINT_H HAVE_INTTYPES_H HAVE_UNISTD_H
    PUBLIC PCRE2_CODE_UNIT_WIDTH=8 PCRE2_STATIC)
  # Their code, not ours: built as released, without our warning flags.
  target_compile_options(orvela_pcre2 PRIVATE -w)

  add_library(orvela_utf8proc STATIC ${_orvela_third_party}/utf8proc/utf8proc.c)
  target_include_directories(orvela_utf8proc PUBLIC ${_orvela_third_party}/utf8proc)
  target_compile_definitions(orvela_utf8proc PUBLIC UTF8PROC_STATIC)
  target_compile_options(orvela_utf8proc PRIVATE -w)

  add_library(orvela::pcre2 ALIAS orvela_pcre2)
  add_library(orvela::utf8proc ALIAS orvela_utf8proc)
  return()
endif()

set(_orvela_debian_packages pkg-config libpcre2-dev libutf8proc-dev)

function(_orvela_missing what)
  list(JOIN _orvela_debian_packages " " packages)
  message(FATAL_ERROR
    "orvela cannot be built: ${what}.\n"
    "ORVELA_STATIC_DEPS is OFF, so the system's PCRE2 and utf8proc are linked. "
    "On Debian or Ubuntu, install them with the other build packages:\n"
    "    sudo apt-get install g++ ${packages} python3-dev\n"
    "Elsewhere, install PCRE2 (8-bit) and utf8proc with their development files, "
    "pkg-config and the Python headers.\n"
    "Or build them in from the sources the project carries (the default): "
    "configure with -DORVELA_STATIC_DEPS=ON, or with pip:\n"
    "    pip install . -C cmake.define.ORVELA_STATIC_DEPS=ON")
endfunction()

find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  _orvela_missing("pkg-config is not installed")
endif()

pkg_check_modules(PCRE2 QUIET libpcre2-8)
pkg_check_modules(UTF8PROC QUIET libutf8proc)
set(_orvela_missing_libraries)
if(NOT PCRE2_FOUND)
  list(APPEND _orvela_missing_libraries "PCRE2 (pkg-config module libpcre2-8)")
endif()
if(NOT UTF8PROC_FOUND)
  list(APPEND _orvela_missing_libraries "utf8proc (pkg-config module libutf8proc)")
endif()
if(_orvela_missing_libraries)
  list(JOIN _orvela_missing_libraries " and " missing)
  _orvela_missing("${missing} not found")
endif()

# orvela::<name> from the pkg-config results of <prefix>.
function(_orvela_dependency name prefix)
  add_library(orvela::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(orvela::${name} INTERFACE ${${prefix}_INCLUDE_DIRS})
  target_compile_options(orvela::${name} INTERFACE ${${prefix}_CFLAGS_OTHER})
  target_link_directories(orvela::${name} INTERFACE ${${prefix}_LIBRARY_DIRS})
  target_link_libraries(orvela::${name} INTERFACE ${${prefix}_LIBRARIES})
endfunction()

_orvela_dependency(pcre2 PCRE2)
_orvela_dependency(utf8proc UTF8PROC)
target_compile_definitions(orvela::pcre2 INTERFACE PCRE2_CODE_UNIT_WIDTH=8)
