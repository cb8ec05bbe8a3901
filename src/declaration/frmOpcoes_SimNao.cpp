// The windows of sheets 29A and 64 (one yes/no question above the grid), of sheet 27
// (percentage limits and cell colours) and their registration.

#include "declaration/frmOpcoes_Fichas.h"

#include "sheets/engine/motor.h"
#include "sheets/engine/valor.h"
#include "sheets/janelas/adaptador_grade.h"
#include "shell/grade.h"
#include "shell/mensagens.h"
#include "shell/registro_janelas.h"
#include "shell/tela.h"
#include "shell/registros.h"
#include "shell/protecao.h"

#include <QFrame>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QFrame* Painel_Pergunta(QWidget* pai) {
    auto* painel = new QFrame(pai);
    painel->setObjectName(QStringLiteral("fraPergunta"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(4, 2, 4, 2);
    return painel;
}

} // namespace

// ---------------------------------------------------------------------------
// Sheet 29A

frmResumoEntradaSaida::frmResumoEntradaSaida() : frmOpcoesFicha(1, QStringLiteral("frmResumoEntradaSaida")) {
    QFrame* painel = Painel_Pergunta(this);
    Adiciona_Grupo(painel, QStringLiteral("optSimNao"), &Opcao_29A_PJ_Enquadrada, 0,
                   QStringLiteral("PJ ENQUADRADA NOS ARTIGOS 35 OU 36 DA IN MEK Nº 243/2002, COM REDAÇÃO DAS IN MEK "
                                  "Nº 382/2003 E 703/2006:"),
                   {{0, QStringLiteral("NÃO")}, {1, QStringLiteral("SIM")}});
    Coloca_Painel(painel, true);
}

bool frmResumoEntradaSaida::Desce_Primeiro(int linha) const { return linha == Dados_Ficha.Nu_Pri_Lin_Util_col1 + 1; }

// ---------------------------------------------------------------------------
// Sheet 64

frmInformacoesPrevidenciarias::frmInformacoesPrevidenciarias()
    : frmOpcoesFicha(1, QStringLiteral("frmInformacoesPrevidenciarias")) {
    QFrame* painel = Painel_Pergunta(this);
    Adiciona_Grupo(painel, QStringLiteral("optSimNao"), &Opcao_64_Imune_Isenta, 0,
                   QStringLiteral("ENTIDADE IMUNE/ISENTA DE CONTRIBUIÇÃO PREVIDENCIÁRIA:"),
                   {{1, QStringLiteral("SIM")}, {2, QStringLiteral("NÃO")}});
    Coloca_Painel(painel, true);
    // Only immune and exempt entities answer the question.
    const QString forma = Declaracao_Atual.In_Forma_Tributacao.texto();
    Habilita_Painel(painel, forma == QLatin1String("6") || forma == QLatin1String("7"));
}

bool frmInformacoesPrevidenciarias::Desce_Primeiro(int linha) const {
    return linha == Dados_Ficha.Nu_Pri_Lin_Util_col1 + 6;
}

void frmInformacoesPrevidenciarias::Enter_Botao(int) {
    const bool primeira = Declaracao_Atual.In_Qualificacao_PJ.texto() == QLatin1String("1");
    Entrega_Grade(Dados_Ficha.Nu_Pri_Lin_Foco_col1 + (primeira ? 0 : 7));
}

// ---------------------------------------------------------------------------
// Sheet 27

namespace {

// The warning of a percentage (at most 100) typed in a grid row: rows 3, 4 and 6
// hold lines 02, 03 and 05. Empty when the value is within its limit.
QString Aviso_Percentual_27(int linha, const QString& texto) {
    if (linha != 3 && linha != 4 && linha != 6)
        return {};
    // A text that is no amount reads as 0, which no limit refuses.
    const motor::Valor v = motor::Converte_Moeda(texto);
    if (v > motor::Valor::DeInteiro(100))
        return {};
    const motor::Valor doze = motor::Valor::DeInteiro(12);
    if (linha == 3 && v > doze)
        return QStringLiteral("270030");
    if (linha == 4 && v > doze)
        return QStringLiteral("270040");
    if (linha == 6) {
        const bool es = Declaracao_Atual.Co_UF_Logradouro.texto() == QLatin1String("ES");
        if (!es && v > motor::Valor())
            return QStringLiteral("270050");
        if (es && v > motor::Valor::DeInteiro(17))
            return QStringLiteral("270060");
    }
    return {};
}

} // namespace

frmIncentivosFiscais::frmIncentivosFiscais() : frmGenerico(2) {
    setObjectName(QStringLiteral("frmIncentivosFiscais"));
    ModeloMatriz& m = grade_->Matriz();
    // Lines 02 to 06 of the net values and lines 04 and 06 of the percentages in blue.
    m.estiloCelula = [](int linha, int coluna, EstiloCelula& estilo) {
        const bool azul = coluna % 2 == 1 ? linha >= 3 && linha <= 7 : linha == 5 || linha == 7;
        estilo.frente = azul ? QColor(Qt::blue) : QColor(Qt::black);
    };
    // The cell last typed into, for the limits checked when the mouse leaves it.
    auto anterior = m.antesAtualizar;
    m.antesAtualizar = [this, anterior](int linha, int coluna, QString& texto) {
        linhaEditada_ = linha;
        colunaEditada_ = coluna;
        return anterior ? anterior(linha, coluna, texto) : true;
    };
    for (int split : {0, 1})
        grade_->Divisao(split)->viewport()->installEventFilter(this);
}

void frmIncentivosFiscais::showEvent(QShowEvent* evento) {
    Executa_Operacao([&] {
        const bool primeira = primeiraPintura_;
        frmGenerico::showEvent(evento);
        // The cursor starts on the first focus line of the net values.
        if (primeira && !primeiraPintura_ && Dados_Ficha.Nu_Pri_Lin_Foco_col2 > 0)
            grade_->SetCurrentCell(Dados_Ficha.Nu_Pri_Lin_Foco_col2, Dados_Ficha.Nu_Pri_Col_Captacaocol1);
    });
}

bool frmIncentivosFiscais::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() != Qt::RightButton) {
            const int linha = adaptador_->Bookmark(), coluna = adaptador_->Col();
            // The cell last typed into: the one in edit, else the one stored last.
            const bool editando = adaptador_->EditActive();
            const int linhaRegistrada = editando ? linha : linhaEditada_;
            const int colunaRegistrada = editando ? coluna : colunaEditada_;
            // A percentage column of the same period as that cell.
            if (colunaRegistrada >= 2 && coluna >= 2 && coluna % 2 == 0 &&
                Obtem_Trimestre_Coluna(coluna) == Obtem_Trimestre_Coluna(colunaRegistrada)) {
                const QString aviso = Aviso_Percentual_27(linha, adaptador_->Text());
                if (!aviso.isEmpty()) {
                    Mensagem_Habilitada = true;
                    Mensagem(aviso, vbExclamation);
                    grade_->SetCurrentCell(linhaRegistrada, colunaRegistrada);
                    grade_->Divisao(1)->setFocus();
                    return true;
                }
            }
        }
        return frmGenerico::eventFilter(objeto, evento);
    });
}

// ---------------------------------------------------------------------------

void Registra_Janelas_Opcoes() {
    Registra_Ficha(QStringLiteral("frmInformacoesReal"), []() -> QWidget* { return new frmInformacoesReal; });
    Registra_Ficha(QStringLiteral("frmInformacoesPresuArbit"), []() -> QWidget* { return new frmInformacoesPresuArbit; });
    Registra_Ficha(QStringLiteral("frmResumoEntradaSaida"), []() -> QWidget* { return new frmResumoEntradaSaida; });
    Registra_Ficha(QStringLiteral("frmInformacoesPrevidenciarias"),
                   []() -> QWidget* { return new frmInformacoesPrevidenciarias; });
    Registra_Ficha(QStringLiteral("frmIncentivosFiscais"), []() -> QWidget* { return new frmIncentivosFiscais; });
}
