/*
 * Fills the grid with the stored declarations, vets the destination drive and backs up the chosen
 * rows. The base dialog holds the grid, the folder selector and the selection order that this code
 * works on. ok() turns rows into declaration ids, passes them with the folder to the modal
 * progress window, then reads InterrompeOperacaoCopia to decide between closing and staying open
 * for another run.
 */
#include "delivery/janelas/frmUtil_Backup.h"

#include "data/banco_dados.h"
#include "declaration/frmAbrir_Decla.h"
#include "delivery/copia_gravacao.h"
#include "delivery/janelas/frmUtil_Conf_Backup_Restaura.h"
#include "delivery/janelas/seletor_pasta.h"
#include "shell/formularios.h"
#include "shell/preferencias.h"
#include "shell/mensagens.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QTableView>

namespace {

// The help topic of the window ("Cópia de Segurança").
constexpr int ContextoAjudaBackup = 9415;

const DialogoCopia::Textos TextosBackup{
    "frmUtil_Backup",
    "Gravar Cópia de Segurança",
    "   Indicar a unidade e a pasta de destino      e  selecionar as declarações  a  serem      copiadas:",
    "&Unidade Destino:",
    "&Pasta Destino:",
    "grdGERABKP_RESTAURA",
    ContextoAjudaBackup,
    PreferenciaPastaCopia};

} // namespace

frmUtil_Backup::frmUtil_Backup(QWidget* parent) : DialogoCopia(TextosBackup, parent) {
    enterNaGrade_ = true;
    carregaDeclaracoes();
    connect(seletor_, &SeletorPasta::unidadeMudou, this, Protegido(this, &frmUtil_Backup::verificaUnidade));
    // The folder last used, else the user's home.
    seletor_->DefinePasta(Pasta_Inicial(preferencia_));
    // The selector emits unidadeMudou only when the drive or the tree's root changes, so the drive
    // it ends on is checked here directly, which also fills the free-space figures.
    verificaUnidade(seletor_->Unidade());
    grade_->setFocus();
}

void frmUtil_Backup::carregaDeclaracoes() {
    Carrega_Grade_Declaracoes(modelo_);
    Configura_Grade_Declaracoes(grade_);
    gradeRecarregada();
}

// A drive that cannot take a copy (an optical disc, a read-only file system) sends the
// choice back to the program's drive.
void frmUtil_Backup::verificaUnidade(const QString& raiz) {
    if (Tipo_Unidade(raiz) == QLatin1String("5") || QStorageInfo(raiz).isReadOnly()) {
        TelaAtual().Caixa(QStringLiteral("Unidade de CDROM selecionada. Impossível Gravar cópia de segurança nesta "
                                         "unidade."),
                          vbCritical, Titulo_Aplicativo);
        const QString programa = Raiz_Unidade(PastaPrograma);
        // Moving the selector emits unidadeMudou and re-enters this method for the program's
        // drive, so that inner call measures the space and this one stops. If the refused drive is
        // already the program's, there is nowhere to go back to and its space is measured after
        // the warning.
        if (raiz != programa) {
            seletor_->DefinePasta(programa);
            return;
        }
    }
    EspacoLivreDisco(raiz, EspacoLivreUnidade, EspacoTotalUnidade);
}

void frmUtil_Backup::ok() {
    QList<qint64> ids;
    // The rows come in the order they were picked, and the ids keep it. With nothing selected the
    // current row stands in: current row 3 gives {3}. With neither, the method returns without a
    // message.
    QList<int> linhas = ordem_.Linhas();
    if (linhas.isEmpty() && grade_->currentIndex().isValid())
        linhas << grade_->currentIndex().row();
    for (int r : std::as_const(linhas))
        ids << Id_Da_Linha(modelo_, r);
    if (ids.isEmpty())
        return;
    // The run is for every declaration chosen: those it leaves undone remain.
    for (int r : std::as_const(linhas))
        A_Fazer(Nome_Da_Linha(modelo_, r),
                {QStringLiteral("a cópia de segurança da declaração de %1 não foi gravada"),
                 QStringLiteral("as cópias de segurança das declarações de %1 não foram gravadas")});
    // The flag is global and is read again after the run, so one left set by an earlier run would
    // close this dialog.
    InterrompeOperacaoCopia = false;
    {
        frmUtil_Conf_Backup_Restaura progresso(seletor_->Pasta(), ids, this);
        progresso.exec();
    }
    seletor_->Atualiza();
    // An interrupted run closes the dialog without calling execucaoTerminada() or saving the
    // folder for the restore.
    if (InterrompeOperacaoCopia) {
        accept();
        return;
    }
    execucaoTerminada();
    // The restore starts where the last backup was written.
    Grava_Preferencia(PreferenciaPastaRestauracao, seletor_->Pasta());
    grade_->clearSelection();
    selecaoMudou();
    grade_->setFocus();
}
