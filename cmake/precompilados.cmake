# Precompiled headers for the clang builds (the sanitized build of the test command and
# the fuzz tree): clang loads from them only what a file uses, so each target parses Qt,
# the standard library and googletest once instead of once per file; a file of the
# logic compiles in about two thirds of the time. Each target makes its own, with its
# own flags and macros; the headers a target cannot reach are left out by __has_include.
set(VORN_PRECOMPILADO_LOGICA ${CMAKE_BINARY_DIR}/precompilados/logica.h)
set(VORN_PRECOMPILADO_TESTES ${CMAKE_BINARY_DIR}/precompilados/testes.h)
file(WRITE ${VORN_PRECOMPILADO_LOGICA}.novo [=[
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
#if __has_include(<QWidget>)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#endif
]=])
file(WRITE ${VORN_PRECOMPILADO_TESTES}.novo "#include \"logica.h\"\n" [=[
#if __has_include(<QTest>)
#include <QTest>
#endif
#include <gtest/gtest.h>
]=])
# Written only when changed, so that a new configure does not rebuild every target.
file(COPY_FILE ${VORN_PRECOMPILADO_LOGICA}.novo ${VORN_PRECOMPILADO_LOGICA} ONLY_IF_DIFFERENT)
file(COPY_FILE ${VORN_PRECOMPILADO_TESTES}.novo ${VORN_PRECOMPILADO_TESTES} ONLY_IF_DIFFERENT)

# The targets a target's compilation takes definitions and include folders from: the
# libraries it links and, through them, what they pass on (never what a static library
# links only for its own use).
function(vorn_fecho alvo saida)
    get_target_property(ligadas ${alvo} LINK_LIBRARIES)
    set(fecho)
    while(ligadas)
        list(POP_FRONT ligadas ligada)
        if(ligada MATCHES "^\\$<" OR NOT TARGET ${ligada} OR ligada IN_LIST fecho)
            continue()
        endif()
        list(APPEND fecho ${ligada})
        get_target_property(passadas ${ligada} INTERFACE_LINK_LIBRARIES)
        if(passadas)
            list(APPEND ligadas ${passadas})
        endif()
    endwhile()
    set(${saida} ${fecho} PARENT_SCOPE)
endfunction()

# The header made once and shared by the targets of one kind: static libraries of the
# logic, static libraries of the windows, test programs, test programs of windows. clang
# takes a header only where the target's code is built as the header was (position
# independence, the same value of every macro the header saw), so each kind has a target
# of its own that makes the header with the fewest definitions its users all share: a
# target of that kind uses it whatever the definitions it adds; its own header would
# cost it tens of seconds of processor. The precompiling target of a kind, made on first
# use.
function(vorn_doador cabecalho tipo janelas teste saida)
    string(MAKE_C_IDENTIFIER "precompilado_${tipo}_${janelas}_${teste}" doador)
    if(NOT TARGET ${doador})
        set(fonte ${CMAKE_BINARY_DIR}/precompilados/${doador}.cpp)
        if(tipo STREQUAL "EXECUTABLE")
            file(WRITE ${fonte} "int main() { return 0; }\n")
            add_executable(${doador} ${fonte})
        else()
            file(WRITE ${fonte} "void ${doador}() {}\n")
            add_library(${doador} STATIC ${fonte})
        endif()
        if(janelas)
            target_link_libraries(${doador} PRIVATE Qt6::Widgets)
        else()
            target_link_libraries(${doador} PRIVATE Qt6::Core)
        endif()
        if(teste)
            target_link_libraries(${doador} PRIVATE test_support)
            # QTest's headers without its definitions, which name the folder of each test
            # program.
            if(janelas AND TARGET Qt6::Test)
                target_include_directories(${doador} PRIVATE
                    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
            endif()
        endif()
        set_target_properties(${doador} PROPERTIES AUTOMOC OFF)
        target_precompile_headers(${doador} PRIVATE ${cabecalho})
    endif()
    set(${saida} ${doador} PARENT_SCOPE)
endfunction()

# Gives the header to every static library and executable of the folder and those below
# it: the shared header of its kind (vorn_doador) where there is one: static libraries
# outside the tests, and test programs; any other target that compiles at least three
# files of its own makes its own (fewer do not pay for the header).
function(vorn_precompila pasta cabecalho)
    get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(alvo IN LISTS alvos)
        get_target_property(tipo ${alvo} TYPE)
        if(NOT tipo MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(fontes ${alvo} SOURCES)
        list(FILTER fontes INCLUDE REGEX "\\.cpp$")
        list(LENGTH fontes quantas)
        if(quantas EQUAL 0)
            continue()
        endif()
        set(fecho)
        vorn_fecho(${alvo} fecho)
        set(janelas OFF)
        if(Qt6::Widgets IN_LIST fecho)
            set(janelas ON)
        endif()
        set(teste OFF)
        if(test_support IN_LIST fecho)
            set(teste ON)
        endif()
        if((tipo STREQUAL "STATIC_LIBRARY" AND NOT teste AND NOT alvo STREQUAL "test_support")
           OR (tipo STREQUAL "EXECUTABLE" AND teste))
            vorn_doador(${cabecalho} ${tipo} ${janelas} ${teste} doador)
            target_precompile_headers(${alvo} REUSE_FROM ${doador})
        elseif(quantas GREATER_EQUAL 3)
            target_precompile_headers(${alvo} PRIVATE ${cabecalho})
        endif()
    endforeach()
    get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
    foreach(subpasta IN LISTS subpastas)
        vorn_precompila(${subpasta} ${cabecalho})
    endforeach()
endfunction()
