# Writes the bash completion of lanerix-cli: the command words are read from
# the tool's own --help ("Commands: ..."), so a new command needs no edit here.
# -DCLI=<lanerix-cli> -DOUTPUT=<file>
include(${CMAKE_CURRENT_LIST_DIR}/cli_commands.cmake)
lanerix_cli_commands(_commands)
string(REPLACE ";" " " _commands "${_commands}")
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
