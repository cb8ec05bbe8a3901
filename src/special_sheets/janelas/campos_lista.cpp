#include "special_sheets/janelas/campos_lista.h"

#include "shell/controle_dados.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

QValidator::State LimiteValor::validate(QString& texto, int&) const {
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    const QString inteira = virgula < 0 ? t : t.left(virgula);
    const QString decimal = virgula < 0 ? QString() : t.mid(virgula + 1);
    if (inteira.size() > 12 || decimal.size() > decimais_ || (decimais_ == 0 && virgula >= 0))
        return Invalid;
    return Acceptable;
}

CampoNumero* Campo_Valor(const char* nome, QWidget* pai, int decimais) {
    auto* c = new CampoNumero(decimais, false, pai);
    c->setObjectName(QLatin1String(nome));
    c->setValidator(new LimiteValor(decimais, c));
    return c;
}

CampoMascara* Campo_Mascara(const char* nome, const QString& mascara, QWidget* pai) {
    auto* c = new CampoMascara(pai);
    c->setObjectName(QLatin1String(nome));
    c->SetFormat(mascara);
    return c;
}

CampoTexto* Campo_Texto(const char* nome, int tamanho, QWidget* pai, const QString& classe) {
    auto* c = new CampoTexto(classe, tamanho, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

ComboDados* Campo_Combo(const char* nome, ControleDados& fonte, const QString& lista, const QString& codigo,
                        QWidget* pai) {
    auto* c = new ComboDados(pai);
    c->setObjectName(QLatin1String(nome));
    c->DefineFonte(fonte, lista, codigo);
    c->AceitaNomeDigitado();
    return c;
}

void Mostra_Critica(const QString& codigo, const QString& tag, const QString& modo) {
    Mensagem_Habilitada = true;
    Mensagem(codigo, vbOKOnly + vbCritical, tag, std::nullopt, std::nullopt, std::nullopt, std::nullopt, modo);
}
