# Run after a test program is built (cmake/testes_por_suite.cmake): lists its cases and
# writes the ctest file that runs them, one entry per suite, a suite of many cases cut in
# parts of at most VORN_CASOS_POR_PARTE cases through googletest's own sharding.
#   cmake -D PROGRAMA=<exe> -D SAIDA=<file> -D PROPRIEDADES=<file> -D PREFIXO=<text>
#         -D MAXIMO=<cases> -D ESPERA=<seconds> -P suites_gtest.cmake
execute_process(COMMAND "${PROGRAMA}" --gtest_list_tests
    TIMEOUT ${ESPERA} OUTPUT_VARIABLE lista ERROR_VARIABLE erros RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
    file(REMOVE "${SAIDA}")
    message(FATAL_ERROR "${PROGRAMA} --gtest_list_tests falhou (${resultado}):\n${lista}\n${erros}")
endif()
file(READ "${PROPRIEDADES}" propriedades)
string(REPLACE ";" "\\;" lista "${lista}")
string(REPLACE "\n" ";" linhas "${lista}")
set(suites)
set(suite "")
foreach(linha IN LISTS linhas)
    # A suite line ends in "." (before a "# TypeParam = ..." comment); a case line is
    # indented. Disabled suites and cases are left out, as the run leaves them out.
    if(linha MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(suite MATCHES "(^|/)DISABLED_")
            set(suite "")
        endif()
    elseif(linha MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
        if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
            if(NOT DEFINED casos_${suite})
                list(APPEND suites "${suite}")
                set(casos_${suite} 0)
            endif()
            math(EXPR casos_${suite} "${casos_${suite}} + 1")
        endif()
    endif()
endforeach()
set(texto "# ${PROGRAMA}: uma entrada por suíte\n")
set(total 0)
foreach(suite IN LISTS suites)
    set(casos ${casos_${suite}})
    math(EXPR total "${total} + ${casos}")
    math(EXPR partes "(${casos} + ${MAXIMO} - 1) / ${MAXIMO}")
    math(EXPR ultima "${partes} - 1")
    foreach(parte RANGE ${ultima})
        set(nome "${PREFIXO}${suite}.*")
        # Without the times of an earlier run, ctest starts first the entries of most
        # cost: the cases of the part stand for it.
        math(EXPR custo "(${casos} - ${parte} + ${partes} - 1) / ${partes}")
        set(ambiente " COST ${custo}")
        if(partes GREATER 1)
            math(EXPR numero "${parte} + 1")
            string(APPEND nome " ${numero}/${partes}")
            string(APPEND ambiente " ENVIRONMENT_MODIFICATION [==[GTEST_TOTAL_SHARDS=set:${partes};GTEST_SHARD_INDEX=set:${parte}]==]")
        endif()
        string(APPEND texto "add_test([==[${nome}]==] [==[${PROGRAMA}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${nome}]==] PROPERTIES${ambiente} ${propriedades})\n")
    endforeach()
endforeach()
string(APPEND texto "# ${total} casos\n")
file(WRITE "${SAIDA}" "${texto}")
