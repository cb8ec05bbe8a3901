// Restoring backup copies: the round trip into an empty database, damaged copies,
// the replacement of a stored declaration, interruptions at every step, versions and
// the list of copies below a folder.

#include "copia_teste.h"

#include "data/banco_dados.h"
#include "shell/utilitarios.h"

#include <QDir>
#include <QFile>

namespace {

// Saves declarations as backup copies, alters either the file or the database, and restores
// through Recupera_Copia to see what is left behind. A test typically builds a declaration, writes
// its copy, takes a text dump, runs the restore, then compares the dump and the message boxes
// recorded in tela. The database, the restore flags and the recorded boxes are shared state, so
// the boxes are cleared before a restore, and usually the flags are reset too. Id_De picks the
// lowest key stored for a CNPJ; the tests read 0 as no such declaration.
qint64 Id_De(const QString& cnpj) {
    return Banco_Dados
        .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = ? Order By In_Declaracao"), {cnpj})
        .toLongLong();
}

// The copy is written from one database and read into another that has never held the declaration,
// so whatever comes back came from the file.
TEST_F(CopiaTeste, IdaEVoltaEmBancoVazio) {
    Completa(CNPJ_B); // its keys come first: the restored rows get other keys
    const qint32 id = Completa(CNPJ_A);
    // A negative amount with a fraction shows that both the sign and the decimals survive the
    // fixed-width text.
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = -12.5 Where In_Declaracao = ?"), {id});
    // Letters outside ASCII would change the width or the content of the line if the writer and
    // the reader disagreed on the encoding.
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'AÇÃO & CIA LTDA' "
                                       "Where In_Declaracao = ?"),
                        {id});
    // Taken while the first database is still open. It is later compared with the text of a row
    // set that has other keys, so the comparison holds only while Conteudo leaves the keys out.
    const QString antes = Conteudo(id);
    const QString arquivo = Grava(id);

    // Assigning to pasta destroys the previous folder object, so the database is closed first.
    Banco_Dados.Close();
    pasta = std::make_unique<teste::PastaPrograma>();
    Banco_Dados = pasta->abre();
    tela.caixas.clear();
    Zera_Estado_Copia();
    Recupera_Copia(Item(arquivo), true);
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Declaração recuperada com sucesso.")});
    const qint64 novo = Id_De(CNPJ_A);
    ASSERT_GT(novo, 0);
    EXPECT_NE(novo, id);
    EXPECT_EQ(Conteudo(novo), antes);
    // There is no Where clause because the restored declaration is the one row in this new
    // database. Both flags must come back as 0.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Operacao || '/' || In_Decla_Excluida from DECLARACAO")),
              QVariant(QStringLiteral("0/0")));
    // The branch's rows hang from the branch's new key.
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select Count(*) from IPI_APURACAO_SALDO A Join IPI_ESTABELECIMENTOS E "
                                        "On A.In_Seq_Estabelecimento = E.In_Seq_Estabelecimento "
                                        "Where E.In_Declaracao = ? And E.Nu_CNPJ_Estabelecimento = '000262'"),
                         {novo})
                  .toInt(),
              12);
    // These rows reach the declaration through T alone, so the count is 4 only if In_Seq_Ent_Sai
    // was renumbered alike in parent and child.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS R Join "
                                               "TC_ENTRADAS_SAIDAS_EXTERIOR T On R.In_Seq_Ent_Sai = T.In_Seq_Ent_Sai "
                                               "Where T.In_Declaracao = ?"),
                                {novo})
                  .toInt(),
              4);
}

// Each case damages one thing in a good copy and expects the same outcome twice: the list leaves
// the file out, and a direct restore refuses it with one message and an unchanged database.
TEST_F(CopiaTeste, CopiasDanificadas) {
    const qint32 id = Completa(CNPJ_A);
    const QByteArray base = Le_Arquivo(Grava(id));
    const ItemCopia valido = Item(Grava(id));
    using Linhas = QList<QByteArray>;
    // refazVerificacao tells which guard the case is aimed at. False keeps the old check value in
    // the header; true recomputes it, so that the damage has to be noticed by the checks on the
    // content instead.
    struct Caso {
        const char* falha;
        bool refazVerificacao;
        std::function<void(Linhas&)> muda;
    };
    // Gives a reference into the list, so that the caller changes the line in place. Without a
    // matching line it falls back to the header, and the case would then damage that instead.
    const auto primeira = [](Linhas& l, const char* tabela) -> QByteArray& {
        for (QByteArray& x : l)
            if (x.startsWith(tabela))
                return x;
        return l[0];
    };
    const Caso casos[] = {
        {"um-byte-trocado", false, [](Linhas& l) { l[1][30] = l[1][30] == '7' ? '8' : '7'; }},
        {"cabecalho-de-45", false, [](Linhas& l) { l[0].chop(1); }},
        {"cabecalho-de-47", false, [](Linhas& l) { l[0] += ' '; }},
        {"letra-na-verificacao", false, [](Linhas& l) { l[0][37] = 'A'; }},
        {"sem-rodape", true, [](Linhas& l) { l.removeLast(); }},
        {"sem-declaracao", true, [](Linhas& l) { l.removeAt(1); }},
        {"duas-declaracoes", true, [](Linhas& l) { l.insert(2, l[1]); }},
        {"declaracao-depois-de-outra-linha", true, [](Linhas& l) { l.swapItemsAt(1, 2); }},
        {"numero-com-letra", true, [&](Linhas& l) { primeira(l, "58")[5] = 'X'; }},
        {"cnpj-de-13-digitos", true, [](Linhas& l) { l[1][25] = ' '; }},
        {"linha-curta", true, [](Linhas& l) { l[3].chop(1); }},
        {"tabela-63", true, [](Linhas& l) { l[3].replace(0, 2, "63"); }},
        {"linha-depois-do-rodape", true, [](Linhas& l) { l << l[2]; }},
    };
    // One dump serves the whole loop, since no case may change the database.
    const QString antes = Retrato();
    for (const Caso& c : casos) {
        Linhas linhas = Linhas_Copia(base);
        c.muda(linhas);
        QByteArray bytes = Junta_Linhas(linhas);
        // The check covers the changed content, so it can be recomputed only after the lines have
        // been changed and joined again.
        if (c.refazVerificacao)
            bytes = Refaz_Verificacao(bytes);
        // A folder for each case keeps the list down to the one damaged file.
        const QString pastaCaso = destino->arquivo(QLatin1String(c.falha));
        // The file sits in an eight-digit subfolder, where a good copy would be listed. An empty
        // list therefore speaks of the damage and not of the place.
        const QString arquivo = pastaCaso + QStringLiteral("/11222333/11222333000181-VORN-2009-2008-ORIGI-") +
                                QLatin1String(c.falha) + QStringLiteral(".DBK");
        Grava_Arquivo(arquivo, bytes);
        EXPECT_TRUE(Lista_Copias(pastaCaso).isEmpty()) << c.falha;
        tela.caixas.clear();
        // The item keeps the details read from the good copy and changes only the path.
        // Recupera_Copia thus cannot lean on the listing and has to find the damage when it reads
        // the file.
        ItemCopia item = valido;
        item.caminho = arquivo;
        Recupera_Copia(item, true);
        EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QStringLiteral("001110"))}) << c.falha;
        const QString depois = Retrato();
        EXPECT_EQ(depois, antes) << c.falha;
        // The failed comparison above prints two long dumps; this adds the first pair of lines
        // that differ. If one dump is merely the beginning of the other, no pair is found and the
        // comparison alone reports it.
        if (depois != antes) {
            const QStringList a = antes.split('\n'), b = depois.split('\n');
            for (int i = 0; i < std::min(a.size(), b.size()); ++i)
                if (a[i] != b[i]) {
                    ADD_FAILURE() << a[i].toStdString() << "\n" << b[i].toStdString();
                    break;
                }
        }
    }
}

// A line ends at CR LF only: a CR or an LF alone inside a text field is a character of
// that field, and the line keeps its width.
TEST_F(CopiaTeste, SoCRLFTerminaUmaLinha) {
    const qint32 id = Completa(CNPJ_A);
    const QByteArray base = Le_Arquivo(Grava(id));
    QList<TabelaCopia> leiaute;
    // The layout comes from the open database and gives the columns and widths of each table's
    // line. Without it no position below could be worked out, hence the fatal check.
    ASSERT_TRUE(Monta_Leiaute_Copia(Banco_Dados, leiaute).ok());
    // The place in its line of a text column's character, from the column's start; from
    // its end when negative.
    const auto lugar = [&](const TabelaCopia& t, const char* coluna, int desvio) {
        // The first two characters of a line are the table number, so the first column starts at
        // 2.
        int inicio = 2;
        for (const db::InfoCampo& c : t.campos) {
            // With a column that starts at 100 and is 20 wide, an offset of 2 gives 102 and an
            // offset of -1 gives 119, its last character.
            if (c.nome == QLatin1String(coluna))
                return desvio >= 0 ? inicio + desvio : inicio + Largura_Campo_Copia(c) + desvio;
            inicio += Largura_Campo_Copia(c);
        }
        // The failure does not stop the test, so a position still has to be returned.
        ADD_FAILURE() << "no column " << coluna;
        return 0;
    };
    const struct {
        const char* tabela;
        const char* coluna;
        int desvio;
        QByteArray texto;
    } casos[] = {
        {"DECLARACAO", "No_Nome_Empresarial", 2, "\r"},
        {"DECLARACAO", "No_Nome_Empresarial", 2, "\n"},
        {"DECLARACAO", "No_Nome_Empresarial", 2, "\n\r"},
        // The last character of the line, right before its own CR LF.
        {"REPRESENTANTE_RESPONSAVEL", "No_Email_Responsavel", -1, "\r"},
    };
    for (const auto& c : casos) {
        // The hex form makes the control characters readable in a failure: "0d" for CR, "0a" for
        // LF.
        SCOPED_TRACE(std::string(c.tabela) + " " + c.texto.toHex().toStdString());
        int numero = 0;
        for (const TabelaCopia& t : std::as_const(leiaute))
            if (t.nome == QLatin1String(c.tabela))
                numero = t.numero;
        ASSERT_GT(numero, 0);
        QList<QByteArray> linhas = Linhas_Copia(base);
        // The search starts after the header, whose first characters are no table number. The
        // number is padded to two digits as in the file, so 4 is looked for as "04".
        qsizetype k = 1;
        while (k < linhas.size() && !linhas[k].startsWith(QByteArray::number(numero).rightJustified(2, '0')))
            ++k;
        ASSERT_LT(k, linhas.size());
        // Indexing the layout by the table number relies on each table standing at the position of
        // its own number.
        const int p = lugar(leiaute[numero], c.coluna, c.desvio);
        // As many bytes are taken out as are put in, so the line keeps its width. In the last case
        // the line then ends in CR CR LF, and only the second CR belongs to the line end.
        linhas[k].replace(p, c.texto.size(), c.texto);
        QStringList lidas;
        ASSERT_TRUE(Confere_Copia(Refaz_Verificacao(Junta_Linhas(linhas)), leiaute, &lidas));
        // An equal number of lines shows that the character did not split one, and the width and
        // text below show that it was not dropped either.
        EXPECT_EQ(lidas.size(), linhas.size());
        EXPECT_EQ(lidas.value(k).size(), leiaute[numero].largura);
        EXPECT_EQ(lidas.value(k).mid(p, c.texto.size()), QString::fromLatin1(c.texto));
    }
}

// A failure at any step of the restore, and Cancel, leave the database as it was: the
// stored declaration stands, the half-built one is gone, and the error is told once.
TEST_F(CopiaTeste, InterrupcoesDaRestauracao) {
    const qint32 id = Completa(CNPJ_A);
    const ItemCopia item = Item(Grava(id));
    // The stored amount now differs from the one in the copy, so a replacement that partly went
    // through would show in the dump.
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"), {id});
    const QString antes = Retrato();
    const QString erro = QStringLiteral("Falha provocada.");
    // An error outside the file errors' table reads as its description and number.
    const QString texto = erro + QStringLiteral(" - ") + QString::number(db::ErroDisco);
    // passo names the step at which the hook acts, ultima is handed to Recupera_Copia as its
    // second argument, and cancela chooses Cancel instead of an error.
    struct Caso {
        const char* passo;
        bool ultima;
        bool cancela;
    };
    const Caso casos[] = {
        {"DECLARACAO", true, false}, {"54", true, false},      {"56", true, false},
        {"58", true, false},         {"61", false, false},     {"troca 1", true, false},
        {"troca 2", true, false},    {"troca 3", false, false}, {"58", true, true},
    };
    for (const Caso& c : casos) {
        // Proves that the step was reached; otherwise a misspelt step name would let the case pass
        // without any interruption. It also keeps the hook from acting twice.
        bool chegou = false;
        Ponto_Interrupcao_Copia = [&](const QString& passo) {
            if (chegou || passo != QLatin1String(c.passo))
                return;
            chegou = true;
            // Cancel merely raises the flag and lets the hook return. The restore has to notice it
            // and undo its own work, whereas an error unwinds through it.
            if (c.cancela)
                CancelaRecuperacaoCopia = true;
            else
                throw db::Erro(db::ErroDisco, erro);
        };
        tela.caixas.clear();
        Zera_Estado_Copia();
        // Yes accepts the replacement of the stored declaration, without which no step would be
        // reached. No is for the question whether to go on, asked when the copy is not the last.
        tela.respostas = {vbYes, vbNo};
        Recupera_Copia(item, c.ultima);
        // The hook refers to variables of this pass of the loop, so it must be gone before they
        // are.
        Ponto_Interrupcao_Copia = nullptr;
        EXPECT_TRUE(chegou) << c.passo;
        EXPECT_EQ(Retrato(), antes) << c.passo;
        // The first box is the replacement question and the second the notice. A fatal check,
        // because the second is read right after.
        ASSERT_EQ(tela.caixas.size(), 2) << c.passo;
        const QString& aviso = tela.caixas[1].texto;
        if (c.cancela) {
            EXPECT_EQ(aviso, QStringLiteral("Recuperação da cópia de segurança atual cancelada.")) << c.passo;
        } else if (c.ultima) {
            EXPECT_EQ(aviso, texto) << c.passo;
        } else {
            EXPECT_EQ(aviso, texto + QStringLiteral("\n\nDeseja continuar com a recuperação da cópia de segurança?"))
                << c.passo;
            // Answering No to going on has to stop the whole run of copies and not just this one.
            EXPECT_TRUE(InterrompeOperacaoCopia) << c.passo;
        }
        EXPECT_EQ(QtdCopiasGravadas, 0) << c.passo;
    }
}

// "001330" before a stored declaration of the same identity is replaced; replacing the
// open one leaves none open.
TEST_F(CopiaTeste, SubstituiDeclaracaoArmazenada) {
    const qint32 outra = Cria(Escolhas(CNPJ_B, "1", "1", "1"));
    const qint32 id = Completa(CNPJ_A);
    // The copy is written while the amount is 10, and the stored row is then set to 11. The amount
    // found later tells which of the two declarations is in the database.
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 10 Where In_Declaracao = ?"), {id});
    const ItemCopia item = Item(Grava(id));
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"), {id});
    const QString antes = Retrato();
    const QString pergunta = Compoe_Mensagem(QStringLiteral("001330"),
                                             Descricao_Declaracao(CNPJ_A, QString(), QStringLiteral("0"),
                                                                  QStringLiteral("0")));
    // No and Cancel both leave the stored declaration alone and mark this copy as cancelled.
    // Cancel also stops the copies that would follow.
    for (const auto& [resposta, interrompe] : {std::pair{vbNo, false}, std::pair{vbCancel, true}}) {
        tela.caixas.clear();
        tela.respostas = {resposta};
        Zera_Estado_Copia();
        Recupera_Copia(item, true);
        EXPECT_EQ(tela.Textos(), QStringList{pergunta});
        EXPECT_EQ(Retrato(), antes);
        EXPECT_TRUE(CancelaRecuperacaoCopia);
        EXPECT_EQ(InterrompeOperacaoCopia, interrompe);
    }

    // aberta is the key of the declaration open before the restore, depois the key expected to be
    // open once the saved records are brought back.
    struct Caso {
        const char* caso;
        qint32 aberta;
        qint32 depois;
    };
    for (const Caso& c : {Caso{"outra aberta", outra, outra}, Caso{"a substituída aberta", id, 0}}) {
        // Each successful restore gives the declaration a new key, so the key is read again in
        // each pass and id no longer names a row in the second.
        const qint64 armazenada = Id_De(CNPJ_A);
        Declaracao_Atual.In_Declaracao = c.aberta == id ? qint32(armazenada) : c.aberta;
        // The open declaration is saved before the restore, because the restore leaves
        // Declaracao_Atual at 0 and the saved records are what Restaura_Registros_Atuais works
        // from.
        Salva_Registros_Atuais();
        tela.caixas.clear();
        Zera_Estado_Copia();
        Recupera_Copia(item, true);
        EXPECT_EQ(tela.Textos(), (QStringList{pergunta, QStringLiteral("Declaração recuperada com sucesso.")})) << c.caso;
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where Nu_CNPJ = ?"), {CNPJ_A}),
                  QVariant(qint64(1)))
            << c.caso;
        const qint64 nova = Id_De(CNPJ_A);
        EXPECT_NE(nova, armazenada) << c.caso;
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Va_IRRF from PJ_IR_FONTE Where In_Declaracao = ?"), {nova}),
                  QVariant(10.0))
            << c.caso;
        // The rows that hung from the replaced key must go with it, not only its row in
        // DECLARACAO.
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from IPI_ESTABELECIMENTOS Where In_Declaracao = ?"),
                                    {armazenada}),
                  QVariant(qint64(0)))
            << c.caso;
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0) << c.caso;
        Restaura_Registros_Atuais();
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, c.depois) << c.caso;
    }
}

// The version in the header decides whether a copy is taken. One old version is accepted for a
// normal situation and refused for a special one, while a later version is accepted for the
// special one too.
TEST_F(CopiaTeste, VersoesAceitas) {
    struct Caso {
        const char* caso;
        const char* situacao;
        const char* versao;
        bool restaura;
        QString aviso;
    };
    const Caso casos[] = {
        {"versão desconhecida", "0", "VORN2009V99999", false,
         QStringLiteral("A versão da base de dados gravada\né diferente da versão atual.\n\n"
                        "Recuperação da declaração atual cancelada!")},
        {"situação especial de versão antiga", "1", "VORN2009V10110", false, Compoe_Mensagem(QStringLiteral("001340"))},
        {"situação normal de versão antiga", "0", "VORN2009V10110", true,
         QStringLiteral("Declaração recuperada com sucesso.")},
        {"situação especial da versão 2.0", "1", "VORN2009V20200", true,
         QStringLiteral("Declaração recuperada com sucesso.")},
    };
    for (const Caso& c : casos) {
        const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1", QLatin1String(c.situacao)));
        QByteArray bytes = Le_Arquivo(Grava(id));
        // The version takes the 14 characters from position 21 of the header. "VORN2009V10110" is
        // also 14 long, so nothing behind it moves.
        bytes.replace(21, 14, c.versao);
        const QString arquivo = destino->arquivo(QStringLiteral("versao/11222333/11222333000181-VORN-2009-2008-ORIGI.DBK"));
        // The check is recomputed so that a refusal can come only from the version and not from a
        // damaged file.
        Grava_Arquivo(arquivo, Refaz_Verificacao(bytes));
        // With no stored declaration there is no replacement question, and a key found afterwards
        // proves that the copy was restored.
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        tela.caixas.clear();
        Zera_Estado_Copia();
        Recupera_Copia(Item(arquivo), true);
        EXPECT_EQ(tela.Textos(), QStringList{c.aviso}) << c.caso;
        EXPECT_EQ(Id_De(CNPJ_A) > 0, c.restaura) << c.caso;
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    }
}

// The copies of a folder are those in its eight-digit subfolders, by name.
TEST_F(CopiaTeste, ListaDeCopias) {
    // Two declarations share a CNPJ, and the third argument list marks its declaration as a
    // rectifying one, which gives its file another name and keeps it from overwriting the first.
    const qint32 a = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const qint32 b = Cria(Escolhas(CNPJ_B, "1", "1", "1"));
    const qint32 c = Cria(Escolhas(CNPJ_A, "1", "1", "1", "0", "1"));
    // The names run against the CNPJ numbers: ALFA belongs to the higher one. A list ordered by
    // file or folder would come out differently.
    for (const auto& [id, nome] : {std::pair{a, "ZETA"}, std::pair{b, "ALFA"}, std::pair{c, "ZETA"}})
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = ? Where In_Declaracao = ?"),
                            {QLatin1String(nome), id});
    for (qint32 id : {a, b, c})
        Grava(id, 1e12, false);
    // A good copy is put in a folder of seven digits, so that only the folder name can keep it out
    // of the list.
    QDir().mkpath(destino->arquivo(QStringLiteral("1122233")));
    Grava_Arquivo(destino->arquivo(QStringLiteral("1122233/11222333000181-VORN-2009-2008-ORIGI.DBK")),
                  Le_Arquivo(destino->arquivo(QStringLiteral("11222333/11222333000181-VORN-2009-2008-ORIGI.DBK"))));
    const QList<ItemCopia> lista = Lista_Copias(destino->caminho());
    QStringList vistos;
    for (const ItemCopia& i : lista)
        vistos << i.dados.No_Nome_Empresarial + QLatin1Char(' ') + i.dados.In_Retificadora + QLatin1Char(' ') +
                      QFileInfo(i.caminho).fileName();
    // The two ZETA copies have equal names; the original, flag 0, comes before the rectifying one,
    // flag 1.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("ALFA 0 11444777000161-VORN-2009-2008-ORIGI.DBK"),
                                   QStringLiteral("ZETA 0 11222333000181-VORN-2009-2008-ORIGI.DBK"),
                                   QStringLiteral("ZETA 1 11222333000181-VORN-2009-2008-RETIF.DBK")}));
    EXPECT_EQ(lista.first().dados.versao, QStringLiteral("VORN2009V21210"));
    // Given the eight-digit folder itself, the list is empty, because its copies are not in a
    // subfolder of it.
    EXPECT_TRUE(Lista_Copias(destino->arquivo(QStringLiteral("11222333"))).isEmpty());
}

} // namespace
