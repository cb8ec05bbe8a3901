/*
 * Builds the summary sheet in two steps. Monta_DadosIniciais reads the shared Declaracao_Atual and
 * returns 42 texts with flags for the lines and frames to show; it touches no widget. The
 * frmDadContr constructor makes one label per line, spreads the labels over frames, then calls
 * that function once and copies texts and flags onto them. The two sides meet only through the
 * line index, 0 to 41, so a caption, its answer and its place in a frame must keep the same
 * number. Nothing refreshes the labels after construction, so a later change to the declaration
 * shows only in a new window.
 */
#include "declaration/frmDadContr.h"

#include "data/banco_dados.h"
#include "shell/formularios.h"
#include "shell/consultas.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("Ficha 01 - Dados Iniciais");
const QString MascaraRecibo = QStringLiteral("@@.@@.@@.@@.@@-@@");

// The fixed captions; lines 6 and 15 start empty.
const char* const Legendas[42] = {
    "Ano-calendário:  ",
    "Situação Especial:  ",
    "Retificadora:  ",
    "Nº do Recibo da VORN a ser Retificada:  ",
    "Período:  ",
    "Forma de Tributação do Lucro:  ",
    "",
    "Apuração do IRPJ e da CSLL:  ",
    "Desenquadramento:  ",
    "Atividade Rural:  ",
    "Apuração e Informações de IPI no Período:  ",
    "Ativos no Exterior:  ",
    "Trimestres de Arbitramento:",
    "CNPJ:  ",
    "Data do Evento:  ",
    "",
    "Operações com o Exterior:  ",
    "Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação Favorecida:  ",
    "Doações a Campanhas Eleitorais: ",
    "Lucro da Exploração:  ",
    "Participações no Exterior:  ",
    "Administradora de Fundos e Clubes de Investimentos:  ",
    "Optante pelo Refis:  ",
    "Apuração do IRPJ e da CSLL por Trimestre:  ",
    "Finor/Finam/Funres: ",
    "Isenção e Redução do Imposto:  ",
    "Optante pelo Paes: ",
    "Participação Permanente em Coligadas ou Controladas: ",
    "Comércio Eletrônico e Tecnologia da Informação: ",
    "Royalties Recebidos do Brasil e do Exterior: ",
    "Royalties Pagos a Beneficiários do Brasil e do Exterior: ",
    "Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e do Exterior: ",
    "Pagamentos ou Remessas a Título de Serviços, Juros e Dividendos a Beneficiários do Brasil e do Exterior: ",
    "Inovação Tecnológica e Desenvolvimento Tecnológico: ",
    "Capacitação de Informática e Inclusão Digital: ",
    "PJ Habilitada no Repes, Recap, Padis, PATVD ou Reidi: ",
    "Pólo Industrial de Manaus e Amazônia Ocidental: ",
    "PJ Comercial Exportadora: ",
    "PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação: ",
    "Inclusão no Simples Nacional: ",
    "PJ Sujeita à Alíquota da CSLL de 15%: ",
    "Optante pelo RTT: ",
};

// The comparison is exact and nothing is trimmed here, so callers trim the code first. An empty
// code matches none of the lists used below and takes the branch for other codes.
bool Um(const QString& codigo, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

// "0" NÃO, "1" SIM; any other answer adds nothing to the caption.
QString SimNao(const QString& flag) {
    if (flag == QLatin1String("0"))
        return QStringLiteral("NÃO");
    if (flag == QLatin1String("1"))
        return QStringLiteral("SIM");
    return QString();
}

// The answers kept as option indexes: "1" SIM, "2" NÃO; "0" (unanswered) adds nothing.
QString SimNao12(const QString& flag) {
    if (flag == QLatin1String("1"))
        return QStringLiteral("SIM");
    if (flag == QLatin1String("2"))
        return QStringLiteral("NÃO");
    return QString();
}

QString Data(const QString& ddmmaaaa) { return Formata_Arroba(ddmmaaaa.trimmed(), QString::fromLatin1(MascaraData)); }

} // namespace

// Answers are appended to their captions with +=, while lines assigned with = lose the caption
// from Legendas and take their whole text from the function called. Clearing a line removes its
// caption too, but leaves a blank label on the sheet unless visivel is also switched off or its
// frame is hidden. Codes 6 and 7 of F take one branch and the other codes another, and the frame
// flags start from the defaults in DadosIniciais.
DadosIniciais Monta_DadosIniciais() {
    const RegDeclaracao& d = Declaracao_Atual;
    DadosIniciais r;
    auto& l = r.linhas;
    for (int i = 0; i < 42; ++i) {
        l[i] = QString::fromUtf8(Legendas[i]);
        // visivel starts all false, so every line is switched on first and the steps below hide
        // those that do not apply.
        r.visivel[i] = true;
    }
    const QString F = d.In_Forma_Tributacao.trimmed();
    const bool imune = Um(F, {"6", "7"});
    const QString ano = Ano_Identificacao(d.In_Situacao_Declaracao, AnoCalendarioAtual, AnoExercicioAtual);

    l[13] += Formata_Arroba(d.Nu_CNPJ.trimmed(), QString::fromLatin1(MascaraCNPJ));
    l[0] += ano;
    // The situation and the event date go together: any code other than "1" blanks both lines,
    // captions included.
    if (d.In_Situacao_Declaracao == "1") {
        l[1] += Nome_Situacao(d.In_Evento.trimmed(), 1);
        l[14] += Data(d.Da_Evento);
    } else {
        l[1].clear();
        l[14].clear();
    }
    l[22] += SimNao(d.In_Refis);
    l[26] += SimNao(d.In_Paes);
    l[11] += SimNao(d.In_Ativo_Exterior);
    l[27] += SimNao(d.In_Participacao_Coligadas);
    l[28] += SimNao(d.In_Comercio_Eletronico);
    l[29] += SimNao(d.In_Royalties_Recebidos);
    l[30] += SimNao(d.In_Royalties_Pagos);
    l[31] += SimNao(d.In_Rendimentos_Brasil_Exterior);
    l[32] += SimNao(d.In_Pagamentos_Brasil_Exterior);
    if (d.In_Qualificacao_PJ == "1") {
        l[37] += SimNao(d.In_Pj_Com_Exportadora);
        l[38] += SimNao(d.In_Efetuou_Vendas_Exportadora);
    } else {
        l[37].clear();
        l[38].clear();
    }
    l[2] += SimNao(d.In_Retificadora);
    if (d.In_Retificadora == "1")
        l[3] += Formata_Arroba(d.Nu_RecDecRetificada.trimmed(), MascaraRecibo);
    else
        l[3].clear();
    // The period limits are held without a year, so it is appended before formatting: "0101" with
    // the year "2010" reaches Data as "01012010".
    l[4] += Data(d.Da_Periodo_Inicial.trimmed() + ano) + QStringLiteral("    a    ") +
            Data(d.Da_Periodo_Final.trimmed() + ano);
    l[5] += Nome_Forma_Tributacao(F, 1);

    // Forms other than 4 and 5 get an empty line here, which linhaTributacao also hides at the
    // end.
    l[12] = Um(F, {"4", "5"}) ? Texto_Trimestres_Arbitramento(d.In_Trimestres_Arbitramento) : QString();
    l[6] = Texto_Qualificacao(F, d.In_Qualificacao_PJ.trimmed(), d.In_Tipo_Entidade_Imunes_Isentas.trimmed(), 0);
    // The caption has to be swapped before the answer is appended, or this assignment would wipe
    // the answer out.
    if (imune)
        l[7] = QStringLiteral("Apuração da CSLL:  ");
    const QString apuracao = d.In_Forma_Apuracao.trimmed();
    // Code "0" and forms 2, 3, 5, 8 and 9 lose the line altogether, while an empty code keeps the
    // caption with no answer. Form 1 with code "2" gives "Apuração do IRPJ e da CSLL:
    // Trimestral"; form 6 with code "3" gives "Apuração da CSLL:  Desobrigada".
    if (apuracao != QLatin1String("0") && !Um(F, {"2", "3", "5", "8", "9"})) {
        if (apuracao == QLatin1String("1"))
            l[7] += QStringLiteral("Anual");
        else if (apuracao == QLatin1String("2"))
            l[7] += QStringLiteral("Trimestral");
        else if (apuracao == QLatin1String("3"))
            l[7] += QStringLiteral("Desobrigada");
    } else {
        l[7].clear();
    }
    l[23] = Um(F, {"8", "9"}) ? Texto_Periodos_Apuracao(d.In_Trimestres_Apuracao_IR_CSLL) : QString();

    const bool anualOuTrimestral = Um(apuracao, {"1", "2"});
    if (imune) {
        if (d.In_Desenquadramento == "1")
            l[8] += QStringLiteral("SIM") + QStringLiteral("              Data do Desenquadramento:  ") +
                    Data(d.Da_Desenquadramento);
        else
            l[8] += QStringLiteral("NÃO ");
        r.quadroAliquota = anualOuTrimestral;
        if (anualOuTrimestral) {
            l[40] += SimNao12(d.In_PJ_Sujeita_Aliquota_CSLL_15);
            l[41] += SimNao12(d.In_Optante_RTT);
        } else {
            l[40].clear();
            l[41].clear();
            r.visivel[40] = r.visivel[41] = false;
        }
        for (int i = 33; i <= 39; ++i) {
            l[i].clear();
            r.visivel[i] = false;
        }
        const QString tipo = d.In_Tipo_Entidade_Imunes_Isentas.trimmed();
        r.quadroFundos = Um(tipo, {"06", "11", "12"});
        if (r.quadroFundos)
            l[21] = Texto_Caracteristicas(F, tipo, 5, d.In_Fundos_Clubes, QString());
        r.quadroExterior = false;
        r.quadroCaracteristicas = false;
    } else {
        l[8].clear();
        l[40] += SimNao12(d.In_PJ_Sujeita_Aliquota_CSLL_15);
        if (Um(F, {"1", "2", "4", "5", "8", "9"}))
            l[41] += SimNao12(d.In_Optante_RTT);
        else
            l[41].clear();
        if (d.In_Desenquadramento == "1")
            l[39] += QStringLiteral("SIM") + QStringLiteral("        Data da Inclusão: ") + Data(d.Da_Desenquadramento);
        else
            l[39] += QStringLiteral("NÃO ");
        const QString q = d.In_Qualificacao_PJ.trimmed();
        l[21] = Texto_Caracteristicas(F, q, 5, d.In_Fundos_Clubes, QString());
        l[16] += SimNao(d.In_Oper_Exterior);
        if (d.In_Oper_Exterior == "1")
            l[17] += SimNao(d.In_Oper_Exterior_Pessoa);
        else
            l[17].clear();
        l[20] = Texto_Caracteristicas(F, q, 4, d.In_Lucro_Exterior, d.In_Refis);
        l[25] = Texto_Caracteristicas(F, q, 8, d.In_Isencao_Reducao, d.In_Refis);
        l[18] = Texto_Caracteristicas(F, q, 2, d.In_Doacoes_Eleitorais, QString());
        l[19] = Texto_Caracteristicas(F, q, 3, d.In_Lucro_Exploracao, QString());
        l[9] = Texto_Caracteristicas(F, q, 9, d.In_AtivRural, QString());
        l[24] = Texto_Caracteristicas(F, q, 10, d.In_FinorFinamFunres, QString());
        l[33] += SimNao(d.In_Inovacao_Tecnologica);
        l[34] += SimNao(d.In_Capacitacao_Informatica);
        l[35] += SimNao(d.In_Repes_Recap);
        l[36] += SimNao(d.In_Polo_Manaus);
        r.quadroCaracteristicas = false;
        // These six lines were assigned, not appended, so a characteristic without text is really
        // blank. If one of them kept its caption, the frame would stay on the sheet with no
        // content.
        for (int i : {24, 9, 19, 18, 25, 20})
            if (!l[i].trimmed().isEmpty())
                r.quadroCaracteristicas = true;
    }
    // Unlike SimNao, this reads an unanswered flag as "NÃO".
    l[10] += d.In_IPI == "1" ? QStringLiteral("SIM") : QStringLiteral("NÃO");

    // The frame that shows one of the lines 8, 12 and 23.
    if (Um(F, {"4", "5"}))
        r.linhaTributacao = 12;
    else if (Um(F, {"8", "9"}))
        r.linhaTributacao = 23;
    else if (imune)
        r.linhaTributacao = 8;
    r.quadroTributacao = r.linhaTributacao >= 0;
    for (int i : {8, 12, 23})
        r.visivel[i] = i == r.linhaTributacao;
    return r;
}

frmDadContr::frmDadContr(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("frmDadContr"));
    setWindowTitle(Titulo);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, including a db::Erro thrown by
    // Monta_DadosIniciais.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;

    for (int i = 0; i < 42; ++i) {
        lblDados[i] = new QLabel(this);
        lblDados[i]->setObjectName(QStringLiteral("lblDados_%1").arg(i));
        lblDados[i]->setWordWrap(true);
        // Plain text keeps a "<" or "&" in the declaration's data from being read as markup.
        lblDados[i]->setTextFormat(Qt::PlainText);
    }
    auto* layout = new QVBoxLayout(Area_Rolavel(this));
    auto* titulo = new QLabel(Titulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(titulo);

    // Adding a label to the frame's layout moves it from the window into that frame, so a label
    // may be listed only once. The calls below place each of the 42 labels exactly once, and the
    // order in a list is the order on the screen.
    const auto quadro = [this](QWidget* dono, std::initializer_list<int> linhas) {
        auto* f = new QFrame(dono);
        f->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(f);
        for (int i : linhas)
            v->addWidget(lblDados[i]);
        return f;
    };
    layout->addWidget(quadro(this, {13, 2, 0, 22, 3, 26, 1, 14}));
    layout->addWidget(quadro(this, {4, 15, 5, 7, 6}));
    fraEmpresa = new QFrame(this);
    fraEmpresa->setObjectName(QStringLiteral("fraEmpresa"));
    // The whole block stays hidden until the last line of the constructor, when the frames inside
    // it have their final visibility.
    fraEmpresa->setVisible(false);
    auto* empresa = new QVBoxLayout(fraEmpresa);
    fraTributacao = quadro(fraEmpresa, {8, 12, 23});
    fraAliquota = quadro(fraEmpresa, {40, 41, 39});
    fraFundos = quadro(fraEmpresa, {21});
    fraExterior = quadro(fraEmpresa, {16, 17});
    fraCaracteristicas = quadro(fraEmpresa, {20, 25, 18, 19, 9, 24});
    for (QFrame* f : {fraTributacao, fraAliquota, fraFundos, fraExterior, fraCaracteristicas})
        empresa->addWidget(f);
    empresa->addWidget(quadro(fraEmpresa, {10, 11, 27, 37, 38}));
    empresa->addWidget(quadro(fraEmpresa, {28, 29, 30, 31, 32, 33, 34, 35, 36}));
    // The note keeps its doubled blanks; "Nova" and "Declaração" stand out in bold.
    auto* nota = new QLabel(QStringLiteral("<span style=\"white-space:pre-wrap\">Para  alterar  dados  desta  ficha,  "
                                           "selecionar  a  função  <b>Nova</b>  do  menu  <b>Declaração</b>   e  "
                                           "informar  o  CNPJ,  o ano-calendário  e  se  a  declaração  é  "
                                           "retificadora  ou  não.</span>"),
                            fraEmpresa);
    nota->setTextFormat(Qt::RichText);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    empresa->addWidget(nota);
    layout->addWidget(fraEmpresa);
    layout->addStretch();

    const DadosIniciais dados = Monta_DadosIniciais();
    for (int i = 0; i < 42; ++i) {
        lblDados[i]->setText(dados.linhas[i]);
        lblDados[i]->setVisible(dados.visivel[i]);
    }
    fraTributacao->setVisible(dados.quadroTributacao);
    fraAliquota->setVisible(dados.quadroAliquota);
    fraFundos->setVisible(dados.quadroFundos);
    fraExterior->setVisible(dados.quadroExterior);
    fraCaracteristicas->setVisible(dados.quadroCaracteristicas);
    fraEmpresa->setVisible(true);
}
