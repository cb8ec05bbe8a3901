#pragma once
// What the main window asks of the subsystems above the shell: the windows its
// commands show and the work of the folder trees and sheet windows around a command.
// Each subsystem fills its entries at start-up; an entry left empty is skipped (a
// command whose window is not registered runs its frame and shows nothing).

#include <QString>

#include <functional>
#include <map>

class QDialog;
class QWidget;

// A window shown modally by a command, by the window's name ("frmNova",
// "frmGerar_Decla", ...). The factory builds the window as a child of the main window;
// the command shows it, waits until it is closed and deletes it.
using FabricaJanela = std::function<QDialog*(QWidget* principal)>;

// A sheet window, by the window's name ("frmGenericoUmaColuna", "frmDadContr", ...):
// the folder trees set Ficha_Corrente and Contexto_Ajuda, build the window with the
// factory and show it as the main window's one child. A window that fails while it
// loads throws (db::Erro or std::exception); the trees report it.
using FabricaFicha = std::function<QWidget*()>;

struct RegistroJanelas {
    std::map<QString, FabricaJanela> janelas;
    std::map<QString, FabricaFicha> fichas;

    // The folder trees: the declaration's sheet list, folders and trees; remembering
    // the open node; reopening the first (modo 0) or remembered (modo 1) node, which
    // shows the folder panel and the node's sheet window; emptying and hiding the trees.
    std::function<void()> Monta_Fichas_Declaracao;
    std::function<void()> Lembra_No_Corrente;
    std::function<void(int modo)> Reabre_No_Lembrado;
    std::function<void()> Limpa_Arvores;
    std::function<void()> Oculta_Arvores;

    // The sheet windows: saving the open sheet, setting the shown sheet up again, and
    // ending the cell edit of the bound list's grid.
    std::function<void()> Grava_Ficha_Ativa;
    std::function<void()> Restaura_Grid;
    std::function<void()> Encerra_Edicao_Bound;
};

RegistroJanelas& Registro();

// Registers the factory of a window under its name, replacing an earlier one.
void Registra_Janela(const QString& nome, FabricaJanela fabrica);
// Registers the factory of a sheet window under its name, replacing an earlier one.
void Registra_Ficha(const QString& nome, FabricaFicha fabrica);
