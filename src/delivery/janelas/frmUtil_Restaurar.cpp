#include "delivery/janelas/frmUtil_Restaurar.h"

#include "data/banco_dados.h"
#include "delivery/copia_gravacao.h"
#include "delivery/janelas/frmUtil_Conf_Backup_Restaura.h"
#include "delivery/janelas/seletor_pasta.h"
#include "shell/consultas.h"
#include "shell/formularios.h"
#include "shell/preferencias.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// The help topic of the window ("Cópia de Segurança").
constexpr int ContextoAjudaRestaurar = 9415; // one topic covers the backup and its restore

const DialogoCopia::Textos TextosRestaurar{
    "frmUtil_Restaurar",
    "Recuperar Cópia de Segurança",
    "  Indicar  a  unidade e  a  pasta de origem    e  selecionar  as  declarações  a  serem     recuperadas:",
    "&Unidade Origem:",
    "&Pasta Origem:",
    "grdGeraBkp_Restaura",
    ContextoAjudaRestaurar,
    PreferenciaPastaRestauracao};

} // namespace

frmUtil_Restaurar::frmUtil_Restaurar(QWidget* parent) : DialogoCopia(TextosRestaurar, parent) {
    // The folder last restored from or backed up to, else the user's home, its copies
    // listed once: a list that cannot be read fails the opening, and the window does
    // not open as if the folder held no copy.
    seletor_->DefinePasta(Pasta_Inicial(preferencia_));
    carregaListaCopias(seletor_->Pasta());
    connect(seletor_, &SeletorPasta::pastaMudou, this, Protegido(this, &frmUtil_Restaurar::carregaListaCopias));
}

void frmUtil_Restaurar::carregaListaCopias(const QString& pasta) {
    TelaAtual().Ampulheta(true);
    // The list of the folder left goes first: a folder whose copies cannot be listed
    // shows none of another's.
    copias_.clear();
    modelo_->removeRows(0, modelo_->rowCount());
    gradeRecarregada();
    copias_ = Lista_Copias(pasta);
    modelo_->clear();
    modelo_->setHorizontalHeaderLabels({QStringLiteral("CNPJ"), QStringLiteral("Nome Empresarial"),
                                        QStringLiteral("Tipo"), QStringLiteral("Ano-calendário"),
                                        QStringLiteral("Situação"), QStringLiteral("Data"),
                                        QStringLiteral("Arquivo Texto"), QStringLiteral("In_Retificadora"),
                                        QStringLiteral("Versao_Banco")});
    for (const ItemCopia& c : std::as_const(copias_)) {
        const DeclaracaoCopia& d = c.dados;
        const auto celula = [](int coluna, const QString& v) {
            auto* item = new QStandardItem(v.isEmpty() ? v : Formata_Coluna_Lista(coluna, v));
            item->setEditable(false);
            return item;
        };
        modelo_->appendRow({celula(0, d.Nu_CNPJ), celula(1, d.No_Nome_Empresarial),
                            celula(2, d.In_Retificadora == QLatin1String("1") ? QStringLiteral("Retificadora")
                                                                              : QStringLiteral("Original")),
                            celula(3, Ano_Da_Situacao(d.In_Situacao_Declaracao)), celula(4, d.In_Evento),
                            celula(5, d.Da_Evento), celula(6, QDir::toNativeSeparators(c.caminho)),
                            celula(7, d.In_Retificadora), celula(8, d.versao)});
    }
    Configura_Grade_Declaracoes(grade_);
    for (int c = 6; c < 9; ++c)
        grade_->hideColumn(c);
    gradeRecarregada();
    TelaAtual().Ampulheta(false);
}

void frmUtil_Restaurar::ok() {
    QList<int> linhas = ordem_.Linhas();
    if (linhas.isEmpty() && grade_->currentIndex().isValid())
        linhas << grade_->currentIndex().row();
    QList<ItemCopia> escolhidas;
    for (int r : std::as_const(linhas))
        escolhidas << copias_.value(r);
    if (escolhidas.isEmpty())
        return;
    // The run is for every copy chosen: those it leaves undone remain.
    for (const ItemCopia& c : std::as_const(escolhidas))
        A_Fazer(Nome_Da_Copia(c.dados), {QStringLiteral("a declaração de %1 não foi recuperada"),
                                         QStringLiteral("as declarações de %1 não foram recuperadas")});
    InterrompeOperacaoCopia = false;
    {
        frmUtil_Conf_Backup_Restaura progresso(escolhidas, this);
        progresso.exec();
    }
    if (InterrompeOperacaoCopia) {
        accept();
        return;
    }
    execucaoTerminada();
    carregaListaCopias(seletor_->Pasta());
    grade_->setFocus();
}
