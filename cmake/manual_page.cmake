# cmake -DPROGRAM=path -DSUMMARY=text -DOUTPUT=zolta.1.gz -P manual_page.cmake
#
# Writes the program's manual page from its usage text: each option with its explanation, and the paragraph after
# them, which tells of the files that it reads.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# The usage's lines become a list, whose separators and brackets stand in for themselves until they are written.
function(escaped text result)
    string(REPLACE "<semicolon>" ";" text "${text}")
    string(REPLACE "<open>" "[" text "${text}")
    string(REPLACE "<close>" "]" text "${text}")
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

escaped("${SUMMARY}" summary)
set(page ".TH ZOLTA 1 \"\" \"${version}\" \"Manual de ZOLTA\"
.SH NOMBRE
zolta \\- ${summary}
.SH SINOPSIS
.B zolta
[\\fIopciones\\fR]
.SH DESCRIPCI\\[u00D3]N
Abre la caja, vende, cobra, imprime, cuadra y cierra, sobre una base de datos SQLite o PostgreSQL. El men\\[u00FA]
del escritorio lo inicia sin opciones, en la base de datos que la estaci\\[u00F3]n o el usuario guardaron.
.SH OPCIONES
")
string(REPLACE ";" "<semicolon>" usage "${usage}")
string(REPLACE "[" "<open>" usage "${usage}")
string(REPLACE "]" "<close>" usage "${usage}")
string(REPLACE "\n" ";" lines "${usage}")
set(in_options FALSE)
set(files "")
foreach(line IN LISTS lines)
    if(line MATCHES "^  (--[a-z-]+)( [^ ]+)?  +(.*)$")
        set(in_options TRUE)
        escaped("${CMAKE_MATCH_1}" option)
        escaped("${CMAKE_MATCH_3}" text)
        string(STRIP "${CMAKE_MATCH_2}" argument)
        string(APPEND page ".TP\n.B ${option}")
        if(argument)
            string(APPEND page " \\fI${argument}\\fR")
        endif()
        string(APPEND page "\n${text}\n")
    elseif(in_options AND line MATCHES "^      +(.*)$")
        escaped("${CMAKE_MATCH_1}" text)
        string(APPEND page "${text}\n")
    elseif(in_options AND NOT line STREQUAL "")
        escaped("${line}" text)
        string(APPEND files "${text}\n")
    endif()
endforeach()
if(files)
    string(APPEND page ".SH ARCHIVOS\n${files}")
endif()
string(APPEND page ".SH V\\[u00C9]ASE TAMBI\\[u00C9]N
/usr/share/doc/zolta/README.md: la primera venta, varias estaciones y la base de datos; a su lado,
docs/configuration.md: las variables, los derechos y las bibliotecas de plantillas. En otra instalaci\\[u00F3]n
est\\[u00E1]n en share/doc/zolta bajo su prefijo, como /usr/local. Para un programa anfitri\\[u00F3]n,
/usr/include/zolta/zolta.h, del paquete libzolta\\-dev.
")

get_filename_component(folder ${OUTPUT} DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" plain ${OUTPUT})
file(WRITE ${plain} "${page}")
execute_process(COMMAND gzip -9nf ${plain} COMMAND_ERROR_IS_FATAL ANY)
