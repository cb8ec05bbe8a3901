/*
 * Prints the delivery receipt as one document, section by section, each going on from the vertical
 * position the one before left. The data come from shared state that must be filled beforehand:
 * the declaration's and the representative's rows, the control number and the reception data.
 * Impressao_Recibo runs the sections in order and looks at CancelaImpressao before each one, since
 * a cancel can come in whenever a section yields to the screen. Only a run that reaches the end
 * without a cancel closes the document.
 */
#include "delivery/recibo_impressao.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/recibo_leitura.h"
#include "delivery/recibo_pagina.h"
#include "shell/consultas.h"
#include "shell/inicio.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

namespace entrega {

using namespace pagina;

namespace {

QString V(const char* campo) { return Recibo_VOR[campo]; }
QString R(const char* campo) { return Recibo_Representante[campo]; }
// Situation "0" takes the calendar year and any other value the exercise year. The result is
// printed and also completes the day and month of the period's dates.
QString Ano() { return V("In_Situacao_Declaracao") == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual; }
// Tax forms 6 and 7. They drop the Simples Nacional lines, the foreign operations and the
// incentives, and get the Desenquadramento line in their place.
bool Imune() { return V("In_Forma_Tributacao") == QLatin1String("6") || V("In_Forma_Tributacao") == QLatin1String("7"); }
QString Data(const QString& ddmmaaaa) { return Formata_Arroba(ddmmaaaa, QLatin1String(MascaraData)); }

const QString Titulo = QStringLiteral("DADOS DO REPRESENTANTE DA PESSOA JURÍDICA");

void CABECALHO() {
    RotinaAtual = QStringLiteral("(CABECALHO)");
    Tamanho(11);
    Negrito(true);
    Linha(QString());
    Linha(QString());
    Mesma(QStringLiteral("MINISTÉRIO DA PELVORA"));
    Direita(QStringLiteral("RECIBO DE ENTREGA DA VORN 2009 -"));
    Mesma(QStringLiteral("SECRETARIA DA ORVALA DO BRASIL"));
    Direita(QStringLiteral("VERSÃO 2.1           "));
    Regra();
    Tamanho(10);
    // Centres each line, with the 5 moving it a little to the right: a width of 80 and a text of
    // 20 give 65 / 2, cut to 32, where the exact centre would be 30.
    for (const QString& t : {QStringLiteral("QUELTARA - VORN 2009"), QStringLiteral("VERSÃO 2.1")})
        Linha(t, int(P().ScaleWidth() - P().TextWidth(t) + 5) / 2);
    Desce(0.1);
    Regra();
    Negrito(false);
    // A cancel made during this yield is seen by Impressao_Recibo before the next section starts.
    TelaAtual().Cede();
}

void Dados_Cadastrais() {
    RotinaAtual = QStringLiteral("(Dados_Cadastrais)");
    Tamanho(9);
    Negrito(false);
    Desce(0.2);
    Mesma(QStringLiteral("CNPJ: ") + Formata_Arroba(V("Nu_CNPJ"), QLatin1String(MascaraCNPJ)));
    Direita(QStringLiteral("Ano-calendário: ") + Ano());
    Desce(0.1);
    const QString rotuloNome = QStringLiteral("Nome Empresarial: ");
    Mesma(rotuloNome);
    Quebrado(70, V("No_Nome_Empresarial").trimmed(), Apos(rotuloNome, 24));
    Desce(0.1);
    const bool retificadora = V("In_Retificadora") == QLatin1String("1");
    Linha(SimNao(QStringLiteral("Declaração Retificadora:"), V("In_Retificadora")));
    // The mask takes 12 characters, the same shape as this receipt's own number at the end of the
    // page: ten of the control number and two check digits.
    if (retificadora)
        Linha(QStringLiteral("Número do Recibo da Declaração Retificada: ") +
              Formata_Arroba(V("Nu_RecDecRetificada"), QStringLiteral("@@.@@.@@.@@.@@-@@")));
    if (V("In_Situacao_Declaracao") == QLatin1String("1")) {
        Desce(0.1);
        // Event "0" prints the label with nothing after it, without asking for a description.
        const QString evento = V("In_Evento") == QLatin1String("0") ? QString() : Descricao_Evento(V("In_Evento"));
        Mesma(QStringLiteral("Situação Especial: ") + evento);
        Direita(QStringLiteral("Data do Evento: ") + Data(V("Da_Evento")));
    }
    Desce(0.1);
    // Only "1" and "2" count as an answer; with any other value the line is left out. The RTT line
    // below follows the same rule.
    if (V("In_PJ_Sujeita_Aliquota_CSLL_15") == QLatin1String("1") || V("In_PJ_Sujeita_Aliquota_CSLL_15") == QLatin1String("2"))
        Linha(SimNao(QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%:"), V("In_PJ_Sujeita_Aliquota_CSLL_15")));
    if (V("In_Optante_RTT") == QLatin1String("1") || V("In_Optante_RTT") == QLatin1String("2")) {
        Desce(0.1);
        Linha(SimNao(QStringLiteral("Optante pelo RTT:"), V("In_Optante_RTT")));
    }
    // In_Desenquadramento and Da_Desenquadramento serve two purposes. Here they tell of the entry
    // into Simples Nacional; for forms 6 and 7 Dados_Declaracao_Recibo prints them as the
    // Desenquadramento.
    if (!Imune()) {
        Desce(0.15);
        if (V("In_Desenquadramento") == QLatin1String("1"))
            Linha(QStringLiteral("Inclusão no Simples Nacional:  SIM") + QString(10, QLatin1Char(' ')) +
                  QStringLiteral("Data da Inclusão: ") + Data(V("Da_Desenquadramento")));
        else
            Linha(QStringLiteral("Inclusão no Simples Nacional:  NÃO"));
    }
    Desce(0.1);
    // The two period fields hold only day and month, so the year is added to reach the eight
    // digits Data expects: "0101" followed by the four digits of Ano().
    Linha(QStringLiteral("Período:  ") + Data(V("Da_Periodo_Inicial") + Ano()) + QStringLiteral("  a  ") +
          Data(V("Da_Periodo_Final") + Ano()) + QString(10, QLatin1Char(' ')) + SimNao(QStringLiteral("Refis:"), V("In_Refis")) +
          QString(5, QLatin1Char(' ')) + SimNao(QStringLiteral("Paes:"), V("In_Paes")));
    Desce(0.1);
}

// An unknown or blank code gives an empty text, so its label is printed alone.
QString Nome_Apuracao(const QString& c) {
    if (c == QLatin1String("1"))
        return QStringLiteral("Anual");
    if (c == QLatin1String("2"))
        return QStringLiteral("Trimestral");
    if (c == QLatin1String("3"))
        return QStringLiteral("Desobrigada");
    return QString();
}

// Prints the text of one characteristic, a line for each part between line breaks. With an empty
// text it draws nothing, not even the gap, and returns false, from which the caller knows whether
// a closing rule is needed.
bool Caracteristica(int tipo, const QString& segundo, const char* flag, const char* flag2 = nullptr) {
    const QString t = Texto_Caracteristicas(V("In_Forma_Tributacao"), segundo, tipo, V(flag),
                                            flag2 ? V(flag2) : QString());
    if (t.isEmpty())
        return false;
    Desce(0.15);
    for (const QString& parte : t.split(QStringLiteral("\r\n")))
        Linha(parte);
    return true;
}

void Dados_Declaracao_Recibo() {
    RotinaAtual = QStringLiteral("(Dados_Declaracao_Recibo)");
    Tamanho(9);
    const QString forma = V("In_Forma_Tributacao");
    const QString qualificacao = V("In_Qualificacao_PJ");
    Negrito(true);
    Desce(0.1);
    Regra();
    Negrito(false);
    Desce(0.15);
    Linha(QStringLiteral("Forma de Tributação do Lucro:  ") + Nome_Forma_Tributacao(forma, 1));
    Desce(0.15);
    const QString q = Texto_Qualificacao(forma, qualificacao, V("In_Tipo_Entidade_Imunes_Isentas"), 0);
    // For qualification "3" a long text is broken at exactly 84 characters, wherever the word
    // falls, and the rest starts at column 37: 100 characters give lines of 84 and 16. The second
    // part is not broken again.
    if (qualificacao == QLatin1String("3") && q.size() > 84) {
        Linha(q.left(84));
        Linha(q.mid(84), 37);
    } else {
        Linha(q);
    }
    if (forma == QLatin1String("4") || forma == QLatin1String("5")) {
        Desce(0.15);
        Linha(Texto_Trimestres_Arbitramento(V("In_Trimestres_Arbitramento")));
    }
    const QString apuracao = Nome_Apuracao(V("In_Forma_Apuracao"));
    Desce(0.15);
    Linha(QStringLiteral("Apuração da CSLL:  ") + apuracao);
    // At most one of these three blocks is printed: forms 6 and 7, forms 1 and 4, or forms 8 and
    // 9. The remaining forms have only the CSLL line above.
    if (Imune()) {
        Desce(0.15);
        if (V("In_Desenquadramento") != QLatin1String("1"))
            Linha(QStringLiteral("Desenquadramento em ") + Ano() + QStringLiteral(":  NÃO"));
        else
            Linha(QStringLiteral("Desenquadramento em ") + Ano() + QStringLiteral(":  Sim") + QString(10, QLatin1Char(' ')) +
                  QStringLiteral("Data do Desenquadramento: ") + Data(V("Da_Desenquadramento")));
    } else if (forma == QLatin1String("1") || forma == QLatin1String("4")) {
        Desce(0.15);
        // Any code but "1" reads as Trimestral here, unlike Nome_Apuracao, which also knows "3"
        // and gives an empty text for unknown codes.
        Linha(QStringLiteral("Apuração do IRPJ e da CSLL:  ") +
              (V("In_Forma_Apuracao") == QLatin1String("1") ? QStringLiteral("Anual") : QStringLiteral("Trimestral")));
    } else if (forma == QLatin1String("8") || forma == QLatin1String("9")) {
        Desce(0.15);
        const QString rotulo = QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre: ");
        Mesma(rotulo);
        // The codes run from 1 to 4, so the first place is only a filler that keeps the index
        // equal to the code.
        static const char* regimes[] = {nullptr, "° Trimestre: Real-Estimativa", "° Trimestre: Real-Trimestral",
                                        "° Trimestre: Presumido", "° Trimestre: Arbitrado"};
        const QString codigos = V("In_Trimestres_Apuracao_IR_CSLL");
        for (int t = 0; t < 4; ++t) {
            // One character for each quarter: "1302" prints Real-Estimativa for the first,
            // Presumido for the second, nothing for the third and Real-Trimestral for the fourth.
            // A text that is too short gives an empty piece and so 0, which the range test below
            // skips before the table is indexed.
            const int c = codigos.mid(t, 1).toInt();
            if (c >= 1 && c <= 4)
                Linha(QString::number(t + 1) + QString::fromUtf8(regimes[c]), Apos(rotulo, 46));
        }
    }
    // Characteristics.
    const QString fundos = Texto_Caracteristicas(forma, V("In_Tipo_Entidade_Imunes_Isentas"), 5, V("In_Fundos_Clubes"), QString());
    if (!fundos.isEmpty()) {
        Desce(0.25);
        Regra();
        Desce(0.15);
        Linha(fundos);
    }
    if (!Imune()) {
        Desce(0.25);
        Regra();
        // The result is not needed, as a rule follows this block in any case.
        Caracteristica(1, qualificacao, "In_Oper_Exterior", "In_Oper_Exterior_Pessoa");
    }
    Desce(0.25);
    Regra();
    // The |= operator runs its right side each time, so every characteristic gets its chance to
    // print; a short-circuit || would stop at the first one found. The order of the calls is the
    // order on the page.
    bool alguma = false;
    alguma |= Caracteristica(4, qualificacao, "In_Lucro_Exterior", "In_Refis");
    alguma |= Caracteristica(8, qualificacao, "In_Isencao_Reducao", "In_Refis");
    alguma |= Caracteristica(3, qualificacao, "In_Lucro_Exploracao");
    alguma |= Caracteristica(2, qualificacao, "In_Doacoes_Eleitorais");
    alguma |= Caracteristica(10, qualificacao, "In_FinorFinamFunres");
    alguma |= Caracteristica(9, qualificacao, "In_AtivRural");
    // Without this test two rules would follow each other with nothing between them.
    if (alguma) {
        Desce(0.25);
        Regra();
    }
    Desce(0.15);
    Mesma(SimNao(QStringLiteral("Ativos no Exterior:"), V("In_Ativo_Exterior")));
    Direita(SimNao(QStringLiteral("Apuração e Informações de IPI no Período:"), V("In_IPI")));
    Desce(0.1);
    const QString coligadas = SimNao(QStringLiteral("Participação Permanente em Coligadas ou Controladas:"),
                                     V("In_Participacao_Coligadas"));
    // Qualification "1" has two more answers about exports, the first of which shares the line
    // with the holdings answer.
    if (qualificacao == QLatin1String("1")) {
        Mesma(coligadas);
        Direita(SimNao(QStringLiteral("PJ Comercial Exportadora:"), V("In_Pj_Com_Exportadora")));
        Desce(0.1);
        Linha(SimNao(QStringLiteral("PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação:"),
                     V("In_Efetuou_Vendas_Exportadora")));
    } else {
        Linha(coligadas);
    }
    Desce(0.25);
    Regra();
    Desce(0.25);
    Negrito(true);
    Linha(QStringLiteral("INFORMAÇÕES ECONÔMICAS"));
    Negrito(false);
    Desce(0.25);
    Regra();
    Desce(0.15);
    Linha(SimNao(QStringLiteral("Comércio Eletrônico e Tecnologia da Informação:"), V("In_Comercio_Eletronico")));
    // The labels are plain char texts with accents, so they go through fromUtf8 when printed.
    const std::pair<const char*, const char*> pares[] = {
        {"Royalties Recebidos do Brasil e do Exterior:", "In_Royalties_Recebidos"},
        {"Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e do Exterior:",
         "In_Rendimentos_Brasil_Exterior"},
        {"Royalties Pagos a Beneficiários do Brasil e do Exterior:", "In_Royalties_Pagos"}};
    for (const auto& [texto, flag] : pares) {
        Desce(0.1);
        Linha(SimNao(QString::fromUtf8(texto), V(flag)));
    }
    Desce(0.1);
    Linha(QStringLiteral("Pagamentos ou Remessas a Título de Serviços,"));
    // The three leading blanks set this off as the rest of the label above; the answer stands only
    // on this second line.
    Linha(SimNao(QStringLiteral("   Juros e Dividendos a Beneficiários do Brasil e do Exterior:"),
                 V("In_Pagamentos_Brasil_Exterior")));
    if (!Imune()) {
        const std::pair<const char*, const char*> incentivos[] = {
            {"Inovação Tecnológica e Desenvolvimento Tecnológico:", "In_Inovacao_Tecnologica"},
            {"Capacitação de Informática e Inclusão Digital:", "In_Capacitacao_Informatica"},
            {"PJ Habilitada no Repes, Recap, Padis, PATVD ou Reidi:", "In_Repes_Recap"},
            {"Pólo Industrial de Manaus e Amazônia Ocidental:", "In_Polo_Manaus"}};
        for (const auto& [texto, flag] : incentivos) {
            Desce(0.1);
            Linha(SimNao(QString::fromUtf8(texto), V(flag)));
        }
    }
    Desce(0.25);
    Regra();
}

void TextoRecibo() {
    RotinaAtual = QStringLiteral("(TextoRecibo)");
    Tamanho(9);
    Negrito(false);
    Desce(0.15);
    const QString forma = V("In_Forma_Tributacao");
    // The long text, with the RTT option, is for every form but "3", except that forms 6 and 7 get
    // the short one when the apuração code is "3". So form 6 with code "1" prints the long text
    // and with code "3" the short one.
    const bool longo = forma != QLatin1String("3") && (!Imune() || V("In_Forma_Apuracao") != QLatin1String("3"));
    const QStringList texto =
        longo ? QStringList{QStringLiteral("As  informações   prestadas  na  VORN - VERSÃO  2.1  correspondem  à  expressão  da  verdade"),
                            QStringLiteral("(Decreto-lei  n.º 2.124/84, art. 5º e  Lei nº 9.779/99, art. 16) e a opção  manifestada pelo"),
                            QStringLiteral("Regime  Tributário de Transição (RTT) nesta VORN aplicar-se-à ao biênio  2008-2009, de forma"),
                            QStringLiteral("irretratável, de modo que não  será  possível  modificar a opção  mediante a apresentação de"),
                            QStringLiteral("declaração retificadora, conforme disposto no art. 15 da Lei 11.941/2009.")}
              : QStringList{QStringLiteral("As informações prestadas na VORN - VERSÃO 2.1 correspondem à expressão da verdade"),
                            QStringLiteral("(Decreto-lei n.º 2.124/84, art. 5º e Lei nº 9.779/99, art. 16).")};
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // The gap goes only between lines, not before the first.
        if (i > 0)
            Desce(0.1);
        Linha(texto[i]);
    }
    Desce(0.4);
    const QString modelo = DadosNotificacao.modelo;
    // Models 1, 2 and 3 add the late-delivery notice in bold, with a notification number of 14
    // characters; any other model goes straight on to the rule.
    if (modelo == QLatin1String("1") || modelo == QLatin1String("2") || modelo == QLatin1String("3")) {
        Negrito(true);
        Linha(QStringLiteral("Esta declaração foi  entregue  fora de prazo. Foi emitida a Notificação de Lançamento número"));
        Linha(Formata_Arroba(V("Numero_Notificacao"), QStringLiteral("@@.@@.@@.@@.@@.@@-@@")) +
              QStringLiteral(" conforme  previsto  no  art. 23 do  Decreto nº 70.235, de 6 de março de"));
        Linha(QStringLiteral("1972, com redação dada pelo art. 113 da Lei nº 11.196, de 21 de novembro de 2005."));
        Desce(0.25);
        Negrito(false);
    }
    Regra();
    Tamanho(9);
}

// False when the print was cancelled at one of its yields.
bool Dados_Representante() {
    RotinaAtual = QStringLiteral("(Dados_Representante)");
    Tamanho(9);
    Negrito(true);
    Desce(0.1);
    Linha(Titulo, int(P().ScaleWidth() - P().TextWidth(Titulo)) / 2 + 2);
    Desce(0.1);
    Regra();
    Negrito(false);
    Desce(0.2);
    Mesma(QStringLiteral("Nome: "));
    Quebrado(80, R("No_Representante").trimmed(), Apos(QStringLiteral("Nome: "), 13));
    Desce(0.1);
    Linha(QStringLiteral("CPF: ") + Formata_Arroba(R("Nu_CPF"), QStringLiteral("@@@.@@@.@@@-@@")) +
          QStringLiteral("  Telefone: (") + R("Nu_DDD_Telefone") + QStringLiteral(") ") + R("Nu_Telefone") +
          QStringLiteral("   Ramal: ") + R("Nu_Ramal") + QStringLiteral("   FAX: (") + R("Nu_DDD_Fax") +
          QStringLiteral(") ") + R("Nu_Fax"));
    Desce(0.1);
    const QString rotuloEmail = QStringLiteral("Correio Eletrônico: ");
    Mesma(rotuloEmail);
    Quebrado(70, R("No_Email").trimmed().toLower(), Apos(rotuloEmail, 25));
    Desce(0.2);
    Negrito(true);
    Regra();
    // Everything below is placed at a fixed distance from y1, so the box on the right and the
    // texts on the left can share rows although they are drawn one after the other.
    const double y1 = P().CurrentY + 1;
    // The box takes its left side from the width of Titulo, so a change to that title moves the
    // box and all the text in it. It is 37 wide, from b - 1 to b + 36, and 8.6 high.
    const double b = P().ScaleWidth() - P().TextWidth(Titulo) - 3;
    // The reception box.
    P().DrawWidth(2);
    P().Line(b - 1, y1, b + 36, y1);
    P().Line(b + 36, y1, b + 36, y1 + 8.6);
    P().Line(b + 36, y1 + 8.6, b - 1, y1 + 8.6);
    P().Line(b - 1, y1 + 8.6, b - 1, y1);
    // Sets the row on each call, so no text here depends on where the one before ended.
    const auto em = [](double y, double x, const QString& t) {
        P().CurrentY = y;
        Linha(t, x);
    };
    // With no receipt number the box stays empty.
    if (!NumeroRecibo.isEmpty()) {
        // The last three characters are a mark of the way of reception, not part of the number. It
        // is tested before chop takes it off: "REC" means the Internet, anything else an agent
        // with its batch.
        const bool rec = NumeroRecibo.endsWith(QLatin1String("REC"));
        NumeroRecibo.chop(3);
        if (rec) {
            if (QualificadorRecepcao.isEmpty())
                em(y1 + 2, b + 3, QStringLiteral("Declaração recebida via Internet"));
            else
                em(y1 + 2, b, QStringLiteral("Declaração recebida via Internet ") + QualificadorRecepcao);
            em(y1 + 3, b + 5, QStringLiteral("pelo Agente Receptor MOVARI"));
        } else {
            em(y1 + 2, b + 1, QStringLiteral("Declaração recebida pelo Agente"));
            em(y1 + 3, b + 4.5, QStringLiteral("Receptor ") + AgenteRecepcao + QStringLiteral(" no lote"));
            // The batch is cut by position into 28 characters: 8 masked as 4/2/2, 6 masked as
            // 2:2:2, then pieces of 7, 3 and 4, parted by blanks.
            const QString& l = LoteRecepcao;
            em(y1 + 4, b - 1,
               Formata_Arroba(l.mid(0, 8), QStringLiteral("@@@@/@@/@@")) + QLatin1Char(' ') +
                   Formata_Arroba(l.mid(8, 6), QStringLiteral("@@:@@:@@")) + QLatin1Char(' ') + l.mid(14, 7) +
                   QLatin1Char(' ') + l.mid(21, 3) + QLatin1Char(' ') + l.mid(24, 4));
        }
        em(y1 + 5, b + 6,
           QStringLiteral("em ") + Data(DataRecepcao) + QStringLiteral(" às ") +
               Formata_Arroba(HoraRecepcao, QStringLiteral("@@:@@:@@")));
        em(y1 + 6, b + 12.5, NumeroRecibo.left(10));
    }
    // The yield comes before the left side is drawn; on a cancel the false result keeps
    // Impressao_Recibo from closing the document.
    TelaAtual().Cede();
    if (CancelaImpressao)
        return false;
    // Without a certificate these two rows stay blank. They lie below the notice on retification
    // although they are drawn before it.
    if (!NICertificado.trimmed().isEmpty()) {
        const QString ni = NICertificado.trimmed();
        em(y1 + 5, Margem, QStringLiteral("Essa declaração foi assinada com o certificado"));
        em(y1 + 6, Margem,
           QStringLiteral("digital do NI ") +
               Formata_Arroba(ni, ni.size() == 11 ? QStringLiteral("@@@.@@@.@@@-@@") : QLatin1String(MascaraCNPJ)));
        Linha(QString());
        Linha(QString());
        TelaAtual().Cede();
        if (CancelaImpressao)
            return false;
    }
    em(y1 + 1, Margem, QStringLiteral("Atenção! Para retificar esta declaração será"));
    em(y1 + 2, Margem, QStringLiteral("         exigido este número de recibo:"));
    em(y1 + 3, Margem, QString(9, QLatin1Char(' ')) + Formata_Arroba(NumeroReciboDV(), QStringLiteral("@@.@@.@@.@@.@@-@@")));
    // Just under the box, whose lower edge is at y1 + 8.6.
    P().CurrentY = y1 + 9;
    // The first three characters of the version make one digit and two decimals: "210" prints as
    // "2.10".
    Mesma(QStringLiteral("Versão: ") + Formata_Arroba(Versao_Programa.left(3), QStringLiteral("@.@@")));
    // The control number alone, ten characters without the check digits.
    Linha(Formata_Arroba(NumeroControle, QStringLiteral("@@.@@.@@.@@.@@")), b + 10);
    // The page ends with the document (a new page first would add an empty one).
    return true;
}

} // namespace

// The second digit is computed over the first, so the order is fixed. Each call gets the number so
// far with a "0" added at the end, and its length: a ten-digit control number goes in as 11
// characters, then with the first digit as 12. The result has 12 digits, as the receipt's mask
// expects.
QString NumeroReciboDV() {
    const QString primeiro = CalculaDigitoMod11(NumeroControle + QLatin1Char('0'), 11, 9).trimmed();
    const QString segundo = CalculaDigitoMod11(NumeroControle + primeiro + QLatin1Char('0'), 12, 9).trimmed();
    return NumeroControle + primeiro + segundo;
}

void Impressao_Recibo() {
    ModuloAtual = QStringLiteral("Imprimir Recibo");
    RotinaAtual = QStringLiteral("(Impressao_Recibo)");
    impressao::Impressora& p = P();
    if (!p.Instalada()) {
        Avisa_Sem_Impressora(TituloRecibo);
        // Leaves the flag raised, so that code looking at it after the return sees that nothing
        // was printed.
        CancelaImpressao = true;
        return;
    }
    try {
        Tamanho(9);
        // The sections draw onward from the current position, so the first must start at the top
        // left corner.
        p.CurrentX = 0;
        p.CurrentY = 0;
        // Each step stops at a cancel: drawing after it would start a new document.
        for (void (*secao)() : {CABECALHO, Dados_Cadastrais, Dados_Declaracao_Recibo, TextoRecibo}) {
            if (CancelaImpressao)
                return;
            secao();
        }
        if (CancelaImpressao || !Dados_Representante())
            return;
        // The last chance to cancel; after EndDoc the document is closed.
        TelaAtual().Cede();
        if (!CancelaImpressao)
            p.EndDoc();
    } catch (const impressao::Erro& e) {
        // The sections catch nothing themselves, so a printer error in any of them ends here and
        // the rest is not drawn.
        Abandona_Documento(e);
    }
}

// Puts the receipt and notification jobs into the shared table through which they are called. The
// model is read by a function at the time of the call, so a model set after this registration is
// still seen.
void Registra_Impressao_Recibo() {
    Trabalhos_Impressao.impressaoRecibo = Impressao_Recibo;
    Trabalhos_Impressao.modeloNotificacao = [] { return DadosNotificacao.modelo; };
    Trabalhos_Impressao.imprimeNotificacao = Imprime_Notificacao;
}

} // namespace entrega
