#include "import/leitura.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "delivery/regras_arquivo.h"
#include "import/criticas.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include <algorithm>

namespace importacao {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The line at the reading position without its CR LF, and the position after it. A
// last line without CR LF runs to the end of the file.
struct Linha {
    QString texto;
    qint64 proxima = 0;
};

Linha Le_Linha(const Execucao& exec) {
    const qint64 inicio = exec.PosArquivo;
    const qint64 fim = exec.arquivo.indexOf(CRLF, inicio);
    if (fim < 0)
        return {exec.arquivo.mid(inicio), exec.arquivo.size() + 2};
    return {exec.arquivo.mid(inicio, fim - inicio), fim + 2};
}

bool Digitos(const QString& t) {
    return ClassificaCaracteres(t) == 1;
}
bool Zeros(const QString& t) {
    return !t.isEmpty() && t.count(QLatin1Char('0')) == t.size();
}

// A type of three characters beginning "R" or "T" whose last two are digits.
bool Tipo_Bem_Formado(const QString& tipo) {
    const QString t = tipo.trimmed();
    return t.size() == 3 && (t[0] == QLatin1Char('R') || t[0] == QLatin1Char('T')) &&
           Digitos(t.mid(1, 2));
}

// The record's key for the duplicate search, by its sheet number.
QString Chave_Registro(const Execucao& exec, const QString& registro, int nn) {
    if (nn >= 19 && nn <= 26)
        return registro.left(30);
    if (nn == 31 || nn == 33 || nn == 35)
        return registro.left(24).leftJustified(24) + QString::number(exec.OrdemRegistro) +
               QStringLiteral("  ");
    if (nn == 55)
        return registro.left(23).leftJustified(23) + QString::number(exec.OrdemRegistro) +
               QStringLiteral("    ");
    return registro.left(24).leftJustified(24) + QString(6, QLatin1Char(' '));
}

} // namespace

QString Obtem_Tipo(Execucao& exec) {
    RotinaAtual = QStringLiteral("(Obtem_Tipo)");
    while (exec.arquivo.mid(exec.PosArquivo, 2) == CRLF) {
        exec.PosArquivo += 2;
        ++exec.SeqRegistro;
    }
    const QString tipo = exec.arquivo.mid(exec.PosArquivo, 3);
    if (tipo.startsWith(QLatin1String("T9")))
        return QStringLiteral("T9 ");
    return tipo;
}

int Obtem_IndFicha(Execucao& exec, const QString& tipo) {
    RotinaAtual = QStringLiteral("(Obtem_IndFicha)");
    if (!tipo.startsWith(QLatin1Char('R')))
        return SemFicha;
    if (tipo.size() < 3)
        return SemFicha;
    // The first code, its leading blanks aside, that starts with the type's two
    // digits; compared in place, as every record of the file asks it.
    for (int i = 0; i < MaxFichasDeclaracao; ++i) {
        const QString& codigo = Fichas_Declaracao[size_t(i)][FD_Codigo];
        qsizetype k = 0;
        while (k < codigo.size() && codigo[k].isSpace())
            ++k;
        if (k + 1 < codigo.size() && codigo[k] == tipo[1] && codigo[k + 1] == tipo[2]) {
            exec.Dic_Ficha_Atual = exec.Dicionario(codigo);
            return i;
        }
    }
    return SemFicha;
}

void LerDummy(Execucao& exec) {
    RotinaAtual = QStringLiteral("(LerDummy)");
    exec.TipoRegistro = Obtem_Tipo(exec);
    exec.PosArquivo = Le_Linha(exec).proxima;
    ++exec.SeqRegistro;
}

QString Obtem_Registro_TXT(Execucao& exec) {
    RotinaAtual = QStringLiteral("(Obtem_Registro_TXT)");
    exec.RegistroValido = true;
    exec.TipoRegistro = Obtem_Tipo(exec);
    const Linha linha = Le_Linha(exec);
    const QString& registro = linha.texto;
    QString resto = registro.mid(3);
    exec.PosArquivo = linha.proxima;
    ++exec.SeqRegistro;
    exec.IdRegistro = registro.left(4);

    if (!entrega::TestaCaracterValido(resto, entrega::ModoLeitura)) {
        exec.Erro(QStringLiteral("900007"));
        exec.RegistroValido = false;
        return QString();
    }

    const int indice = Obtem_IndFicha(exec, exec.TipoRegistro);
    if (indice == SemFicha) {
        const QString tipo = exec.TipoRegistro;
        const int nn = tipo.mid(1, 2).toInt();
        if (!Tipo_Bem_Formado(tipo)) {
            exec.Erro(QStringLiteral("900240"), 1);
        } else if (tipo.startsWith(QLatin1Char('R')) && nn >= 1 && nn <= 64) {
            // A sheet the declaration lacks: the profile check tells it, whether the
            // sheet does not apply or applies without a place in the declaration.
            Critica_Perfil(exec, exec.IdRegistro.trimmed());
        } else if (tipo.toUpper() == QLatin1String("R80") ||
                   tipo.toUpper() == QLatin1String("R81")) {
            return registro;
        } else {
            exec.Erro(QStringLiteral("900010"), 1);
        }
        exec.RegistroValido = false;
        return registro;
    }

    if (!exec.Dic_Ficha_Atual || resto.size() != exec.Dic_Ficha_Atual->tamanhoRegistro - 5) {
        exec.Erro(QStringLiteral("900030"));
        exec.RegistroValido = false;
        return registro;
    }

    if (CriticaChaveTXT(exec, registro) != 0) {
        exec.RegistroValido = false;
        return registro;
    }

    const int nn = exec.TipoRegistro.mid(1, 2).toInt();
    if (nn == 30 || nn == 32 || nn == 34)
        exec.OrdemRegistro = registro.mid(4, 4).toInt();
    else if (nn == 55)
        exec.OrdemRegistro = registro.mid(4, 3).toInt();

    const int resposta = VerificaDuplicataTXT(exec, Chave_Registro(exec, registro, nn));
    if (resposta != 0) {
        if (nn >= 19 && nn <= 26 && resposta == 2)
            exec.Erro(QStringLiteral("900016"), 3);
        else if (nn >= 19 && nn <= 26 && resposta == 3)
            exec.Erro(QStringLiteral("900017"), 7);
        else
            exec.Erro(QStringLiteral("900015"));
        exec.RegistroValido = false;
    }
    return registro;
}

namespace {

// What one field gives: refused (with the code of its issue) or a value to assign.
struct Campo {
    bool aceito = true;
    QString codigo; // the issue of a refused field
    bool atribui = true;
    QVariant valor;
};

Campo Recusa(const char* codigo) {
    Campo c;
    c.aceito = false;
    c.codigo = QLatin1String(codigo);
    c.atribui = false;
    return c;
}

Campo Valor(QVariant v) {
    Campo c;
    c.valor = std::move(v);
    return c;
}

Campo Nada() {
    Campo c;
    c.atribui = false;
    return c;
}

// An integer of digits (with a leading minus) divided by 10^casas: the double nearest
// to the exact amount.
QVariant Escala(const QString& t, double divisor) {
    return QVariant(double(t.toLongLong()) / divisor);
}

struct Contexto {
    Execucao& exec;
    const QString& ficha;
    db::Recordset& linha;
    const entrega::DicionarioFicha& dic;
    const entrega::CampoLeiaute& campo;
    int posicao; // the table position the field would fill
};

bool Dominio(Contexto& c, const QString& t) {
    return Critica_Dominio(c.exec, c.ficha, t, c.campo.ordem, c.linha);
}

// Checks and converts the field text t by its format code.
Campo Converte(Contexto& c, int formato, const QString& t) {
    const int classe = ClassificaCaracteres(t);
    const bool digitos = classe == 1;
    switch (formato) {
    case 0:
        return Valor(QVariant());
    case 1:
        if (classe == 5)
            return Valor(t);
        if (c.campo.ordem == c.dic.ultCpoLayout + 1)
            return Nada(); // the record's check code
        return Recusa("900240");
    case 2:
        if (!Dominio(c, t))
            return Recusa("900240");
        return Valor(t.trimmed().toUpper());
    case 3:
    case 6:
    case 7:
    case 8:
        if (!(Digitos(t.trimmed()) || classe == 5))
            return Recusa("900240");
        if (!Dominio(c, formato == 3 ? t : t.trimmed()))
            return Recusa("900240");
        return Valor(t.trimmed());
    case 4:
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(t.trimmed().toUpper());
    case 5:
    case 14:
        if (!(digitos || classe == 5) || !Dominio(c, t))
            return Recusa("900240");
        return Valor(Zeros(t) ? QString() : t.trimmed());
    case 9:
    case 30:
        return Nada();
    case 10:
        if (classe == 6)
            return Recusa("900245");
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(Escala(t, 100.0));
    case 11:
        if (!(digitos || classe == 6) || !Dominio(c, t))
            return Recusa("900240");
        return Valor(Escala(t, 100.0));
    case 12:
        if (!digitos)
            return Recusa("900240");
        return Valor(0);
    case 13:
        if (!(digitos || classe == 6))
            return Recusa("900240");
        return Valor(0);
    case 15:
    case 17:
    case 32:
    case 33: // written as code 32: an amount in cents
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(Escala(t, 100.0));
    case 16:
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(Escala(t, 10000.0));
    case 20:
        if (c.exec.IdRegistro == QLatin1String("R09A") && Declaracao_Atual.In_AtivRural == "1" &&
            !Zeros(t))
            return Recusa("900230");
        // The writer puts zeros in an amount of a column where the line does not apply.
        // Anything but digits is no amount: taken as read, it would fail at the row's
        // number column and stop the whole import instead of this record.
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(t);
    case 21:
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(Zeros(t) ? QString() : t);
    case 22: {
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        const QString f = c.ficha.trimmed();
        if (f == QLatin1String("19") && c.posicao == 5)
            return Valor(t);
        if (((f == QLatin1String("23") || f == QLatin1String("25")) && c.posicao == 5) ||
            ((f == QLatin1String("24") || f == QLatin1String("26")) && c.posicao == 7))
            return Valor(t.trimmed() == QLatin1String("1") ? QStringLiteral("S")
                                                           : QStringLiteral("N"));
        return Valor(t.toLongLong() != 0);
    }
    case 23:
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(t);
    case 31:
        if (!digitos)
            return Recusa("900240");
        return Valor(0);
    case 34:
        if (!digitos || !Dominio(c, t))
            return Recusa("900240");
        return Valor(Escala(t, 1000.0));
    default:
        // A format the dictionary should not hold: the field cannot be read.
        return Recusa("900240");
    }
}

// Sheet 19's one digit that fills the two flags at positions 5 and 6.
void Atribui_Flags_19(db::Recordset& linha, const QString& digito) {
    static const QHash<QString, std::pair<bool, bool>> flags = {
        {QStringLiteral("0"), {false, false}},
        {QStringLiteral("1"), {true, false}},
        {QStringLiteral("2"), {false, true}},
        {QStringLiteral("3"), {true, true}},
    };
    const auto it = flags.constFind(digito.trimmed());
    if (it == flags.cend())
        return;
    linha.Fields(5) = it->first;
    linha.Fields(6) = it->second;
}

int Proxima_Posicao(const QString& ficha, int p) {
    if (ficha == QLatin1String("19") && p == 5)
        return 7;
    if (ficha.startsWith(QLatin1String("51")) && p == 7)
        return 12;
    if (ficha == QLatin1String("51B") && p == 12)
        return 15;
    return p + 1;
}

} // namespace

void Importa_Registro(Execucao& exec, const QString& ficha, const QString& registro,
                      db::Recordset& linha, int coluna) {
    RotinaAtual = QStringLiteral("(Importa_Registro)");
    exec.IdRegistro = registro.left(4);
    exec.RegistroValido = true;
    const QString codigo = ficha.trimmed();
    const entrega::DicionarioFicha* dic = exec.Dicionario(codigo);
    if (!dic)
        throw db::Erro(3021, QStringLiteral("Ficha sem dicionário: ") + codigo);
    exec.Dic_Ficha_Atual = dic;
    const bool ficha20 = codigo == QLatin1String("20");
    const bool ficha27 = codigo == QLatin1String("27");
    // The fields follow the value column given here, whatever the row holds so far;
    // a column the sheet does not have cannot be mapped (sheet 20 reads column 1's
    // formats whatever it is given).
    if (!ficha20 && (coluna < 1 || coluna > std::max(dic->qtdColunas, 1))) {
        exec.Erro(QStringLiteral("900240"));
        exec.RegistroValido = false;
        return;
    }
    exec.ColunaAtual = ficha20 ? 1 : coluna;

    int p = dic->priCpoTabela;
    const QList<entrega::CampoLeiaute>& campos = dic->campos;
    qsizetype i = 0;
    while (i < campos.size() && campos[i].ordem != dic->priCpoLayout)
        ++i;
    if (i == campos.size())
        return;
    qsizetype s = campos[i].posInicial; // 1-based

    for (; i < campos.size(); ++i) {
        const entrega::CampoLeiaute& campo = campos[i];
        exec.Campo_Atual = &campo;
        const int formato = ficha20 ? campo.formato[0] : campo.FormatoDa(coluna);
        const int w = campo.tamanho;
        const QString t = registro.mid(s - 1, w).leftJustified(w, QLatin1Char(' '));
        Contexto c{exec, codigo, linha, *dic, campo, p};
        const Campo r = Converte(c, formato, t);
        if (formato != 9)
            s += w;
        if (!r.aceito) {
            exec.Erro(r.codigo, campo.ordem);
            exec.RegistroValido = false;
        } else if (r.atribui && campo.ordem >= dic->priCpoLayout &&
                   campo.ordem <= dic->ultCpoLayout) {
            if (codigo == QLatin1String("19") && p == 5)
                Atribui_Flags_19(linha, r.valor.toString());
            else
                linha.Fields(p) = r.valor;
        }
        p = Proxima_Posicao(codigo, p);

        // Sheet 27: a record of one value column carries zeros in the fields of the
        // other, which are passed over; a non-zero one is told, and the record stays.
        if (ficha27) {
            static const QList<int> depoisCol1 = {9, 11, 13, 15, 17};
            static const QList<int> depoisCol2 = {8, 10, 12, 14, 16};
            int avanco = 0;
            if (coluna == 1 && depoisCol1.contains(campo.ordem))
                avanco = 14;
            else if (coluna == 2 && depoisCol2.contains(campo.ordem))
                avanco = 5;
            if (avanco != 0) {
                if (i + 1 < campos.size()) {
                    const entrega::CampoLeiaute& outro = campos[++i];
                    if (!Zeros(registro.mid(outro.posInicial - 1, outro.tamanho)))
                        exec.grava_erro(NivelAviso, exec.SeqRegistro, exec.IdRegistro, outro.ordem,
                                        QStringLiteral("900230"));
                }
                s += avanco;
            }
        }
    }
    exec.Campo_Atual = nullptr;
}

} // namespace importacao
