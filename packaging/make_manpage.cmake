# Writes the manual page of lanerix-cli with help2man from the tool's --help
# and --version (and OUTPUT.gz), with every command's own --help as the section COMMANDS.
# -DCLI=<lanerix-cli> -DHELP2MAN=<help2man> -DDATA=<shared data folder> -DOUTPUT=<file.1>
include(${CMAKE_CURRENT_LIST_DIR}/cli_commands.cmake)
lanerix_cli_commands(_commands)
set(_include "[COMMANDS]\n")
foreach(_cmd ${_commands})
    execute_process(COMMAND ${CLI} ${_cmd} --help OUTPUT_VARIABLE _text RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "${CLI} ${_cmd} --help failed (${_rc})")
    endif()
    # roff: a leading dot or quote would be read as a request.
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" _text "${_text}")
    string(APPEND _include ".TP\n.B ${_cmd}\n.nf\n${_text}.fi\n")
endforeach()
string(APPEND _include "[FILES]\n.TP\n.I ${DATA}\nThe shared data folder of an installed program: databases, backups, output,\nupdate packages, templates and logs; its group lanerix shares it.\n")
string(APPEND _include "[ENVIRONMENT]\n.TP\n.B LANERIX_HOME\nThe program folder to work in instead of the shared data folder.\n")
file(WRITE ${OUTPUT}.include "${_include}")
execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
                        "--name=command-line companion of the Lanerix workstation"
                        --include=${OUTPUT}.include --output=${OUTPUT} ${CLI}
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "help2man failed (${_rc})")
endif()
# Installed compressed, without a time stamp in the archive.
execute_process(COMMAND gzip -9nf -k ${OUTPUT} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip failed (${_rc})")
endif()
