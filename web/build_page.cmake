# cmake -DPAGE_DIR=web -DWRAPPER=wasm/zemrak.mjs -DCORE=zemrak-core-inline.js
#       -DOUTPUT=zemrak.html -P build_page.cmake
# Writes the page with page.css and the scripts inlined: the core (a plain
# script that defines createZemrakCore), the wrapper without its import and
# export words (so that createZemrak and ZemrakError are plain declarations
# of the same script), then page.js.
file(READ ${PAGE_DIR}/page.html html)
file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/page.js page_script)
file(READ ${CORE} core)
file(READ ${WRAPPER} wrapper)

string(REGEX REPLACE "(^|\n)import [^\n]*" "\\1" wrapper "${wrapper}")
string(REGEX REPLACE "(^|\n)export (default )?" "\\1" wrapper "${wrapper}")
if(wrapper MATCHES "(^|\n)(import|export)[ {]")
  message(FATAL_ERROR "${WRAPPER}: an import or export this script cannot take out")
endif()

set(script "${core}\n${wrapper}\n${page_script}")
string(FIND "${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "a script holds \"</script\", which would end it inside the page")
endif()

foreach(part "<link rel=\"stylesheet\" href=\"page.css\">" "<script src=\"page.js\"></script>")
  string(FIND "${html}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page.html: no ${part} to replace")
  endif()
endforeach()
string(REPLACE "<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>" html "${html}")
string(REPLACE "<script src=\"page.js\"></script>" "<script>\n${script}</script>" html "${html}")
file(WRITE ${OUTPUT} "${html}")
