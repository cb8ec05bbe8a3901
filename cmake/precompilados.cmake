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

# Gives the header to every static library and executable of the folder and those below
# it that compiles at least three files of its own (fewer do not pay for the header).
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
        if(quantas GREATER_EQUAL 3)
            target_precompile_headers(${alvo} PRIVATE ${cabecalho})
        endif()
    endforeach()
    get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
    foreach(subpasta IN LISTS subpastas)
        vorn_precompila(${subpasta} ${cabecalho})
    endforeach()
endfunction()
