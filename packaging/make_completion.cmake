# Writes the bash completion of lanerix-cli: the command words are read from
# the tool's own --help ("Commands: ..."), so a new command needs no edit here.
# -DCLI=<lanerix-cli> -DOUTPUT=<file>
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE _help RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${CLI} --help failed (${_rc})")
endif()
string(REGEX MATCH "Commands:([^\n]*)" _line "${_help}")
string(STRIP "${CMAKE_MATCH_1}" _commands)
if(_commands STREQUAL "")
    message(FATAL_ERROR "${CLI} --help names no commands")
endif()
file(WRITE ${OUTPUT}.tmp "# bash completion for lanerix-cli (generated from its --help)
_lanerix_cli()
{
    local cur prev i word
    cur=\"\${COMP_WORDS[COMP_CWORD]}\"
    prev=\"\${COMP_WORDS[COMP_CWORD-1]}\"
    if [ \"\$prev\" = --home ]; then
        COMPREPLY=( \$(compgen -d -- \"\$cur\") )
        return
    fi
    # The command is the first word that is neither an option nor --home's folder.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=\"\${COMP_WORDS[i]}\"
        if [ \"\$word\" = --home ]; then
            ((i++))
            continue
        fi
        COMPREPLY=( \$(compgen -W '--help' -f -- \"\$cur\") )
        return
    done
    COMPREPLY=( \$(compgen -W '${_commands} --home --help --version' -- \"\$cur\") )
}
complete -F _lanerix_cli lanerix-cli
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
