#pragma once
// The odd-text sweep's fixture: a program folder holding a filled declaration (made
// once, copied for each test), the fields' paths of storing, what each left in the
// database, and the undoing of a case.

#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "sheets/grade/grade_falsa.h"

#include "declaration/criacao.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "declaration/frmNova.h"
#include "delivery/regras_arquivo.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/controles.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "special_sheets/lista_registros.h"
#include "support/espera.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

enum class Via {
    Lista,         // the record-list pattern: Incluir, the entry values, Ok
    Vinculada,     // a bound list: a new row's cells checked and set, the row left
    Empresa,       // the company's data window: pasted into the field, the field left
    Representante, // the representative's window, likewise
    Ficha,         // a value sheet's text cell: typed, the cell left, the sheet saved
    Nova,          // the new-declaration window: typed, the field left, Ok when it can be
};

struct Campo {
    const char* nome;
    Via via;
    const char* ficha;
    const char* tabela;
    const char* coluna;
    int largura;           // the field's width in the database
    const char* noArquivo; // the field as the writer's messages name it
};

// The family of a record-list sheet, and an item of the sheet that passes every
// check of its family.
Familia Familia_Da(const QString& ficha);
QVariantMap Item_Valido(const QString& ficha);
// The other cells of a new row of a bound list, by field.
QVariantMap Linha_Valida(const QString& ficha);

// Whether the delivery file's writing rule takes the text (it folds accents and cases).
bool Gravavel(QString texto);
// The text as the delivery file holds it.
QString Dobrado(QString texto);
// Whether every character of a is in b, in b's order.
bool Subsequencia(const QString& a, const QString& b);
// The start of a text with its control characters and lone surrogates shown as codes.
std::string Visivel(const QString& texto);

// Types the text into the grid's current cell a key at a time, as the grid takes
// it: the key filter decides, Backspace deletes, Enter leaves the cell and Escape
// abandons the edit; any other character the filter lets through is inserted.
void Digita_Na_Celula(GradeFalsa& grade, const QString& texto);
// Types the text into the field a key at a time, each character as the key event that
// carries it (as an input method sends those the keyboard has no key for).
void Teclas(QWidget* campo, const QString& texto);

class TextosEstranhos : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        PastaPrograma = pasta->caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        // The declarations are made once; each test starts from a copy of that file.
        static QTemporaryDir guardada;
        static qint32 idGuardado = 0;
        const QString copia = guardada.filePath(QStringLiteral("preparada.mdb"));
        // The sweep's files are thrown away: their commits need not wait for the disk.
        const QString semEspera = QStringLiteral("PRAGMA synchronous=OFF");
        if (idGuardado == 0) {
            Banco_Dados.Execute(semEspera);
            // Another declaration, whose rows no case may touch.
            Nova(Respondida(Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))));
            idGuardado = Nova(Respondida(Real()));
            Como_Janelas(idGuardado);
            Completa(idGuardado);
            Banco_Dados.Close();
            ASSERT_TRUE(QFile::copy(pasta->banco(), copia));
        } else {
            Banco_Dados.Close();
            QFile::remove(pasta->banco());
            ASSERT_TRUE(QFile::copy(copia, pasta->banco()));
        }
        Banco_Dados = pasta->abre();
        Banco_Dados.Execute(semEspera);
        id = idGuardado;
        Abre_Declaracao_Id(id);
        Monta_Fichas_Declaracao();
        Modo_Edicao = QStringLiteral("Edicao");
    }
    void TearDown() override {
        empresa.reset();
        representante.reset();
        for (QString* m : {&Modo_AIN, &Modo_BE, &Modo_DEM, &Modo_DS, &Modo_IPI_Estabelecimento, &Modo_LE, &Modo_PP,
                           &Modo_SO, &Modo_TC})
            m->clear();
        Limpa_Estabelecimento_Atual();
        Seq_Exportacao_Atual = 0;
        Seq_Importacao_Atual = 0;
        ImportacaoTeste::TearDown();
    }

    // Every row of every table but the auto-numbers' counters.
    QString Estado() {
        QString r = Retrato();
        r.truncate(r.lastIndexOf(QLatin1String("\nseq ")));
        return r;
    }
    static std::string Diferenca(const QString& a, const QString& b) {
        const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
        QString secao;
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
            if (la.value(i).startsWith(QLatin1String("## ")))
                secao = la.value(i);
            if (la.value(i) != lb.value(i))
                return (secao + QStringLiteral("\n  antes:  ") + la.value(i).left(300) +
                        QStringLiteral("\n  depois: ") + lb.value(i).left(300))
                    .toStdString();
        }
        return {};
    }

    // The rows of the field's sheet that belong to the declaration (its id, then the
    // sheet code where the table keeps several sheets).
    QString Onde(const Campo& c) const {
        const QString t = QLatin1String(c.tabela);
        QString onde = QStringLiteral("In_Declaracao = ?");
        if (t == QLatin1String("IPI_ENTRADAS_SAIDAS_MERC_INS"))
            onde = QStringLiteral("In_Seq_Estabelecimento In (Select In_Seq_Estabelecimento from IPI_ESTABELECIMENTOS "
                                  "Where In_Declaracao = ?)");
        else if (t == QLatin1String("TC_REMETENTES_DESTINATARIO_DIVISAS"))
            onde = QStringLiteral("In_Seq_Ent_Sai In (Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR "
                                  "Where In_Declaracao = ?)");
        return onde;
    }
    static QString Da_Ficha(const Campo& c) {
        return Nomes_Campos(QLatin1String(c.tabela)).contains(QStringLiteral("In_Ficha")) ? QLatin1String(c.ficha)
                                                                                          : QString();
    }
    // The field's value in each of the sheet's rows, by rowid.
    QMap<qint64, QString> Valores(const Campo& c) {
        QMap<qint64, QString> v;
        QString onde = c.via == Via::Nova ? QStringLiteral("? <> 0") : Onde(c);
        QVariantList p{id};
        if (!Da_Ficha(c).isEmpty()) {
            onde += QStringLiteral(" And In_Ficha = ?");
            p << Da_Ficha(c);
        }
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select rowid, %1 from %2 Where %3").arg(QLatin1String(c.coluna), QLatin1String(c.tabela), onde),
            db::dbOpenSnapshot, p);
        for (; !rs.Eof(); rs.MoveNext())
            v.insert(rs.Valor(0).toLongLong(), rs.Valor(1).toString());
        return v;
    }

    // The window of the field, open over the declaration.
    QLineEdit* Campo_Da_Janela(const Campo& c) {
        const QString col = QLatin1String(c.coluna);
        if (c.via == Via::Empresa) {
            if (!empresa) {
                empresa = std::make_unique<frmDadPJ>();
                empresa->show();
            }
            frmDadPJ& j = *empresa;
            for (auto [nome, campo] : {std::pair{"No_Nome_Empresarial", j.TDBTNome}, {"No_Logradouro", j.TDBTLogradouro},
                                       {"Nu_Numero", j.TDBTNumero}, {"No_Complemento", j.TDBTComplemento},
                                       {"No_Bairro", j.TDBTBairro}, {"No_Email", j.TDBTEMail}})
                if (col == QLatin1String(nome))
                    return campo;
            return nullptr;
        }
        if (!representante) {
            representante = std::make_unique<frmDadRepre>();
            representante->show();
        }
        frmDadRepre& j = *representante;
        for (auto [nome, campo] :
             {std::pair{"No_Representante", static_cast<QLineEdit*>(j.TDBTNome[0])}, {"No_Responsavel", j.TDBTNome[1]},
              {"No_Email_Representante", j.TDBTEMail[0]}, {"No_Email_Responsavel", j.TDBTEMail[1]},
              {"Nu_CRC_Responsavel", j.TDBTCRC}})
            if (col == QLatin1String(nome))
                return campo;
        return nullptr;
    }
    bool Sai(const Campo& c, QLineEdit* campo) {
        return c.via == Via::Empresa ? empresa->Sai_Campo(campo) : representante->Sai_Campo(campo);
    }

    // Sets the parent row of a bound list: the head office, the first operation of
    // the direction.
    void Prepara_Vinculada(const Campo& c) {
        Ficha_Corrente = QLatin1String(c.ficha);
        if (Ficha_Corrente == QLatin1String("24") || Ficha_Corrente == QLatin1String("26")) {
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ? Order By "
                               "Nu_CNPJ_Estabelecimento"),
                db::dbOpenSnapshot, {id});
            ASSERT_FALSE(rs.Eof());
            Carrega_Estabelecimento_Atual(rs);
            return;
        }
        const bool exportacao = Ficha_Corrente == QLatin1String("31");
        (exportacao ? Seq_Exportacao_Atual : Seq_Importacao_Atual) =
            Banco_Dados
                .Valor(QStringLiteral("Select min(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR Where "
                                      "In_Declaracao = ? And In_Ficha = ?"),
                       {id, exportacao ? QStringLiteral("30") : QStringLiteral("32")})
                .toInt();
    }

    // Reads the list again as its window does on opening (renumbering it).
    void Recarrega(const Campo& c) {
        Ficha_Corrente = QLatin1String(c.ficha);
        if (c.via == Via::Lista) {
            ListaRegistros l(Familia_Da(Ficha_Corrente));
            l.Carrega_Ficha();
        } else if (c.via == Via::Vinculada) {
            Prepara_Vinculada(c);
            ListaVinculada l;
            ASSERT_TRUE(l.Monta(Ficha_Corrente));
            if (c.ficha == std::string("31") || c.ficha == std::string("33"))
                l.Atualiza_Operacao();
        } else if (c.via == Via::Ficha) {
            Monta_Ficha(true);
            ASSERT_TRUE(Grava_Ficha(Ficha_Corrente));
        }
    }

    // Stores the text through the field's path. The window's fields: what the field
    // shows once the text was pasted (in *mostrado).
    void Guarda(const Campo& c, const QString& texto, QString* mostrado = nullptr) {
        Ficha_Corrente = QLatin1String(c.ficha);
        switch (c.via) {
        case Via::Lista: {
            ListaRegistros l(Familia_Da(Ficha_Corrente));
            l.Carrega_Ficha();
            l.Inclui_Registro();
            QVariantMap v = Item_Valido(Ficha_Corrente);
            v.insert(QLatin1String(c.coluna), texto);
            if (!l.Confirma_Registro(v).gravado)
                l.Cancela_Registro();
            break;
        }
        case Via::Vinculada: {
            Prepara_Vinculada(c);
            ListaVinculada l;
            ASSERT_TRUE(l.Monta(Ficha_Corrente));
            const int linha = l.Linhas();
            QVariantMap v = Linha_Valida(Ficha_Corrente);
            v.insert(QLatin1String(c.coluna), texto);
            for (int k = 0; k < l.Colunas().size(); ++k) {
                const ColunaBound& coluna = l.Colunas()[k];
                if (coluna.papel != ColunaBound::Dados || !v.contains(coluna.campo))
                    continue;
                const CriticaBound r = l.Critica_Celula(linha, k, v.value(coluna.campo).toString());
                if (r.cancela) {
                    l.Descarta_Linha();
                    return;
                }
                l.Define_Celula(linha, k, r.texto);
            }
            if (!l.Grava_Linha())
                l.Descarta_Linha();
            break;
        }
        case Via::Ficha: {
            Monta_Ficha(true);
            GradeFalsa grade;
            grade.linha = int(Ind_Linhas.value(QString::fromLatin1(c.coluna).mid(6).toInt(), -1));
            ASSERT_GE(grade.linha, 0) << c.coluna;
            grade.coluna = 2;
            Digita_Na_Celula(grade, texto);
            if (grade.editando && !grade.EncerraEdicao())
                grade.SetEditActive(false); // refused: the cell keeps its value
            if (mostrado)
                *mostrado = Matriz_Ficha(grade.linha, grade.coluna).trimmed();
            ASSERT_TRUE(Grava_Ficha(Ficha_Corrente)) << tela.Textos().join(u'|').toStdString();
            break;
        }
        case Via::Nova: {
            // The window opens from the menu, outside any sheet's editing.
            Modo_Edicao = QStringLiteral("Menu");
            DadosNovaDeclaracao = RegNovaDeclaracao();
            frmNova j;
            j.show();
            QApplication::setActiveWindow(&j);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&j, teste::LimiteEspera()));
            auto* cnpj = j.findChild<CampoMascara*>(QStringLiteral("mskCNPJ"));
            ASSERT_NE(cnpj, nullptr);
            cnpj->setFocus();
            cnpj->selectAll();
            Teclas(cnpj, texto);
            if (mostrado)
                *mostrado = cnpj->Value();
            QTest::keyClick(cnpj, Qt::Key_Tab);
            auto* ok = j.findChild<QPushButton*>(QStringLiteral("cmdOK"));
            ASSERT_NE(ok, nullptr);
            if (ok->isEnabled())
                QTest::mouseClick(ok, Qt::LeftButton);
            Modo_Edicao = QStringLiteral("Edicao");
            break;
        }
        case Via::Empresa:
        case Via::Representante: {
            QLineEdit* campo = Campo_Da_Janela(c);
            ASSERT_NE(campo, nullptr) << c.coluna;
            QGuiApplication::clipboard()->setText(texto);
            campo->setFocus();
            campo->selectAll();
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
            if (mostrado)
                *mostrado = campo->text();
            Sai(c, campo);
            break;
        }
        }
    }

    // Puts the row back as it was before the case: the rows added deleted (their
    // children go with them), the window's field and the stored value restored.
    void Desfaz(const Campo& c, const QMap<qint64, QString>& antes) {
        const QMap<qint64, QString> agora = Valores(c);
        if (c.via == Via::Nova) {
            for (auto it = agora.cbegin(); it != agora.cend(); ++it)
                if (!antes.contains(it.key()))
                    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where rowid = ?"), {it.key()});
            Abre_Declaracao_Id(id);
            return;
        }
        if (c.via == Via::Ficha) {
            for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where rowid = ?")
                                        .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
                                    {it.value(), it.key()});
            return;
        }
        if (c.via == Via::Empresa || c.via == Via::Representante) {
            const QString base = antes.first();
            Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ?")
                                    .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
                                {base, id});
            Campo_Da_Janela(c)->setText(base);
            if (c.coluna == std::string("No_Nome_Empresarial"))
                Declaracao_Atual.No_Nome_Empresarial = base;
            return;
        }
        for (auto it = agora.cbegin(); it != agora.cend(); ++it)
            if (!antes.contains(it.key()))
                Banco_Dados.Execute(QStringLiteral("Delete from %1 Where rowid = ?").arg(QLatin1String(c.tabela)),
                                    {it.key()});
        Recarrega(c);
    }

    qint32 id = 0;
    std::unique_ptr<frmDadPJ> empresa;
    std::unique_ptr<frmDadRepre> representante;
};
