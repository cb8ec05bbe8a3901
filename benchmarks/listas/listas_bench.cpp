// The record lists with a full sheet 50: the Ok of a new partner on a list of 998
// (the row written, the 999 order numbers rewritten, the list read again) against
// SQLite itself doing the same INSERT and 999 UPDATEs in one transaction; and the
// sheet-50 window opening on 999 partners.
//
// The new partner has the highest share, so that it goes first and every other row
// gets a new order number: the most the renumbering can write.

#include "declaration/declaracao_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "special_sheets/janelas/frmSocios.h"
#include "special_sheets/so_rotinas.h"

#include <QApplication>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Ambiente : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;
    using DeclaracaoTeste::pasta;
    qint32 id = 0;

    // A declaration whose sheet 50 holds the partners, numbered in their order.
    void Prepara(int socios) {
        SetUp();
        PastaPrograma = pasta->caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
        db::Transacao t(Banco_Dados);
        for (int i = 0; i < socios; ++i)
            Banco_Dados.Execute(QStringLiteral("Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, "
                                               "Co_Pais, In_PF_PJ, Nu_CPF_CNPJ, No_Nome_Empresarial, "
                                               "In_Qualificacao_Socio, Va_Percentual_Total, N) "
                                               "Values (?, '50', '105', '02', ?, ?, '01', ?, ?)"),
                                {id, QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')),
                                 QStringLiteral("SÓCIO %1").arg(i), 0.01 * (socios - i), i + 1});
        t.Commit();
        Ficha_Corrente = QStringLiteral("50");
    }
    // Back to the partners of Prepara: the new one deleted, the numbers as they were.
    void Desfaz(int socios) {
        Banco_Dados.Execute(QStringLiteral("Delete From PJ_DIRIGENTES_SOCIOS_TITULAR Where No_Nome_Empresarial = 'NOVO'"));
        Banco_Dados.Execute(QStringLiteral("Update PJ_DIRIGENTES_SOCIOS_TITULAR Set N = N - 1 Where N > 1"));
        (void)socios;
    }
};

const QVariantMap Novo{{"Co_Pais", "105"},
                       {"In_PF_PJ", "02"},
                       {"Nu_CPF_CNPJ", "12345678909"},
                       {"No_Nome_Empresarial", "NOVO"},
                       {"In_Qualificacao_Socio", "01"},
                       {"Va_Percentual_Total", 50.0},
                       {"Va_Percentual_Votante", 50.0},
                       {"Nu_CPF_Representante", ""},
                       {"In_Qualificacao_Repre", "0"}};

void BM_Ok_Socio_Ficha_998(benchmark::State& state) {
    Ambiente amb;
    amb.Prepara(998);
    ListaRegistros lista(Familia_SO(QStringLiteral("50")));
    lista.Carrega_Ficha();
    for (auto _ : state) {
        lista.Inclui_Registro();
        if (!lista.Confirma_Registro(Novo).gravado) {
            state.SkipWithError("o Ok foi recusado");
            break;
        }
        state.PauseTiming();
        amb.Desfaz(998);
        lista.Carrega_Ficha();
        state.ResumeTiming();
    }
    amb.TearDown();
}
BENCHMARK(BM_Ok_Socio_Ficha_998)->Name("ok_ficha50_998/programa")->Unit(benchmark::kMillisecond);

// The same writes straight through SQLite: one INSERT and 999 UPDATEs of N by rowid.
void BM_SQLite_Insert_999_Updates(benchmark::State& state) {
    Ambiente amb;
    amb.Prepara(998);
    const QByteArray arquivo = Banco_Dados.Arquivo().toUtf8();
    QList<qint64> rowids;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select rowid from PJ_DIRIGENTES_SOCIOS_TITULAR Where In_Declaracao = ? Order By N"),
        db::dbOpenSnapshot, {amb.id});
    for (; !rs.Eof(); rs.MoveNext())
        rowids << rs.Valor(0).toLongLong();
    Banco_Dados.Close();
    sqlite3* h = nullptr;
    sqlite3_open(arquivo.constData(), &h);
    sqlite3_stmt* insere = nullptr;
    sqlite3_stmt* numera = nullptr;
    sqlite3_prepare_v2(h,
                       "Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Co_Pais, In_PF_PJ, "
                       "Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio, Va_Percentual_Total, N) "
                       "Values (?, '50', '105', '02', '12345678909', 'NOVO', '01', 50, 999)",
                       -1, &insere, nullptr);
    sqlite3_prepare_v2(h, "Update PJ_DIRIGENTES_SOCIOS_TITULAR Set N = ? Where rowid = ?", -1, &numera, nullptr);
    for (auto _ : state) {
        sqlite3_exec(h, "Begin", nullptr, nullptr, nullptr);
        sqlite3_bind_int(insere, 1, amb.id);
        sqlite3_step(insere);
        sqlite3_reset(insere);
        const qint64 novo = sqlite3_last_insert_rowid(h);
        sqlite3_bind_int(numera, 1, 1);
        sqlite3_bind_int64(numera, 2, novo);
        sqlite3_step(numera);
        sqlite3_reset(numera);
        for (int i = 0; i < rowids.size(); ++i) {
            sqlite3_bind_int(numera, 1, i + 2);
            sqlite3_bind_int64(numera, 2, rowids[i]);
            sqlite3_step(numera);
            sqlite3_reset(numera);
        }
        sqlite3_exec(h, "Commit", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(h,
                     "Delete From PJ_DIRIGENTES_SOCIOS_TITULAR Where No_Nome_Empresarial = 'NOVO'; "
                     "Update PJ_DIRIGENTES_SOCIOS_TITULAR Set N = N - 1",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(insere);
    sqlite3_finalize(numera);
    sqlite3_close(h);
    Banco_Dados = db::Banco::Abrir(QString::fromUtf8(arquivo));
    amb.TearDown();
}
BENCHMARK(BM_SQLite_Insert_999_Updates)->Name("ok_ficha50_998/bruto")->Unit(benchmark::kMillisecond);

// The sheet-50 window built and shown over 999 partners.
void BM_Abre_Ficha50_999(benchmark::State& state) {
    Ambiente amb;
    amb.Prepara(999);
    for (auto _ : state) {
        auto janela = std::make_unique<frmSocios>(QStringLiteral("50"));
        janela->resize(1000, 700);
        janela->show();
        QApplication::processEvents();
        state.PauseTiming();
        janela.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    amb.TearDown();
}
BENCHMARK(BM_Abre_Ficha50_999)->Name("abre_janela_ficha50/programa")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
