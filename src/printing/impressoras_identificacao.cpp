// The identification sheets: the declaration's choices (01), the company's data (02)
// and its representative and the person who filled it in (03).

#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "sheets/engine/motor.h"
#include "shell/consultas.h"
#include "shell/impressao.h"
#include "shell/principal.h"
#include "shell/utilitarios.h"

namespace {

using namespace lista;

// A field of the declaration being printed, as stored (a Null is empty).
QString D(const char* campo) {
    // The text is returned with its blanks, as names, addresses and masked numbers want it; DT is
    // the one to use for codes that are compared.
    const QVariant v = DeclaracaoImpressao.Valor(QLatin1String(campo));
    return v.isNull() ? QString() : v.toString();
}
// Blanks around a stored code would make comparisons such as == "1" fail, so codes are read
// through here.
QString DT(const char* campo) {
    return D(campo).trimmed();
}
// Turns a stored yes/no code into its printed answer.
QString SN(const char* campo) {
    return Sim_Nao(DT(campo));
}

// A step, then the text ending its line (its lines, when it holds line breaks: the
// further ones from the left edge).
void Passo(double f, const QString& texto) {
    // Splitting an empty text still gives one empty element, so a call with no text prints an
    // empty line and the rows below keep their place. CurrentX is left at 0 after the last line
    // too; whoever prints next without a step starts at the left edge.
    AvancaLinha(f, 3);
    const QStringList linhas = texto.split(FimDeLinha());
    for (const QString& l : linhas) {
        P().Print(l);
        P().CurrentX = 0;
    }
}

// The table is a bare pointer, so quantos must equal its number of entries. The ok flag is needed
// because toInt returns 0 for a non-numeric code, which would otherwise pick entry 0. With 10
// entries, "9" gives the last one and "10" an empty text.
QString Texto_Tabela(const char* const* textos, int quantos, const QString& codigo) {
    bool ok = false;
    const int n = codigo.toInt(&ok);
    return ok && n >= 0 && n < quantos ? QString::fromUtf8(textos[n]) : QString();
}

// Position stands for the quarter and '1' marks it: "1011" gives "1° Trimestre, 3° Trimestre e 4°
// Trimestre". Characters after the fourth are ignored, and a shorter text just has fewer quarters.
QString Trimestres_Arbitramento(const QString& digitos) {
    QStringList t;
    for (int i = 0; i < 4 && i < digitos.size(); ++i)
        if (digitos.at(i) == QLatin1Char('1'))
            t << QString::number(i + 1) + QStringLiteral("° Trimestre");
    // With one quarter there is nothing to join, and with none value(0) returns an empty string
    // instead of reading past the list. From two on, the last is taken off to follow " e ".
    if (t.size() < 2)
        return t.value(0);
    const QString ultimo = t.takeLast();
    return t.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

// Prints the rows of sheet 01 from top to bottom; their choice hangs mainly on the form of
// taxation f and the qualification q. It opens with a text on the current row, so the caller sets
// font and position first.
void Corpo_01() {
    const QString f = DT("In_Forma_Tributacao");
    const QString q = DT("In_Qualificacao_PJ");
    // Forms 6 and 7 are the immune and the exempt entities; they share one set of rows, and the
    // tests on imune below choose between it and the set for the others.
    const bool imune = f == QLatin1String("6") || f == QLatin1String("7");
    // Tells whether f is one of the forms in a blank-separated list. The list is split and whole
    // elements are compared, so an empty f matches nothing.
    const auto forma = [&f](const char* lista) {
        return QString::fromLatin1(lista).split(QLatin1Char(' ')).contains(f);
    };
    const QString ano = Ano_Declaracao();
    const QString data = QStringLiteral("@@/@@/@@@@");

    // The row is left open here and AjustaDireita places the Refis and PAES answers at its right
    // end.
    Imprime_Na_Linha(QStringLiteral("CNPJ:  ") + Mascara(D("Nu_CNPJ"), MascaraCNPJ));
    AjustaDireita(QStringLiteral("Optante pelo Refis:  ") + SN("In_Refis") + QString(15, QLatin1Char(' ')) +
                  QStringLiteral("Optante pelo PAES:  ") + SN("In_Paes"));
    // Only "1" means a special situation; an empty or different code prints Normal. The event and
    // its date are shown for the special one alone.
    if (DT("In_Situacao_Declaracao") != QLatin1String("1")) {
        Passo(0.15, QStringLiteral("Situação da Declaração:  Normal"));
    } else {
        Passo(0.15, QStringLiteral("Situação da Declaração:  Especial"));
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("Evento:  ") + Nome_Evento(DT("In_Evento")));
        AjustaDireita(QStringLiteral("   Data do Evento:  ") + Mascara(D("Da_Evento"), "@@/@@/@@@@"));
    }
    // The receipt number of the earlier declaration appears only when this one rectifies it; a
    // code other than "1" prints NÃO.
    if (DT("In_Retificadora") == QLatin1String("1")) {
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("Retificadora:  SIM"));
        AjustaDireita(QStringLiteral("Nº do Recibo da VORN a ser Retificada: ") +
                      Mascara(D("Nu_RecDecRetificada"), "@@.@@.@@.@@.@@-@@"));
    } else {
        Passo(0.15, QStringLiteral("Retificadora:  NÃO"));
    }
    Passo(0.15, QStringLiteral("Ano-calendário:  ") + ano);
    // The period's ends are stored as day and month, and the year is appended to fill the eight
    // places of the mask: "0101" with 2009 becomes "01012009" and prints 01/01/2009. An empty
    // field or "0000" converts to 0 and leaves the row out.
    if (DT("Da_Periodo_Inicial").toInt() != 0)
        Passo(0.5, QStringLiteral("Período:  ") +
                       Formata_Arroba(DT("Da_Periodo_Inicial") + ano, data + QStringLiteral("  a  ")) +
                       Formata_Arroba(DT("Da_Periodo_Final") + ano, data));
    // The empty entry 0 keeps each code equal to its index, so "2" gives Lucro Presumido. New
    // forms go at the end, and the count passed to Texto_Tabela must grow with them.
    static const char* const formas[] = {"",
                                         "Lucro Real",
                                         "Lucro Presumido",
                                         "Lucro Arbitrado",
                                         "Lucro Real/Arbitrado",
                                         "Lucro Presumido/Arbitrado",
                                         "Imune do IRPJ",
                                         "Isenta do IRPJ",
                                         "Lucro Presumido/Real",
                                         "Lucro Presumido/Real/Arbitrado"};
    Passo(0.15, QStringLiteral("Forma de Tributação do Lucro:  ") + Texto_Tabela(formas, 10, f));
    // The entity type is kept because it is needed twice: for the qualification text and, much
    // further down, for the row on the administration of funds.
    const QString tipoEntidade = DT("In_Tipo_Entidade_Imunes_Isentas");
    const QString texto = Texto_Qualificacao(f, q, tipoEntidade, 0);
    // The same flag, with the same date field, is printed as Desenquadramento for immune and
    // exempt entities and as Inclusão no Simples Nacional for the others.
    const bool desenquadrada = DT("In_Desenquadramento") == QLatin1String("1");
    if (imune) {
        static const char* const apuracoes[] = {"", "Anual", "Trimestral", "Desobrigada"};
        Passo(0.15, QStringLiteral("Apuração da CSLL:  ") +
                        Texto_Tabela(apuracoes, 4, DT("In_Forma_Apuracao")));
        Passo(0.15, texto);
        Passo(0.15, desenquadrada ? QStringLiteral("Desenquadramento:  SIM") + QString(10, QLatin1Char(' ')) +
                                        QStringLiteral("Data do Desenquadramento:  ") +
                                        Mascara(D("Da_Desenquadramento"), "@@/@@/@@@@")
                                  : QStringLiteral("Desenquadramento:  NÃO"));
    } else if (q == QLatin1String("3")) {
        // The text of qualification 3 is broken by hand after 94 characters and continues at
        // column 33 on the next row. For a shorter text left returns all of it and mid nothing, so
        // the second row is printed empty.
        Passo(0.15, texto.left(94));
        P().CurrentX = Coluna(33);
        P().Print(texto.mid(94));
    } else {
        Passo(0.15, texto);
    }
    // Forms 1 and 4 state how often the tax is assessed; here "1" is annual and any other value is
    // printed as quarterly.
    if (forma("1 4"))
        Passo(0.15, QStringLiteral("Apuração do IRPJ e da CSLL:  ") +
                        (DT("In_Forma_Apuracao") == QLatin1String("1") ? QStringLiteral("Anual")
                                                                       : QStringLiteral("Trimestral")));
    // Form 9 also includes Arbitrado but is not listed here, since its quarters are printed one by
    // one with their regimes below.
    if (forma("4 5"))
        Passo(0.5, QStringLiteral("Trimestres de Arbitramento:  ") +
                       Trimestres_Arbitramento(DT("In_Trimestres_Arbitramento")));
    if (forma("8 9")) {
        // The number of the quarter is put in front of these texts, which is why they begin with
        // the degree sign. Entry 0 only fills the place, as the digit 0 is skipped before the
        // table is read.
        static const char* const regimes[] = {"", "° Trimestre Real-Estimativa",
                                              "° Trimestre Real-Trimestral", "° Trimestre Presumido",
                                              "° Trimestre Arbitrado"};
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre: "));
        // Each digit is the regime of the quarter at its position: "3312" prints quarters 1 and 2
        // as Presumido, 3 as Real-Estimativa and 4 as Real-Trimestral.
        const QString digitos = DT("In_Trimestres_Apuracao_IR_CSLL");
        bool algum = false;
        for (int n = 1; n <= 4 && n <= digitos.size(); ++n) {
            const int d = digitos.mid(n - 1, 1).toInt();
            // toInt gives 0 for a character that is not a digit, so this range test also keeps the
            // index inside the table.
            if (d < 1 || d > 4)
                continue;
            // The first quarter printed shares the row of the label; each Print ends its row, so
            // the following quarters line up below it at column 42.
            P().CurrentX = Coluna(42);
            P().Print(QString::number(n) + QString::fromUtf8(regimes[d]));
            algum = true;
        }
        // With no valid quarter the label's row would stay open, and this empty Print ends it.
        if (!algum)
            P().Print(QString());
    }
    // The row appears only when the question was answered, with "1" for yes or "2" for no; any
    // other content leaves it out.
    const QString csll15 = DT("In_PJ_Sujeita_Aliquota_CSLL_15");
    if (csll15 == QLatin1String("1") || csll15 == QLatin1String("2"))
        Passo(0.5, QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%:  ") +
                       (csll15 == QLatin1String("1") ? QStringLiteral("SIM") : QStringLiteral("NÃO")));
    // The RTT row is passed over only when both things hold: the form is 3, 6 or 7 and the
    // assessment code is "3", named Desobrigada in the table for immune entities. Form 6 with code
    // "1" still gets it, and form 1 gets it with any code.
    if (!forma("3 6 7") || DT("In_Forma_Apuracao") != QLatin1String("3")) {
        // The step is made before the answer is examined, so an unanswered question leaves only
        // that space.
        AvancaLinha(0.15, 3);
        const QString rtt = DT("In_Optante_RTT");
        if (rtt == QLatin1String("1") || rtt == QLatin1String("2"))
            P().Print(QStringLiteral("Optante pelo RTT:  ") +
                      (rtt == QLatin1String("1") ? QStringLiteral("SIM") : QStringLiteral("NÃO")));
    }
    if (!imune) {
        if (desenquadrada) {
            Passo(0.15, QStringLiteral("Inclusão no Simples Nacional:  SIM"));
            Passo(0.15, QStringLiteral("Data da Inclusão:  ") + Mascara(D("Da_Desenquadramento"), "@@/@@/@@@@"));
        } else {
            Passo(0.15, QStringLiteral("Inclusão no Simples Nacional:  NÃO"));
        }
        Passo(0.5, QStringLiteral("Administradora de Fundos e Clubes de Investimento:  ") + SN("In_Fundos_Clubes"));
        // Texto_Caracteristicas gives the whole row, label and answer. The number (1, 2, 3 or 9 in
        // this function) tells it which characteristic is wanted, and the last two arguments are
        // the stored answers; a characteristic with one answer passes an empty second.
        Passo(0.5, Texto_Caracteristicas(f, q, 1, DT("In_Oper_Exterior"), DT("In_Oper_Exterior_Pessoa")));
        const bool refis = DT("In_Refis") == QLatin1String("1");
        // For forms other than 2 and 5 the participations abroad are always shown. For 2 and 5
        // they are shown only under Refis, together with the exemption row; without Refis, form 2
        // gets an empty line and form 5 nothing.
        if (!forma("2 5")) {
            Passo(0.5, QStringLiteral("Participações no Exterior:  ") + SN("In_Lucro_Exterior"));
        } else if (refis) {
            Passo(0.5, QStringLiteral("Participações no Exterior:  ") + SN("In_Lucro_Exterior"));
            Passo(0.15, QStringLiteral("Isenção e Redução do Imposto:  ") + SN("In_Isencao_Reducao"));
        } else if (f == QLatin1String("2")) {
            P().Print(QString());
        }
        Passo(0.15, Texto_Caracteristicas(f, q, 2, DT("In_Doacoes_Eleitorais"), QString()));
        // These four forms are the ones with Lucro Real in their names. The rows on operating
        // profit and rural activity further require qualification 1.
        if (forma("1 4 8 9")) {
            Passo(0.15, QStringLiteral("Finor/Finam/Funres:  ") + SN("In_FinorFinamFunres"));
            if (q == QLatin1String("1")) {
                Passo(0.15, Texto_Caracteristicas(f, q, 3, DT("In_Lucro_Exploracao"), QString()));
                Passo(0.15, Texto_Caracteristicas(f, q, 9, DT("In_AtivRural"), QString()));
            }
        }
    } else {
        AvancaLinha(0.15, 3);
        // The codes are compared as two-character texts, so "06" matches and "6" does not. Other
        // entity types leave only the step made above.
        if (QStringList{"06", "11", "12"}.contains(tipoEntidade))
            P().Print(QStringLiteral("Administradora de Fundos e Clubes de Investimentos:  ") +
                      SN("In_Fundos_Clubes"));
    }
    Passo(0.5, QStringLiteral("Apuração e Informações de IPI no Período:  ") + SN("In_IPI"));
    Passo(0.15, QStringLiteral("Participação Permanente em Coligadas ou Controladas:  ") +
                    SN("In_Participacao_Coligadas"));
    Passo(0.15, QStringLiteral("Ativos no Exterior:  ") + SN("In_Ativo_Exterior"));
    if (!imune && q.toInt() == 1) {
        Passo(0.15, QStringLiteral("PJ Comercial Exportadora:  ") + SN("In_Pj_Com_Exportadora"));
        Passo(0.15, QStringLiteral("PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim "
                                   "Específico de Exportação:  ") +
                        SN("In_Efetuou_Vendas_Exportadora"));
    }
    // Only the downward step matters here: Passo sets its own horizontal position for the next
    // row.
    if (imune)
        AvancaLinha(0.15, 7);
    Passo(0.5, QStringLiteral("Comércio Eletrônico e Tecnologia da Informação:  ") + SN("In_Comercio_Eletronico"));
    Passo(0.15, QStringLiteral("Royalties Recebidos do Brasil e do Exterior:  ") + SN("In_Royalties_Recebidos"));
    Passo(0.15, QStringLiteral("Royalties Pagos a Beneficiários do Brasil e do Exterior:  ") +
                    SN("In_Royalties_Pagos"));
    Passo(0.15, QStringLiteral("Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e "
                               "do Exterior:  ") +
                    SN("In_Rendimentos_Brasil_Exterior"));
    // The label is too long for one row, so it is divided by hand: the first half has no answer,
    // and the second starts at the left edge, set in by five blanks, and carries the answer for
    // both.
    Passo(0.15, QStringLiteral("Pagamentos ou Remessas a Título de Serviços,"));
    P().CurrentX = 0;
    P().Print(QStringLiteral("     Juros e Dividendos a Beneficiários do Brasil e do Exterior:  ") +
              SN("In_Pagamentos_Brasil_Exterior"));
    // Immune and exempt entities end with the row above; the four that follow belong to the other
    // forms.
    if (!imune) {
        Passo(0.15, QStringLiteral("Inovação Tecnológica e Desenvolvimento Tecnológico:  ") +
                        SN("In_Inovacao_Tecnologica"));
        Passo(0.15, QStringLiteral("Capacitação de Informática e Inclusão Digital:  ") +
                        SN("In_Capacitacao_Informatica"));
        Passo(0.15, QStringLiteral("PJ Habilitada no Repes, Recap, Padis, PATVD ou Reidi:  ") +
                        SN("In_Repes_Recap"));
        Passo(0.15, QStringLiteral("Pólo Industrial de Manaus e Amazônia Ocidental:  ") + SN("In_Polo_Manaus"));
    }
}

// Opens sheet 01 in one of two ways and then prints the same body. Printed on its own it gets the
// ordinary sheet heading; otherwise the cover page comes first and the title stands between rules
// beneath it.
void Imprime_Ficha_01(const ChamadaImpressora&) {
    Com_Relato_De_Erros([] {
        // Loading comes first in both ways, since Titulo_Entre_Reguas is given only distances and
        // cannot be told which sheet it titles.
        Carrega_Dados_Ficha(QStringLiteral("01"));
        if (ImprimeFichaCorrente) {
            Cabecalho_Ficha(QStringLiteral("01"));
        } else {
            Folha_Rosto();
            Fonte_Impressao(11);
            P().FontBold(true);
            Titulo_Entre_Reguas(0.01, 0.25);
        }
        // The user may have cancelled while the heading or the cover was being printed; the body
        // is then left out.
        if (CancelaImpressaoDeclaracao)
            return;
        P().FontBold(false);
        Fonte_Impressao(9);
        // A step of zero only brings the position to the left margin of 3, which Corpo_01 expects
        // for its first text.
        AvancaLinha(0, 3);
        Corpo_01();
    });
}

// Shortens the lookups of sheet 02 by wrapping the literals. They are read as Latin-1, so table
// and column names given here should stay plain ASCII.
QString Nome_De(const char* tabela, const char* chave, const char* nome, const QString& codigo) {
    return Nome_Codigo(QLatin1String(tabela), QLatin1String(chave), QLatin1String(nome), codigo);
}

// Outside single-sheet printing this sheet starts no new page: it goes on below sheet 01 on the
// cover, parted from it by an empty line and a title between rules. A cancel during sheet 01 is
// therefore tested before anything else.
void Imprime_Ficha_02(const ChamadaImpressora&) {
    if (CancelaImpressaoDeclaracao)
        return;
    Com_Relato_De_Erros([] {
        Fonte_Impressao(11);
        Carrega_Dados_Ficha(QStringLiteral("02"));
        if (ImprimeFichaCorrente) {
            Cabecalho_Ficha(QStringLiteral("02"));
        } else {
            P().FontBold(true);
            P().Print(QString());
            Titulo_Entre_Reguas(0.15, 0.15);
        }
        P().FontBold(false);
        Fonte_Impressao(9);
        AvancaLinha(0, 3);
        Imprime_Na_Linha(QStringLiteral("Nome Empresarial: "));
        ImprimeTexto(75, D("No_Nome_Empresarial"), Coluna(20));
        Passo(0.15, QStringLiteral("Código da Natureza Jurídica:"));
        // The code is split after its third character, so "2054" prints "205-4 - " and then the
        // name, which is looked up with the full code. An empty code leaves just the label row.
        const QString natureza = DT("Co_Natureza_Juridica");
        if (!natureza.isEmpty()) {
            AvancaLinha(0.15, 3);
            Imprime_Na_Linha(natureza.left(3) + QStringLiteral("-") + natureza.mid(3, 1) +
                             QStringLiteral(" - "));
            ImprimeTexto(75,
                         Nome_De("CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica",
                                 "No_Natureza_Juridica", natureza),
                         Coluna(10));
        }
        Passo(0.15, QStringLiteral("Código da Atividade Econômica (CNAE-Fiscal):"));
        // Only the first seven characters fill the mask, "6201501" giving 62.01-5/01, while the
        // lookup uses the code as stored. As with the legal nature, an empty code prints the label
        // alone.
        const QString atividade = DT("Co_Atividade_Economica");
        if (!atividade.isEmpty()) {
            AvancaLinha(0.15, 3);
            Imprime_Na_Linha(Mascara(atividade.left(7), "@@.@@-@/@@") + QStringLiteral(" - "));
            ImprimeTexto(75, Nome_De("CB_ATIVIDADE_ECONOMICA", "Co_Atividade", "No_Atividade", atividade),
                         Coluna(15));
        }
        Passo(0.15, QStringLiteral("Tipo de Logradouro: ") +
                        Nome_De("CB_TIPO_LOGRADOURO", "Co_Tipo_Logradouro", "No_Tipo_Logradouro",
                                DT("Co_Tipo_Logradouro")));
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("Logradouro: "));
        ImprimeTexto(75, D("No_Logradouro"), Coluna(14));
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("Número: ") + D("Nu_Numero"));
        AjustaDireita(QStringLiteral("Complemento: ") + D("No_Complemento"));
        Passo(0.15, QStringLiteral("Bairro/Distrito: ") + D("No_Bairro"));
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("UF: ") + D("Co_UF_Logradouro"));
        // State, city and postal code share one row: the state stays at the left, the city starts
        // at the fixed position 15.3 and AjustaDireita puts the postal code at the right.
        P().CurrentX = 15.3;
        Imprime_Na_Linha(QStringLiteral("Município: ") +
                         Nome_De("CB_MUNICIPIO", "Co_Municipio", "No_Municipio", DT("Co_Municipio")));
        AjustaDireita(QStringLiteral("CEP: ") + Mascara(D("Nu_CEP_UF_Logradouro"), "@@@@@-@@@"));
        // Fifteen blanks part the area code from the number, in the telephone row and in the fax
        // row alike.
        const QString quinze(15, QLatin1Char(' '));
        Passo(0.15, QStringLiteral("DDD: ") + D("Nu_DDD_Logradouro") + quinze + QStringLiteral("Telefone: ") +
                        D("Nu_Telefone"));
        Passo(0.15, QStringLiteral("DDD: ") + D("Nu_DDD_Fax") + quinze + QStringLiteral("FAX: ") + D("Nu_Fax"));
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("Caixa Postal: ") + D("Nu_Caixa_Postal"));
        AjustaDireita(QStringLiteral("UF: ") + D("Co_UF_Caixa_Postal") + QString(30, QLatin1Char(' ')) +
                      QStringLiteral("CEP: ") + Mascara(D("Nu_CEP_Caixa_Postal"), "@@@@@-@@@"));
        AvancaLinha(0.15, 3);
        Imprime_Na_Linha(QStringLiteral("Correio Eletrônico: "));
        ImprimeTexto(75, D("No_Email"), Coluna(22));
        // The cover page, which holds sheets 01 and 02, is counted here.
        if (!CancelaImpressaoDeclaracao)
            ++NumPagina;
    });
}

// One person of sheet 03: name, CPF, telephone (with the registration of the person
// responsible), fax and e-mail, each a quarter line apart.
void Pessoa_03(db::Recordset& rs, const QString& sufixo, bool responsavel) {
    // Does for this recordset what D does for the declaration: a Null becomes an empty text, so
    // the labels are printed even when a field was not filled in.
    const auto v = [&rs](const QString& campo) {
        const QVariant x = rs.Valor(campo);
        return x.isNull() ? QString() : x.toString();
    };
    AvancaLinha(0.25, 3);
    Imprime_Na_Linha(QStringLiteral("Nome: "));
    // Field names are formed from a prefix and the suffix, so "Representante" reads
    // No_Representante. Both persons must therefore have the same set of columns, and a misspelt
    // suffix shows up only when the sheet is printed.
    ImprimeTexto(80, v(QStringLiteral("No_") + sufixo), Coluna(9));
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("CPF: ") + Mascara(v(QStringLiteral("Nu_CPF_") + sufixo), "@@@.@@@.@@@-@@"));
    // The registration columns exist under one fixed name, for the person responsible, so they are
    // not built from the suffix.
    if (responsavel) {
        AvancaLinha(0.25, 3);
        P().Print(QStringLiteral("CRC: ") + v(QStringLiteral("Nu_CRC_Responsavel")) +
                  QString(8, QLatin1Char(' ')) + QStringLiteral("UF: ") +
                  v(QStringLiteral("Co_UF_CRC_Responsavel")));
    }
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("DDD: ") + v(QStringLiteral("Nu_DDD_Telefone_") + sufixo) +
              QString(19, QLatin1Char(' ')) + QStringLiteral("Telefone: ") +
              v(QStringLiteral("Nu_Telefone_") + sufixo) + QString(17, QLatin1Char(' ')) +
              QStringLiteral("Ramal: ") + v(QStringLiteral("Nu_Ramal_") + sufixo));
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("DDD: ") + v(QStringLiteral("Nu_DDD_Fax_") + sufixo) +
              QString(19, QLatin1Char(' ')) + QStringLiteral("Fax: ") +
              v(QStringLiteral("Nu_Fax_") + sufixo));
    AvancaLinha(0.25, 3);
    Imprime_Na_Linha(QStringLiteral("Correio Eletrônico: "));
    ImprimeTexto(75, v(QStringLiteral("No_Email_") + sufixo), Coluna(22));
}

// Prints both persons from the same record: the representative first, then whoever filled in the
// declaration, each below a bold heading.
void Imprime_Ficha_03(const ChamadaImpressora& c) {
    Com_Relato_De_Erros([&] {
        db::Recordset& rs = *c.registros;
        P().FontBold(true);
        Cabecalho(QStringLiteral("03"));
        if (CancelaImpressaoDeclaracao)
            return;
        // Both persons are read from the current record, so an empty recordset is turned into an
        // error here, before a field is read. 3021 is the DAO error for having no current record.
        // The throw happens inside the lambda given to Com_Relato_De_Erros.
        if (rs.Eof())
            throw db::Erro(3021, QStringLiteral("Nenhum registro atual."));
        // Bold is set again after the header has been printed, so the first heading does not
        // depend on the font state Cabecalho leaves.
        P().FontBold(true);
        Fonte_Impressao(9);
        AvancaLinha(0, 3);
        P().Print(QStringLiteral("DADOS DO REPRESENTANTE DA PESSOA JURÍDICA"));
        P().FontBold(false);
        Pessoa_03(rs, QStringLiteral("Representante"), false);
        P().FontBold(true);
        // An empty line parts the two persons; the zero step after it returns to the left margin
        // for the second heading.
        P().Print(QString());
        AvancaLinha(0, 3);
        P().Print(QStringLiteral("DADOS DO RESPONSÁVEL PELO PREENCHIMENTO"));
        P().FontBold(false);
        // The last argument adds the registration row, which the representative does not have.
        Pessoa_03(rs, QStringLiteral("Responsavel"), true);
    });
}

} // namespace

// One function fills both places of each pair. Sheets 01 and 02 tell the two ways of printing
// apart themselves, through ImprimeFichaCorrente, and sheet 03 prints the same in both.
void Registra_Impressoras_Identificacao(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("01")] = {Imprime_Ficha_01, Imprime_Ficha_01};
    t[QStringLiteral("02")] = {Imprime_Ficha_02, Imprime_Ficha_02};
    t[QStringLiteral("03")] = {Imprime_Ficha_03, Imprime_Ficha_03};
}
