/*
 * Copies a database row into a map keyed by lower-case name, and builds a fixed line in the order
 * of the calls: Texto and Digitos pad the value, Coloca checks its width and appends it.
 */
#include "delivery/linha_fixa.h"

#include "delivery/saida_zol.h"
#include "platform/db/banco.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

namespace entrega {

LinhaBanco::LinhaBanco(db::Recordset& rs) {
    if (rs.Eof())
        return;
    for (int i = 0; i < rs.FieldCount(); ++i)
        campos_.insert(rs.Fields(i).Name().toLower(), rs.Valor(i));
}

LinhaFixa& LinhaFixa::Coloca(const QString& campo, const QString& valor, int largura) {
    if (valor.size() > largura) {
        // Only the first misfit shows a message. Later fields are still appended, so the line is
        // usable only while Ok holds.
        if (ok_)
            Mensagem(QStringLiteral("001190"), vbCritical, TituloGravar, nome_, campo, largura);
        ok_ = false;
    }
    texto_ += valor;
    return *this;
}

LinhaFixa& LinhaFixa::Texto(const QString& campo, const QVariant& valor, int largura) {
    return Coloca(campo, valor.toString().leftJustified(largura, QLatin1Char(' ')), largura);
}

LinhaFixa& LinhaFixa::Digitos(const QString& campo, const QVariant& valor, int largura) {
    const QString t = valor.toString().trimmed();
    return Coloca(campo, t.rightJustified(largura, QLatin1Char('0')), largura);
}

} // namespace entrega
