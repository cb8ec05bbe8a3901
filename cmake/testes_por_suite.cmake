# The test programs' cases run one suite per process instead of one case per process:
# a sanitized process that starts Qt, and the fixtures a suite builds once, cost more
# than most cases, and the suite's cases run in the order and with the state a developer
# who runs the program sees. gtest_discover_tests is defined anew here, with the same
# call, so every test folder keeps its call as it is. A suite of more than
# VORN_CASOS_POR_PARTE cases (a folder of long cases sets fewer) is cut in parts
# (googletest's sharding), so that the processors of a run share it. The entries are named
# "program.Suite.*" (the program, then the filter they run) and "program.Suite.* 2/3" for
# the parts: two programs may have suites of one name, and an entry's name must be its
# own, since properties are set by name and `ctest -R` and `--rerun-failed` choose by it.
set(VORN_CASOS_POR_PARTE 40 CACHE STRING "Most cases of one suite run by one ctest entry")

function(gtest_discover_tests alvo)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DISCOVERY_TIMEOUT;TEST_PREFIX" "PROPERTIES" )
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "gtest_discover_tests(${alvo}): argumentos não tratados: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_DISCOVERY_TIMEOUT)
        set(arg_DISCOVERY_TIMEOUT 60)
    endif()
    set(propriedades "")
    list(LENGTH arg_PROPERTIES n)
    if(n GREATER 0)
        math(EXPR ultimo "${n} - 1")
        foreach(i RANGE 0 ${ultimo} 2)
            math(EXPR j "${i} + 1")
            list(GET arg_PROPERTIES ${i} nome)
            list(GET arg_PROPERTIES ${j} valor)
            string(APPEND propriedades " ${nome} [==[${valor}]==]")
        endforeach()
    endif()
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${alvo}")
    file(WRITE "${base}_propriedades.txt" "${propriedades}")
    add_custom_command(TARGET ${alvo} POST_BUILD BYPRODUCTS "${base}_suites.cmake"
        COMMAND "${CMAKE_COMMAND}" -D "PROGRAMA=$<TARGET_FILE:${alvo}>" -D "SAIDA=${base}_suites.cmake"
                -D "PROPRIEDADES=${base}_propriedades.txt" -D "PREFIXO=${alvo}.${arg_TEST_PREFIX}"
                -D "MAXIMO=${VORN_CASOS_POR_PARTE}" -D "ESPERA=${arg_DISCOVERY_TIMEOUT}"
                -P "${CMAKE_SOURCE_DIR}/cmake/suites_gtest.cmake"
        VERBATIM)
    file(WRITE "${base}_inclui.cmake"
        "if(EXISTS [==[${base}_suites.cmake]==])\n"
        "  include([==[${base}_suites.cmake]==])\n"
        "else()\n"
        "  add_test([==[${alvo}_NOT_BUILT]==] [==[${alvo}_NOT_BUILT]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_inclui.cmake")
endfunction()
