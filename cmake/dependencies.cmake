# PCRE2 (8-bit) and utf8proc, found through pkg-config, as the targets
# orvela::pcre2 and orvela::utf8proc.
#
# With ORVELA_STATIC_DEPS (the default) their static archives are linked in, so
# the extension needs neither library at run time; with it OFF the shared
# libraries are linked as usual. When something is missing, configuring stops
# with the Debian packages to install.

option(ORVELA_STATIC_DEPS "Link PCRE2 and utf8proc statically into every binary" ON)

set(_orvela_debian_packages pkg-config libpcre2-dev libutf8proc-dev)

function(_orvela_missing what)
  list(JOIN _orvela_debian_packages " " packages)
  message(FATAL_ERROR
    "orvela cannot be built: ${what}.\n"
    "On Debian or Ubuntu, install the system packages it needs:\n"
    "    sudo apt-get install ${packages}\n"
    "or run tools/install.sh, which installs them (or prints the command to run) "
    "and then builds the module.\n"
    "Elsewhere, install PCRE2 (8-bit) and utf8proc with their development files "
    "and pkg-config.")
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

# orvela::<name> from the pkg-config results of <prefix> and the library <library>.
function(_orvela_dependency name prefix library)
  add_library(orvela::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(orvela::${name} INTERFACE ${${prefix}_INCLUDE_DIRS})
  if(ORVELA_STATIC_DEPS)
    find_library(ORVELA_${prefix}_ARCHIVE
      NAMES ${CMAKE_STATIC_LIBRARY_PREFIX}${library}${CMAKE_STATIC_LIBRARY_SUFFIX}
      PATHS ${${prefix}_LIBRARY_DIRS} ${${prefix}_LIBDIR} NO_DEFAULT_PATH)
    if(NOT ORVELA_${prefix}_ARCHIVE)
      _orvela_missing("the static library lib${library}.a is not installed (or configure with -DORVELA_STATIC_DEPS=OFF to link the shared one)")
    endif()
    target_link_libraries(orvela::${name} INTERFACE ${ORVELA_${prefix}_ARCHIVE})
  else()
    target_compile_options(orvela::${name} INTERFACE ${${prefix}_CFLAGS_OTHER})
    target_link_directories(orvela::${name} INTERFACE ${${prefix}_LIBRARY_DIRS})
    target_link_libraries(orvela::${name} INTERFACE ${${prefix}_LIBRARIES})
  endif()
endfunction()

_orvela_dependency(pcre2 PCRE2 pcre2-8)
_orvela_dependency(utf8proc UTF8PROC utf8proc)
target_compile_definitions(orvela::pcre2 INTERFACE PCRE2_CODE_UNIT_WIDTH=8)
if(ORVELA_STATIC_DEPS)
  target_compile_definitions(orvela::pcre2 INTERFACE PCRE2_STATIC)
  target_compile_definitions(orvela::utf8proc INTERFACE UTF8PROC_STATIC)
endif()
