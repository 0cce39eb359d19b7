# Writes a C++ source holding the SQL scripts as byte arrays, so the program
# carries its scripts whatever folder it runs from.
#   -DSQL_DIR=<folder of the scripts> -DGEN_DIR=<folder of the scripts made at configure time>
#   -DSCRIPTS=<a|b|c, relative to either folder> -DOUTPUT=<file>
string(REPLACE "|" ";" _scripts "${SCRIPTS}")
set(_arrays "")
set(_lookups "")
set(_n 0)
foreach(_name ${_scripts})
    if(EXISTS "${GEN_DIR}/${_name}")
        file(READ "${GEN_DIR}/${_name}" _hex HEX)
    else()
        file(READ "${SQL_DIR}/${_name}" _hex HEX)
    endif()
    string(LENGTH "${_hex}" _len)
    math(EXPR _bytes "${_len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _hex "${_hex}")
    string(APPEND _arrays "const unsigned char script${_n}[] = {${_hex}0x00};\n")
    string(APPEND _lookups
        "    if (name == \"${_name}\")\n"
        "        return {reinterpret_cast<const char *>(script${_n}), ${_bytes}};\n")
    math(EXPR _n "${_n} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from the files under sql/ at build time; do not edit.\n"
"#include \"dbadmin/database_create.h\"\n\n"
"namespace {\n${_arrays}} // namespace\n\n"
"namespace lx::dbadmin {\n\n"
"std::string_view embeddedSqlScript(std::string_view name)\n{\n${_lookups}    return {};\n}\n\n"
"} // namespace lx::dbadmin\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE "${OUTPUT}.tmp")
